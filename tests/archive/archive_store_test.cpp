// Storing downloads and reading them back, the same on both engines: one history
// per logger across overlapping downloads, replaced readings, downloads kept as
// they came, deleting a download.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/data_file.h"
#include "model/logger_clock.h"
#include "tests/archive/archive_direct_sql.h"
#include "tests/archive/archive_engines.h"

namespace dl::test {
namespace {

// Stores made-up downloads and reads them back as history, as single downloads and as lists,
// checking that both engines merge, replace, count and delete alike. Readings are computed from a
// step number and a variant, so any expected history can be rebuilt without keeping a copy. The
// fixture's helpers wrap the archive calls, report a failure with its reason and hand back a plain
// value. A few tests look at the tables through direct SQL or go through a data file, and the last
// one covers the SQLite file's creation without the engine fixture.
constexpr int32_t kStart = 770000000;  // 2024-05-26
constexpr int32_t kStep = 60;

ChannelReadings readingsAt(int i, int variant) {
  ChannelReadings r{};
  // Only the air temperature depends on the variant: step 60 gives 710 for variant 0 and 1710 for
  // variant 1. Equal step and variant always give equal readings, so overlapping downloads of one
  // variant agree.
  r[AirTemp] = 700 + i % 50 + 1000 * variant;
  r[Humidity] = 400 + i % 30;
  r[CarbonDioxide] = 800 + i;
  return r;
}

// Records of logger `id` at clocks kStart + kStep * (first .. first + count - 1),
// readings made from the clock and `variant`.
Recording downloadOf(const std::string& id, int first, int count, int variant = 0, int32_t model = 99) {
  LoggerDescription d = describe(model, 'C', kStep);
  d.id = id;
  d.version = "40364 v1.2";
  d.startClock = kStart + kStep * first;
  d.announcedCount = count;
  RecordingBuilder b(d);
  // i counts steps from kStart, not from the start of this download, so downloads with different
  // `first` share clocks and readings where they overlap.
  for (int i = first; i < first + count; ++i) b.append(kStart + kStep * i, readingsAt(i, variant));
  return b.finish();
}

DownloadFacts factsAt(int64_t pcTime, bool complete = true) {
  DownloadFacts f;
  f.pcTimeUtc = pcTime;
  f.utcOffsetSeconds = 7200;
  f.port = "COM3 /dev/ttyUSB0";
  f.complete = complete;
  return f;
}

std::vector<ChannelReadings> readingsOf(const Recording& r) {
  std::vector<ChannelReadings> all;
  for (int i = 0; i < r.size(); ++i) {
    ChannelReadings x{};
    // reading() takes the channel first and the record second; the copy turns that into one set of
    // readings per record, which can be compared as a whole.
    for (int ch = 0; ch < kChannelCount; ++ch) x[static_cast<std::size_t>(ch)] = r.reading(ch, i);
    all.push_back(x);
  }
  return all;
}

std::vector<LoggerClock> clocksOf(const Recording& r) {
  return std::vector<LoggerClock>(r.clocks(), r.clocks() + r.size());
}

class ArchiveStore : public ArchiveOnEngine {
 protected:
  StoreOutcome store(const Recording& r, const DownloadFacts& f = factsAt(1717000000)) {
    std::string why;
    const auto outcome = archive_->store(r, f, &why);
    // EXPECT and not ASSERT, which GoogleTest allows only in functions returning void. The test
    // goes on with a default outcome after a failure, so later checks may fail as a consequence.
    EXPECT_TRUE(outcome) << why;
    return outcome.value_or(StoreOutcome{});
  }
  Recording wholeHistory(const std::string& id, int32_t model = 99) {
    std::string why;
    const auto h = archive_->history(id, model, kHistoryFirstClock, kHistoryLastClock, &why);
    EXPECT_TRUE(h) << why;
    // A failed read comes back as an empty recording, so check the size before reading by index.
    return h.value_or(Recording{});
  }
  std::vector<LoggerSummary> loggers() {
    std::string why;
    const auto list = archive_->loggers(&why);
    EXPECT_TRUE(list) << why;
    return list.value_or(std::vector<LoggerSummary>{});
  }
  // Without an id the downloads of all loggers are listed.
  std::vector<DownloadSummary> downloads(const std::string* id = nullptr) {
    std::string why;
    const auto list = archive_->downloads(id, &why);
    EXPECT_TRUE(list) << why;
    return list.value_or(std::vector<DownloadSummary>{});
  }
};

TEST_P(ArchiveStore, OverlappingDownloadsMergeIntoOneHistory) {
  const StoreOutcome a = store(downloadOf("LOG-1", 0, 100));
  // Steps 60-159 on top of 0-99: 60-99 are held already, leaving 60 new ones.
  const StoreOutcome b = store(downloadOf("LOG-1", 60, 100));  // 40 of them already held
  EXPECT_EQ(a.records, 100);
  EXPECT_EQ(a.newRecords, 100);
  EXPECT_EQ(b.records, 100);
  EXPECT_EQ(b.newRecords, 60);
  // The 40 shared records carry the same readings, and a record that changes nothing is not
  // counted as replaced.
  EXPECT_EQ(b.replaced, 0);
  EXPECT_GT(b.download, a.download);

  const Recording h = wholeHistory("LOG-1");
  ASSERT_EQ(h.size(), 160);
  // The merged history must equal what a single download of steps 0-159 would have given.
  const Recording expected = downloadOf("LOG-1", 0, 160);
  EXPECT_EQ(clocksOf(h), clocksOf(expected));
  EXPECT_EQ(readingsOf(h), readingsOf(expected));
  EXPECT_EQ(h.description().announcedCount, 160);
  EXPECT_EQ(h.description().startClock, kStart);

  const auto list = loggers();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, "LOG-1");
  EXPECT_EQ(list[0].model, 99);
  EXPECT_EQ(list[0].records, 160);
  EXPECT_EQ(list[0].firstClock, kStart);
  EXPECT_EQ(list[0].lastClock, kStart + kStep * 159);
  EXPECT_EQ(list[0].downloads, 2);
}

TEST_P(ArchiveStore, LaterReadingsReplaceEarlierOnesAndAreCounted) {
  store(downloadOf("LOG-1", 0, 100));
  // 30 of its records overlap; 10 of those bring other readings.
  Recording later = downloadOf("LOG-1", 70, 50);
  {
    RecordingBuilder b(later.description());
    // Rebuilds steps 70-119 with the same clocks, where the first ten, 70-79, get variant 1 and so
    // another air temperature.
    for (int i = 0; i < later.size(); ++i) b.append(later.clock(i), readingsAt(70 + i, i < 10 ? 1 : 0));
    later = b.finish();
  }
  const StoreOutcome outcome = store(later);
  // Steps 100-119 are new, 70-79 are replaced, and 80-99 count as neither since their readings are
  // equal.
  EXPECT_EQ(outcome.newRecords, 20);
  EXPECT_EQ(outcome.replaced, 10);

  const Recording h = wholeHistory("LOG-1");
  ASSERT_EQ(h.size(), 120);
  // The history starts at step 0 without gaps, so an index is a step number. 70 is the first
  // replaced record; 80 and 69 lie just outside the replaced stretch.
  EXPECT_EQ(h.reading(AirTemp, 70), readingsAt(70, 1)[AirTemp]);
  EXPECT_EQ(h.reading(AirTemp, 80), readingsAt(80, 0)[AirTemp]);
  EXPECT_EQ(h.reading(AirTemp, 69), readingsAt(69, 0)[AirTemp]);
  const auto list = downloads();
  ASSERT_EQ(list.size(), 2u);
  // The counts reported by store() are also kept with the download.
  EXPECT_EQ(list[1].newRecords, 20);
  EXPECT_EQ(list[1].replaced, 10);
}

TEST_P(ArchiveStore, ADownloadComesBackAsItCame) {
  // Cut short: 3 of 5 announced records, a clock value twice (the later readings
  // win in the history) and out of order; another unit and interval.
  LoggerDescription d = describe(97, 'F', 30);
  d.id = "CUT";
  d.version = "40362 v2.0";
  d.startClock = kStart;
  d.announcedCount = 5;
  // The clock kStart + 60 comes twice with different air temperatures, and kStart stands between
  // them, out of order.
  const Recording cut = recordingFromRecords(
      d, {{kStart + 60, readingsAt(2, 0)}, {kStart, readingsAt(0, 0)}, {kStart + 60, readingsAt(2, 1)}});
  DownloadFacts facts = factsAt(1717171717, false);
  facts.utcOffsetSeconds = -18000;
  facts.port = "COM5 /dev/ttyACM0";
  const StoreOutcome outcome = store(cut, facts);
  EXPECT_EQ(outcome.records, 3);
  // Three records came but they hold only two distinct clocks, and the history has one record for
  // each clock.
  EXPECT_EQ(outcome.newRecords, 2);

  std::string why;
  const auto back = archive_->download(outcome.download, &why);
  ASSERT_TRUE(back) << why;
  // The description comes back as the logger gave it, with 5 announced records although only 3
  // arrived.
  EXPECT_EQ(back->description(), d);
  // The download keeps the repeated clock and the order of arrival; sorting and merging happen
  // only in the history.
  EXPECT_EQ(clocksOf(*back), clocksOf(cut));
  EXPECT_EQ(readingsOf(*back), readingsOf(cut));

  const auto list = downloads();
  ASSERT_EQ(list.size(), 1u);
  const DownloadSummary& s = list[0];
  EXPECT_EQ(s.number, outcome.download);
  EXPECT_FALSE(s.complete);
  EXPECT_FALSE(s.imported);
  EXPECT_EQ(s.pcTimeUtc, 1717171717);
  EXPECT_EQ(s.utcOffsetSeconds, -18000);
  EXPECT_EQ(s.port, "COM5 /dev/ttyACM0");
  EXPECT_EQ(s.id, "CUT");
  EXPECT_EQ(s.model, 97);
  EXPECT_EQ(s.records, 3);

  const Recording h = wholeHistory("CUT", 97);
  ASSERT_EQ(h.size(), 2);
  EXPECT_EQ(clocksOf(h), (std::vector<LoggerClock>{kStart, kStart + 60}));
  // Index 1 is kStart + 60, where the record that came later in the download wins.
  EXPECT_EQ(h.reading(AirTemp, 1), readingsAt(2, 1)[AirTemp]);
  EXPECT_EQ(h.description().unit, 'F');
  EXPECT_EQ(h.description().sampleInterval, 30);
}

TEST_P(ArchiveStore, LoggersAreToldApartByIdAndModel) {
  store(downloadOf("SAME", 0, 10, 0, 99));
  // Same id and clocks as the download before but another model and variant: were loggers told
  // apart by id alone, these readings would replace the first ones.
  store(downloadOf("SAME", 0, 10, 1, 98));
  store(downloadOf("OTHER", 0, 10, 0, 99));
  const auto list = loggers();
  ASSERT_EQ(list.size(), 3u);
  for (const LoggerSummary& l : list) {
    EXPECT_EQ(l.records, 10);
    EXPECT_EQ(l.downloads, 1);
  }
  EXPECT_EQ(wholeHistory("SAME", 98).reading(AirTemp, 0), readingsAt(0, 1)[AirTemp]);
  EXPECT_EQ(wholeHistory("SAME", 99).reading(AirTemp, 0), readingsAt(0, 0)[AirTemp]);
  const std::string same = "SAME";
  // The filter is by id only, so it finds the downloads of both models.
  EXPECT_EQ(downloads(&same).size(), 2u);

  std::string why;
  // A logger the archive does not hold is refused with a reason, not answered with an empty
  // history.
  EXPECT_FALSE(archive_->history("SAME", 96, kHistoryFirstClock, kHistoryLastClock, &why));
  EXPECT_EQ(why, "the archive holds no logger SAME of model 96");
}

TEST_P(ArchiveStore, HistoryTakesATimeWindowOfAnyLength) {
  store(downloadOf("LONG", 0, 20000));
  store(downloadOf("LONG", 20000, 20000));
  std::string why;
  const auto window = archive_->history("LONG", 99, kStart + kStep * 100, kStart + kStep * 199, &why);
  ASSERT_TRUE(window) << why;
  ASSERT_EQ(window->size(), 100);  // both ends included
  EXPECT_EQ(window->clock(0), kStart + kStep * 100);
  EXPECT_EQ(window->description().announcedCount, 100);

  // More than a logger holds, across both downloads: all of it, in time order.
  const Recording whole = wholeHistory("LONG");
  ASSERT_EQ(whole.size(), 40000);
  EXPECT_EQ(whole.description().announcedCount, 40000);
  // The index kMaxRecords is the first record beyond what one logger can hold, so a history cut at
  // that size would fail here.
  EXPECT_EQ(whole.clock(kMaxRecords), kStart + kStep * kMaxRecords);
  EXPECT_EQ(whole.clock(39999), kStart + kStep * 39999);
  EXPECT_EQ(whole.reading(CarbonDioxide, 39999), readingsAt(39999, 0)[CarbonDioxide]);
  const auto stretch = archive_->history("LONG", 99, kStart + kStep * 1000, kStart + kStep * 38999, &why);
  ASSERT_TRUE(stretch) << why;
  // Steps 1000 to 38999 with both ends included are 38000 records, taken from both downloads.
  ASSERT_EQ(stretch->size(), 38000);
  EXPECT_EQ(stretch->clock(37999), kStart + kStep * 38999);

  struct Counter : Archive::HistorySink {
    LoggerDescription description;
    int records = 0;
    LoggerClock previous = 0;
    bool ordered = true;
    void begin(const LoggerDescription& d) override { description = d; }
    void record(LoggerClock clock, const ChannelReadings&) override {
      // Clocks must rise strictly, so a repeated clock fails too. The first record has no
      // predecessor and passes through records == 0.
      ordered = ordered && (records == 0 || clock > previous);
      previous = clock;
      ++records;
    }
  } counter;
  ASSERT_TRUE(archive_->streamHistory("LONG", 99, kHistoryFirstClock, kHistoryLastClock, counter, &why)) << why;
  EXPECT_EQ(counter.records, 40000);
  EXPECT_EQ(counter.description.announcedCount, 40000);
  EXPECT_TRUE(counter.ordered);
}

TEST_P(ArchiveStore, ClockValuesPast2To31AreKeptAsTheLoggersCount) {
  // The columns hold the unsigned count itself, as archives already written do:
  // never a negative number.
  LoggerDescription d = describe(99);
  d.id = "KEPT";
  d.startClock = 0xFFFFFF00u;
  store(recordingFromRecords(d, {{0xFFFFFF00u, readingsAt(0, 0)}, {0xFFFFFFFFu, readingsAt(1, 0)}}));
  // Reads the column directly, past the archive's own conversion. 0xFFFFFF00 is 4294967040; held
  // as a signed 32-bit number it would be -256. The value does not fit an int, hence toLongLong.
  EXPECT_EQ(runOn(location_, "SELECT MIN(clock) FROM history").toLongLong(), 4294967040ll);
  EXPECT_EQ(runOn(location_, "SELECT MAX(clock) FROM history").toLongLong(), 4294967295ll);
  EXPECT_EQ(runOn(location_, "SELECT first_clock FROM loggers").toLongLong(), 4294967040ll);
  EXPECT_EQ(runOn(location_, "SELECT start_clock FROM downloads").toLongLong(), 4294967040ll);
  EXPECT_EQ(clocksOf(wholeHistory("KEPT")), (std::vector<LoggerClock>{0xFFFFFF00u, 0xFFFFFFFFu}));
}

TEST_P(ArchiveStore, ClockValuesSortAsTheLoggerCountsThem) {
  // The clock is unsigned: values past 2^31 (the year 2068) come after the others.
  LoggerDescription d = describe(99);
  d.id = "LATE";
  const LoggerClock late = 0x80000010u;
  // The late record is given first, so the order has to come from sorting. As a signed number
  // 0x80000010 is negative and would sort before 100.
  store(recordingFromRecords(d, {{late, readingsAt(1, 0)}, {100, readingsAt(0, 0)}}));
  const Recording h = wholeHistory("LATE");
  EXPECT_EQ(clocksOf(h), (std::vector<LoggerClock>{100, late}));
  const auto list = loggers();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].firstClock, 100);
  EXPECT_EQ(list[0].lastClock, late);
}

