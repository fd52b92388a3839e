// Every writer of the program against a path that holds no regular file: a named
// pipe, a device, a folder, and a link to a pipe. Each must refuse and leave what
// is there as it was; none may replace a device node, write into a pipe or hang on
// one. The device is a null device of the test's own (made when running as root,
// as CI does), so that a writer that got it wrong never touches /dev/null.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QPrinter>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/gui/record_export.h"
#include "app/gui/file_commands.h"
#include "report/print_page.h"
#include "app/gui/report_command.h"
#include "app/gui/window_session_view.h"
#include "archive/archive.h"
#include "files/csv_export.h"
#include "files/data_file.h"
#include "files/xlsx_export.h"
#include "gui_test_support.h"
#include "model/logger_clock.h"
#include "report/report_document.h"
#include "session/session.h"
#include "tests/support/recordings.h"
#include "tests/support/scratch_files.h"
#include "ui/chart/chart_view.h"
#include "ui/window/main_window.h"

namespace dl {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// A named pipe with a reader at its other end, so that a writer that opens it goes
// on instead of waiting for one forever: what it writes is counted.
class ReadPipe {
 public:
  explicit ReadPipe(const std::string& path) {
    if (::mkfifo(path.c_str(), 0600) != 0) return;
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd_ < 0) return;
    reader_ = std::thread([this] {
      while (!stop_) {
        if (!drain()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    });
  }
  ~ReadPipe() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  ReadPipe(const ReadPipe&) = delete;
  ReadPipe& operator=(const ReadPipe&) = delete;

  bool ready() const { return fd_ >= 0; }
  // The bytes that came through the pipe so far, those still in it included.
  long received() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
    while (drain()) {}
    return received_;
  }

 private:
  // Reads what is in the pipe; false when nothing was.
  bool drain() {
    char buffer[4096];
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) return false;
    received_ += n;
    return true;
  }

  int fd_ = -1;
  std::atomic<bool> stop_{false};
  std::atomic<long> received_{0};
  std::thread reader_;
};

// A writer that gives a reason says what is wrong with the target.
bool saysNotRegular(const std::string& why) {
  return why.empty() || why.find("not a regular file") != std::string::npos;
}

bool isCharacterDevice(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

// A writer: false, with its reason in *why where it gives one, when it refuses.
using Writer = std::function<bool(const std::string& path, std::string* why)>;

struct NamedWriter {
  const char* name;
  Writer write;
};

class WriteTargets : public ::testing::Test {
 protected:
  void SetUp() override {
    test::Rows rows;
    for (int i = 0; i < 30; ++i) rows.push_back({215 + i, 456, 120, 170, 0, 5, 850 + i});
    LoggerDescription d = test::describe(97, 'C', 60);
    d.id = "GREENHOUSE";
    recording = test::recordingOf(d, rows, 764150400, 60);
    w.setRecording(recording);
    w.setDateOrder(DateOrder::YearMonthDay);
    w.startUpViews();
    w.showPanelFor(recording.model());
    w.redrawChart(true);
    w.resize(1000, 700);
    w.show();
    QCoreApplication::processEvents();

    ArchiveLocation where;
    where.path = scratch.file("archive.sqlite");
    std::string why;
    archive = Archive::open(where, &why);
    ASSERT_TRUE(archive) << why;
    ASSERT_TRUE(archive->store(recording, DownloadFacts{}, &why)) << why;
  }

  // Every writer of the program, each writing the recording (or its history).
  std::vector<NamedWriter> writers() {
    ChartView& chart = *w.chart();
    const QString title = chartTitleLine(recording, chart, DateOrder::YearMonthDay);
    const auto qpath = [](const std::string& path) { return QFile::decodeName(path.c_str()); };
    return {
        {"data file", [&](const std::string& p,
                          std::string* why) { return saveDataFile(p, recording, DateOrder::MonthDayYear, why); }},
        {"CSV", [&](const std::string& p,
                    std::string* why) { return saveCsv(p, recording, DateOrder::MonthDayYear, CsvOptions{}, why); }},
        {"workbook",
         [&](const std::string& p, std::string* why) { return saveXlsx(p, recording, DateOrder::MonthDayYear, why); }},
        {"report",
         [&, qpath](const std::string& p, std::string* why) {
           ReportRequest request;
           request.range = {0, recording.size() - 1};
           return writeReportPdf(qpath(p), recording, request, QPageLayout::Portrait, why);
         }},
        {"print to file",
         [&, qpath](const std::string& p, std::string*) {
           QPrinter printer(QPrinter::ScreenResolution);
           printer.setOutputFormat(QPrinter::PdfFormat);
           printer.setOutputFileName(qpath(p));
           return printChartPage(printer, printPageText(recording, chart, DateOrder::YearMonthDay), chart);
         }},
        {"chart image (PNG)",
         [&, qpath, title](const std::string& p, std::string* why) {
           return saveChartImage(qpath(p), title, chart, why);
         }},
        {"chart image (PDF)",
         [&, qpath, title](const std::string& p, std::string* why) {
           // The format goes by the name: a link named .pdf to the target.
           const std::string pdf = p + ".pdf";
           fs::create_symlink(p, pdf);
           const bool written = saveChartImage(qpath(pdf), title, chart, why);
           fs::remove(pdf);
           return written;
         }},
        {"archive export in the window",
         [&](const std::string& p, std::string* why) {
           const HistoryExportOutcome done = exportHistory(*archive, "GREENHOUSE", 97, kHistoryFirstClock,
                                                           kHistoryLastClock, p, DateOrder::YearMonthDay);
           if (why) *why = done.why;
           return done.written;
         }},
    };
  }

  ScratchDir scratch;
  Recording recording;
  test::ScriptedDialogs dialogs;
  MainWindow w{dialogs};
  std::unique_ptr<Archive> archive;
};

TEST_F(WriteTargets, NoWriterReplacesOrWritesIntoWhatIsNoRegularFile) {
  for (const NamedWriter& writer : writers()) {
    SCOPED_TRACE(writer.name);
    ScratchDir dir;

    const std::string pipe = dir.file("pipe");
    ReadPipe reader(pipe);
    ASSERT_TRUE(reader.ready());
    std::string why;
    EXPECT_FALSE(writer.write(pipe, &why));
    EXPECT_TRUE(saysNotRegular(why)) << why;
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));

    const std::string link = dir.file("link-to-pipe");
    fs::create_symlink("pipe", link);
    why.clear();
    EXPECT_FALSE(writer.write(link, &why));
    EXPECT_TRUE(saysNotRegular(why)) << why;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_EQ(reader.received(), 0) << "bytes written into the pipe";
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));

    const std::string folder = dir.file("folder");
    fs::create_directory(folder);
    why.clear();
    EXPECT_FALSE(writer.write(folder, &why));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));

    // Only root may make a device node; a writer run by anyone else cannot
    // replace one in /dev either.
    if (::geteuid() == 0) {
      const std::string device = dir.file("null");
      ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
      why.clear();
      EXPECT_FALSE(writer.write(device, &why));
      EXPECT_TRUE(saysNotRegular(why)) << why;
      EXPECT_TRUE(isCharacterDevice(device));
    }
    // Nothing left beside them: no temporary, no partial file.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names.size(), ::geteuid() == 0 ? 4u : 3u) << ::testing::PrintToString(names);
  }
}

