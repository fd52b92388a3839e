// datalogger-cli's outputs as a user meets them: targets that are no regular file
// refused in one message, archives that are devices or pipes refused, a standard
// output that cannot be written reported by every command, workbooks exported
// from the archive, and no Qt chatter on standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QtGlobal>
#include <filesystem>
#include <string>
#include <vector>

#include "app/cli/cli_qt_messages.h"
#include "files/data_file.h"
#include "model/logger_clock.h"
#include "tests/support/cli_run.h"
#include "tests/support/recordings.h"
#include "tests/support/scratch_files.h"
#include "tests/support/workbook_reader.h"

namespace dl {
namespace {

namespace fs = std::filesystem;
using test::CliRun;
using test::shellQuoted;

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// `count` records of a model-99 logger a minute apart, from record `first`.
Recording loggerRecords(const std::string& id, int first, int count) {
  test::Rows rows;
  for (int i = first; i < first + count; ++i) rows.push_back({650 + i % 40, 400, 500, 550, 0, i % 7, 500 + i % 900});
  LoggerDescription d = test::describe(99, 'C', 60);
  d.id = id;
  return test::recordingOf(d, rows, 770000000 + 60 * first, 60);
}

class CliTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writeText(settings, "[General]\nDate Format = Y-M-D\n");
    std::string error;
    ASSERT_TRUE(saveDataFile(data, loggerRecords("LAB-3", 0, 60), DateOrder::YearMonthDay, &error)) << error;
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directory(folder);
  }

  // The tool with its own home (no preferences or data folder of the user's) and
  // `prefix` before it (an environment); standard output to `out`.
  CliRun run(const std::vector<std::string>& args, const std::string& prefix = "",
             const std::string& out = std::string()) {
    const std::string home = dir.file("home");
    std::string cmd = "HOME=" + shellQuoted(home) + " XDG_CONFIG_HOME=" + shellQuoted(home + "/config") +
                      " XDG_DATA_HOME=" + shellQuoted(home + "/data") + " " + prefix + " " + shellQuoted(DL_CLI) +
                      " --settings " + shellQuoted(settings);
    for (const std::string& a : args) cmd += " " + shellQuoted(a);
    cmd += " >" + (out.empty() ? shellQuoted(dir.file("stdout")) : out) + " 2>" + shellQuoted(dir.file("stderr"));
    cmd += " </dev/null";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::readText(dir.file("stdout")),
            test::readText(dir.file("stderr"))};
  }
  CliRun onArchive(std::vector<std::string> args, const std::string& out = std::string()) {
    args.insert(args.begin(), {"--archive", archive});
    return run(args, "", out);
  }
  // A null device of the test's own, when running as root (as CI does); empty
  // otherwise: nobody else may make one, and none of /dev is ever risked.
  std::string ownDevice(const std::string& name, unsigned minor) {
    if (::geteuid() != 0) return {};
    const std::string device = dir.file(name);
    EXPECT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, minor)), 0);
    return device;
  }
  static bool isCharacterDevice(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
  }

  test::ScratchDir dir;
  std::string settings = dir.file("local.ini");
  std::string data = dir.file("lab.txt");
  std::string pipe = dir.file("pipe");
  std::string folder = dir.file("folder");
  std::string archive = dir.file("archive.sqlite");
};

// Each writer's reason names the file once: "cannot write OUT: why".
TEST_F(CliTargets, ATargetThatIsNoRegularFileIsRefusedInOneMessage) {
  fs::create_symlink("pipe", dir.file("pipe.xlsx"));
  fs::create_symlink("pipe", dir.file("pipe.pdf"));
  ASSERT_EQ(onArchive({"archive", "import", data}).status, 0);
  struct Case {
    std::vector<std::string> args;
    std::string target;
  };
  std::vector<Case> cases;
  for (const std::string& target : {pipe, dir.file("pipe.xlsx"), folder}) {
    cases.push_back({{"export", data, "-o", target}, target});
    cases.push_back({{"report", data, "-o", target}, target});
    cases.push_back({{"--archive", archive, "archive", "export", "--logger", "LAB-3", "-o", target}, target});
    cases.push_back({{"--archive", archive, "archive", "export", "--download", "1", "-o", target}, target});
  }
  cases.push_back({{"report", data, "-o", dir.file("pipe.pdf")}, dir.file("pipe.pdf")});
  if (const std::string device = ownDevice("null", 3); !device.empty())
    for (const char* command : {"export", "report"}) cases.push_back({{command, data, "-o", device}, device});
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const CliRun r = run(c.args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(occurrences(r.err, "cannot write"), 1u) << r.err;
    const std::string why =
        c.target == folder ? "cannot write " + folder + ": " : "cannot write " + c.target + ": not a regular file\n";
    EXPECT_NE(r.err.find("datalogger-cli: " + why), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_directory(folder) && fs::is_empty(folder));
  EXPECT_TRUE(::geteuid() != 0 || isCharacterDevice(dir.file("null")));
}

TEST_F(CliTargets, AnArchiveThatIsNoRegularFileIsRefusedAndNothingIsMadeBesideIt) {
  std::vector<std::string> targets = {pipe};
  for (const auto& [name, minor] : {std::pair{"null", 3u}, std::pair{"zero", 5u}})
    if (const std::string device = ownDevice(name, minor); !device.empty()) targets.push_back(device);
  // Not root: /dev's own nodes may be tried, since nobody else can write there.
  if (::geteuid() != 0) targets.insert(targets.end(), {"/dev/null", "/dev/zero"});
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"archive", "list"}, std::vector<std::string>{"archive", "import", data}}) {
      std::vector<std::string> all = {"--archive", target};
      all.insert(all.end(), args.begin(), args.end());
      const CliRun r = run(all);
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find("datalogger-cli: cannot open the archive " + target + ": not a regular file\n"),
                std::string::npos)
          << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_FALSE(fs::exists(target + "-journal"));
      EXPECT_FALSE(fs::exists(target + "-wal"));
    }
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  for (std::size_t i = 1; i < targets.size(); ++i) EXPECT_TRUE(isCharacterDevice(targets[i])) << targets[i];
}