TEST_P(ArchiveStore, DeletingADownloadPutsBackWhatTheOthersHold) {
  const int64_t first = store(downloadOf("DEL", 0, 100, 0)).download;    // readings A at 0..99
  const int64_t second = store(downloadOf("DEL", 50, 100, 1)).download;  // B at 50..149, replacing 50..99
  const int64_t third = store(downloadOf("DEL", 90, 20, 2)).download;    // C at 90..109
  std::string why;
  ASSERT_TRUE(archive_->deleteDownload(second, &why)) << why;

  // 0..89 and 90..109 from the others; 110..149 were only in the deleted one.
  const Recording h = wholeHistory("DEL");
  // The first download covers steps 0-99 and the third 90-109, which together are 110 distinct
  // steps.
  ASSERT_EQ(h.size(), 110);
  // Step 60 had been replaced by the second download, so the first one's reading has to be brought
  // back from the stored download.
  EXPECT_EQ(h.reading(AirTemp, 60), readingsAt(60, 0)[AirTemp]);
  // Steps 90-99 are in both remaining downloads, and the one stored later wins.
  EXPECT_EQ(h.reading(AirTemp, 95), readingsAt(95, 2)[AirTemp]);
  EXPECT_EQ(h.reading(AirTemp, 105), readingsAt(105, 2)[AirTemp]);
  auto list = loggers();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].records, 110);
  EXPECT_EQ(list[0].lastClock, kStart + kStep * 109);
  EXPECT_EQ(list[0].downloads, 2);
  EXPECT_FALSE(archive_->download(second, &why));
  EXPECT_EQ(why, "the archive holds no download " + std::to_string(second));

  // The latest of the others wins: without the third, 90..99 are the first's again.
  ASSERT_TRUE(archive_->deleteDownload(third, &why)) << why;
  const Recording left = wholeHistory("DEL");
  ASSERT_EQ(left.size(), 100);
  EXPECT_EQ(readingsOf(left), readingsOf(downloadOf("DEL", 0, 100, 0)));

  // A logger without downloads is no longer listed; numbers are not used again.
  ASSERT_TRUE(archive_->deleteDownload(first, &why)) << why;
  EXPECT_TRUE(loggers().empty());
  EXPECT_TRUE(downloads().empty());
  // The archive is empty by now, yet the next number is above the highest one given before.
  EXPECT_GT(store(downloadOf("DEL", 0, 1)).download, third);

  EXPECT_FALSE(archive_->deleteDownload(999, &why));
  EXPECT_EQ(why, "the archive holds no download 999");
}