// The archive is written too: an SQLite archive is a regular file or a name not
// taken yet, never a device (whose journal would land beside it) or a pipe.
TEST_F(WriteTargets, AnArchiveIsNeverOpenedOnWhatIsNoRegularFile) {
  ScratchDir dir;
  const std::string pipe = dir.file("pipe");
  ReadPipe reader(pipe);
  ASSERT_TRUE(reader.ready());
  std::vector<std::string> targets = {pipe};
  if (::geteuid() == 0) {
    for (const auto& [name, minor] : {std::pair{"null", 3}, std::pair{"zero", 5}}) {
      const std::string device = dir.file(name);
      ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, static_cast<unsigned>(minor))), 0);
      targets.push_back(device);
    }
  }
  for (const std::string& path : targets) {
    SCOPED_TRACE(path);
    ArchiveLocation where;
    where.path = path;
    std::string why;
    const std::unique_ptr<Archive> opened = Archive::open(where, &why);
    EXPECT_FALSE(opened);
    EXPECT_EQ(why, "cannot open the archive " + path + ": not a regular file");
    EXPECT_FALSE(fs::exists(path + "-journal"));
    EXPECT_FALSE(fs::exists(path + "-wal"));
  }
  EXPECT_EQ(reader.received(), 0);
  EXPECT_TRUE(fs::is_fifo(pipe));
  for (std::size_t i = 1; i < targets.size(); ++i) EXPECT_TRUE(isCharacterDevice(targets[i])) << targets[i];
}

// In the window, a writer that refuses says why, in the popup that reports the
// failure; the print says that printing failed.
TEST_F(WriteTargets, TheWindowSaysWhyAFileWasNotWritten) {
  const std::string data = scratch.file("greenhouse.txt");
  std::string error;
  ASSERT_TRUE(saveDataFile(data, recording, DateOrder::YearMonthDay, &error)) << error;
  WindowSessionView view(w);
  Session session(view, DateOrder::YearMonthDay);
  ASSERT_EQ(session.openFile(data), DataFileOutcome::Ok);
  const Settings settings;
  FileCommandContext c{session, settings, w, dialogs};

  const std::string pipe = scratch.file("pipe");
  ReadPipe reader(pipe);
  ASSERT_TRUE(reader.ready());
  const QString target = QString::fromStdString(pipe);
  struct Command {
    const char* name;
    std::function<void()> run;
  };
  const Command commands[] = {
      {"save", [&] { saveFileCommand(c); }},       {"CSV", [&] { exportCsvCommand(c); }},
      {"workbook", [&] { exportXlsxCommand(c); }}, {"chart image", [&] { exportChartImageCommand(c); }},
      {"report", [&] { reportCommand(c, {}); }},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.name);
    dialogs.savePaths = {target};
    dialogs.messages.clear();
    command.run();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "File Open Error! ");
    EXPECT_EQ(dialogs.messages[0].text, target);
    EXPECT_TRUE(dialogs.messages[0].detail.contains("not a regular file")) << dialogs.messages[0].detail.toStdString();
  }
  dialogs.printTo = target;
  dialogs.messages.clear();
  printCommand(c);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, "Occur Error in Printing!");
  EXPECT_EQ(reader.received(), 0);
  EXPECT_TRUE(fs::is_fifo(pipe));
}

}  // namespace
}  // namespace dl
