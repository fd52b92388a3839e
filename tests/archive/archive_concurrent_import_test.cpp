// Eight datalogger-cli processes importing into one PostgreSQL archive at once,
// into a database none of them has made the tables of yet: every one succeeds,
// and the logger's history is exactly the merge of their files in the order the
// archive numbered their downloads (at each clock value the readings of the
// latest download that holds it).
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "model/logger_clock.h"
#include "tests/archive/archive_engines.h"

namespace dl::test {
namespace {

constexpr int32_t kStart = 770000000;
constexpr int kProcesses = 8;
constexpr int kRecordsEach = 3000, kStep = 1000;  // each file overlaps the next two

// File k: records k*kStep onwards, readings that differ from file to file.
Recording fileRecords(int k) {
  LoggerDescription d = describe(99, 'F', 60);
  d.id = "CONC-1";
  d.announcedCount = kRecordsEach;
  RecordingBuilder b(d);
  for (int i = k * kStep; i < k * kStep + kRecordsEach; ++i) {
    ChannelReadings r{};
    r[AirTemp] = 650 + i % 40 + k;
    r[Humidity] = 400 + i % 20;
    r[DewPoint] = 500;
    r[WetBulb] = 550;
    r[CarbonMonoxide] = k;
    r[CarbonDioxide] = 500 + i % 300 + 10 * k;
    b.append(kStart + 60 * i, r);
  }
  return b.finish();
}

ChannelReadings readingsAt(const Recording& r, int n) {
  ChannelReadings readings{};
  for (int ch = 0; ch < kChannelCount; ++ch) readings[static_cast<std::size_t>(ch)] = r.reading(ch, n);
  return readings;
}

TEST(ArchiveConcurrentImport, EightProcessesAllStoreAndTheHistoryIsTheirMerge) {
  ScratchDatabase database;
  ASSERT_EQ(database.problem(), "") << "the PostgreSQL test cluster is needed";
  ScratchDir dir;
  std::vector<std::string> files;
  std::map<std::string, Recording> stored;  // by file: the records as the file gives them back
  for (int k = 0; k < kProcesses; ++k) {
    const std::string path = dir.file("part" + std::to_string(k) + ".txt");
    std::string error;
    ASSERT_TRUE(saveDataFile(path, fileRecords(k), DateOrder::YearMonthDay, &error)) << error;
    const DataFileRead back = readDataFileAt(path, DateOrder::YearMonthDay);
    ASSERT_EQ(back.outcome, DataFileOutcome::Ok) << back.reason;
    files.push_back(path);
    stored.emplace(path, back.recording);
  }

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", QString::fromStdString(dir.file("home")));
  env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.file("home/config")));
  env.insert("XDG_DATA_HOME", QString::fromStdString(dir.file("home/data")));
  const QString url = QString::fromStdString(database.location().displayText());
  std::vector<std::unique_ptr<QProcess>> running;
  for (const std::string& file : files) {
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(DATALOGGER_CLI_PATH),
             {"--date-order", "Y-M-D", "--archive", url, "archive", "import", QString::fromStdString(file)});
    running.push_back(std::move(p));
  }
  for (std::size_t k = 0; k < running.size(); ++k) {
    QProcess& p = *running[k];
    ASSERT_TRUE(p.waitForFinished(120000)) << files[k];
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << files[k];
    EXPECT_EQ(p.exitCode(), 0) << files[k] << ": " << p.readAllStandardError().toStdString();
  }

  std::string why;
  auto archive = Archive::open(database.location(), &why);
  ASSERT_TRUE(archive) << why;
  const auto downloads = archive->downloads(nullptr, &why);
  ASSERT_TRUE(downloads) << why;
  ASSERT_EQ(downloads->size(), files.size());
  // The merge, the later download's readings winning, and what each store counted.
  std::map<uint32_t, ChannelReadings> merged;
  for (const DownloadSummary& s : *downloads) {
    const auto file = stored.find(s.port);
    ASSERT_NE(file, stored.end()) << "a download from " << s.port;
    int fresh = 0, replaced = 0;
    for (int i = 0; i < file->second.size(); ++i) {
      const auto clock = static_cast<uint32_t>(file->second.clock(i));
      const ChannelReadings readings = readingsAt(file->second, i);
      const auto held = merged.find(clock);
      if (held == merged.end())
        ++fresh;
      else if (held->second != readings)
        ++replaced;
      merged[clock] = readings;
    }
    EXPECT_EQ(s.newRecords, fresh) << s.port;
    EXPECT_EQ(s.replaced, replaced) << s.port;
  }
  const auto history = archive->history("CONC-1", 99, kHistoryFirstClock, kHistoryLastClock, &why);
  ASSERT_TRUE(history) << why;
  ASSERT_EQ(history->size(), static_cast<int>(merged.size()));
  int i = 0;
  for (const auto& [clock, readings] : merged) {
    ASSERT_EQ(static_cast<uint32_t>(history->clock(i)), clock) << "record " << i;
    ASSERT_EQ(readingsAt(*history, i), readings) << "record " << i;
    ++i;
  }
  const auto check = archive->check(&why);
  ASSERT_TRUE(check) << why;
  EXPECT_TRUE(check->problems.empty()) << check->problems.front();
}

}  // namespace
}  // namespace dl::test