TEST_P(ArchiveStore, WhatIsStoredIsThereWhenOpenedAgain) {
  store(downloadOf("KEEP", 0, 50));
  // The old connection is closed before a new one is opened, so what is read next comes from
  // storage and not from the first object's memory.
  archive_.reset();
  archive_ = openArchive();
  ASSERT_TRUE(archive_);
  const auto list = loggers();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].records, 50);
  // Steps 25-74 overlap the stored 0-49 by 25, which shows that merging goes on with records of
  // the earlier session.
  EXPECT_EQ(store(downloadOf("KEEP", 25, 50)).newRecords, 25);
}

TEST_P(ArchiveStore, AnEmptyRecordingIsStoredAsADownloadWithoutRecords) {
  LoggerDescription d = describe(99);
  d.id = "EMPTY";
  d.announcedCount = 100;
  // The download announces 100 records and brings none; it is kept, and its logger is listed.
  const StoreOutcome outcome = store(RecordingBuilder(d).finish(), factsAt(1, false));
  EXPECT_EQ(outcome.records, 0);
  const auto list = loggers();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].records, 0);
  EXPECT_EQ(list[0].downloads, 1);
  // A known logger without records has an empty history, which is a success, unlike the refusal
  // for an unknown logger.
  EXPECT_EQ(wholeHistory("EMPTY").size(), 0);
}