TEST_F(CliTargets, EveryCommandSaysWhenItsOutputCannotBeWritten) {
  ASSERT_EQ(onArchive({"archive", "import", data}).status, 0);
  ASSERT_EQ(onArchive({"archive", "import", data}).status, 0);
  const std::vector<std::vector<std::string>> cases = {
      {"--help"},
      {"--version"},
      {"--archive", archive, "archive", "import", data, data},
      {"--archive", archive, "archive", "delete", "--download", "2"},
      {"--archive", archive, "archive", "export", "--logger", "LAB-3", "-o", "-"},
  };
  for (const std::vector<std::string>& args : cases) {
    SCOPED_TRACE(args.back());
    const CliRun r = run(args, "", "/dev/full");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(occurrences(r.err, "datalogger-cli: cannot write to standard output"), 1u) << r.err;
  }
}

TEST_F(CliTargets, TheArchiveExportsAWorkbookOfADownloadOrAHistory) {
  const std::string second = dir.file("second.txt");
  std::string error;
  ASSERT_TRUE(saveDataFile(second, loggerRecords("LAB-3", 40, 60), DateOrder::YearMonthDay, &error)) << error;
  ASSERT_EQ(onArchive({"archive", "import", data, second}).status, 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--download", "2"}, std::vector<std::string>{"--logger", "LAB-3"}}) {
    SCOPED_TRACE(args[0]);
    const std::string out = dir.file("history.XLSX");
    std::vector<std::string> all = {"archive", "export", "-o", out};
    all.insert(all.end(), args.begin(), args.end());
    const CliRun r = onArchive(all);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(test::readText(out).substr(0, 4), std::string("PK\x03\x04")) << "a zip container";
    fs::remove(out);
  }
  // A history longer than one recording holds is written whole, record by record.
  const std::string third = dir.file("third.txt");
  ASSERT_TRUE(saveDataFile(third, loggerRecords("LAB-3", 100, kMaxRecords), DateOrder::YearMonthDay, &error)) << error;
  ASSERT_EQ(onArchive({"archive", "import", third}).status, 0);
  const std::string out = dir.file("long.xlsx");
  const CliRun r = onArchive({"archive", "export", "--logger", "LAB-3", "-o", out});
  ASSERT_EQ(r.status, 0) << r.err;
  const test::Workbook wb = test::readWorkbook(dir, out);
  EXPECT_EQ(wb.at("Records!A32101").value, "32100");
  EXPECT_FALSE(wb.has("Records!A32102"));
  EXPECT_EQ(wb.at("Description!A8").value, "Records held");
  EXPECT_EQ(wb.at("Description!B8").value, "32100");
}

// The format goes by the name; a name no format has is a usage error, and nothing
// is written.
TEST_F(CliTargets, AnExtensionNoFormatHasIsRefused) {
  ASSERT_EQ(onArchive({"archive", "import", data}).status, 0);
  const std::string out = dir.file("lab.json");
  const std::string says =
      "cannot tell the format of " + out + ": name it .txt (data file), .csv (CSV) or .xlsx (workbook)\n";
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"export", data, "-o", out}, "datalogger-cli: export: " + says},
      {{"--archive", archive, "archive", "export", "--logger", "LAB-3", "-o", out},
       "datalogger-cli: archive export: " + says},
      {{"--archive", archive, "archive", "export", "--download", "1", "-o", out},
       "datalogger-cli: archive export: " + says},
  };
  for (const auto& [args, message] : cases) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const CliRun r = run(args);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.err.substr(0, message.size()), message) << r.err;
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(CliTargets, QtKeepsItsRuntimeFolderAndPasswordsStayUnsaid) {
  const CliRun report = run({"report", data, "-o", dir.file("r.pdf")}, "env -u XDG_RUNTIME_DIR");
  EXPECT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.err.find("XDG_RUNTIME_DIR"), std::string::npos) << report.err;
  EXPECT_EQ(report.err.find("QStandardPaths"), std::string::npos) << report.err;

  const CliRun url = run({"--archive", "postgresql://dl%3As3cr3t@db.example.org/loggers", "archive", "list"});
  EXPECT_EQ(url.status, 2);
  EXPECT_NE(url.err.find("holds a password"), std::string::npos) << url.err;
  EXPECT_EQ(url.err.find("s3cr3t"), std::string::npos) << url.err;
}

// What the PostgreSQL driver says when a server goes away is not passed on; what
// else Qt says is.
std::vector<std::string> passedOn;
void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  passedOn.push_back(message.toStdString());
}

TEST(QtMessages, OnlyTheDriversAndRuntimeFolderChatterIsDropped) {
  const QtMessageHandler before = qInstallMessageHandler(keepMessage);
  cli::quietQtMessages();
  qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-root'");
  qWarning("QPSQLResult: Unable to free statement: server closed the connection unexpectedly");
  qWarning("QSqlQuery::exec: database not open");
  qWarning("QFont: a warning of another kind");
  qInstallMessageHandler(before);
  EXPECT_EQ(passedOn, std::vector<std::string>{"QFont: a warning of another kind"});
}

}  // namespace
}  // namespace dl