TEST_P(ArchiveStore, ADataFileOfAStoredDownloadReplacesNothing) {
  // A Celsius file holds tenths of °C: its readings are the download's as far as
  // the file can tell, though some come back a tenth of °F off.
  const Recording stored = downloadOf("FILED", 0, 300);
  store(stored);
  std::string text;
  writeDataFile(text, stored, DateOrder::YearMonthDay, "2024-06-01");
  const DataFileRead file = readDataFile(text, DateOrder::YearMonthDay);
  ASSERT_EQ(file.outcome, DataFileOutcome::Ok) << file.reason;
  // Makes sure that the round trip through the file did change some readings; otherwise the checks
  // below would pass without testing anything.
  ASSERT_NE(readingsOf(file.recording), readingsOf(stored));  // the case is there to see

  DownloadFacts imported = factsAt(1717000000);
  // This mark is what makes the archive allow for the file's rounding: readings that agree as far
  // as the file can tell leave the stored ones as they are.
  imported.imported = true;
  const StoreOutcome outcome = store(file.recording, imported);
  EXPECT_EQ(outcome.newRecords, 0);
  EXPECT_EQ(outcome.replaced, 0);
  EXPECT_EQ(readingsOf(wholeHistory("FILED")), readingsOf(stored));

  // A download is taken as it comes.
  EXPECT_GT(store(file.recording).replaced, 0);
}

// Runs each TEST_P above on both engines; the test below is a plain TEST, since only SQLite has a
// file to make.
INSTANTIATE_TEST_SUITE_P(Engines, ArchiveStore, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName);

// Nothing is made before the first store: opening and listing leave no file.
TEST(ArchiveFile, IsMadeWithItsFolderByTheFirstStore) {
  ScratchDir dir;
  ArchiveLocation where;
  where.path = dir.file("not/yet/archive.sqlite");
  std::string why;
  auto archive = Archive::open(where, &why);
  ASSERT_TRUE(archive) << why;
  // Listing an archive whose file does not exist yet succeeds with an empty list and must not
  // create the file.
  const auto list = archive->loggers(&why);
  ASSERT_TRUE(list) << why;
  EXPECT_TRUE(list->empty());
  EXPECT_FALSE(ScratchDir::exists(where.path));
  // The folders not/yet are missing too, so the first store has to make them before the file.
  ASSERT_TRUE(archive->store(downloadOf("NEW", 0, 3), factsAt(1), &why)) << why;
  EXPECT_TRUE(ScratchDir::exists(where.path));
}

}  // namespace
}  // namespace dl::test
