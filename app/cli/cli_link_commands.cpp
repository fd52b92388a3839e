// Link commands of datalogger-cli: ports, info, download, set-id, sync-clock. Each
// runs the same sequencer as the program's window, ticked every 100 ms by a timer
// of the tool's own event loop, and ends when the conversation's outcome is known.
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

#include "app/cli/cli_options.h"
#include "app/cli/cli_ui.h"
#include "files/data_file.h"
#include "link/link.h"
#include "link/qt_serial_port.h"
#include "model/channels.h"
#include "model/logger_clock.h"
#include "views/file_description.h"

namespace dl::cli {
namespace {

constexpr int kTickMs = 100;

// One conversation's worth of program state: the store, the port and the link.
struct Session {
  explicit Session(Context& c) : ctx(c), port(c.settings), link(*store, c.settings, port, ui) {
    ui.enableProgressBar(::isatty(::fileno(stderr)) == 1);
  }
  ~Session() { link.closePort(); }

  Context& ctx;
  std::unique_ptr<RecordStore> store = std::make_unique<RecordStore>();
  CliUi ui;
  QtSerialPort port;
  Link link;

  // Ticks until `done` holds.
  void runUntil(const std::function<bool()>& done) {
    if (done()) return;
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(kTickMs);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
      link.timeTickCallBack();
      if (done()) loop.quit();
    });
    timer.start();
    loop.exec();
  }
  bool idleWithOutcome() const {
    return link.state().wState == LINK_IDLE && link.lastOutcome() != LinkOutcome::None;
  }
};

// The port of --port, of --device (mapped onto the settings' port), or of the
// settings, forced into 1..16 as at start-up.
void choosePort(Context& ctx) {
  Settings& s = ctx.settings;
  if (ctx.options.port >= 1) s.portNo = ctx.options.port;
  if (s.portNo < 1 || s.portNo > kPortCount) s.portNo = 3;
  if (!ctx.options.device.empty()) s.comPortDevice[static_cast<std::size_t>(s.portNo)] = ctx.options.device;
}

// Connects: the automatic search with --auto, else on the chosen port. True when
// the logger answered.
bool connect(Session& s) {
  if (s.ctx.options.autoPort) {
    s.link.AutoConnectCallBack();
  } else {
    s.link.openCMPort(s.ctx.settings.portNo);
    s.link.dataloggerInfoCallBack();
  }
  s.runUntil([&] { return s.idleWithOutcome(); });
  return s.link.lastOutcome() == LinkOutcome::Connected;
}

int noArguments(Context& ctx) {
  if (!ctx.options.args.empty()) return usageError(ctx.options.command + ": unexpected argument " + ctx.options.args[0]);
  return kExitOk;
}

// Runs one setting command through the sequencer, as the settings dialog does.
int runSetting(Context& ctx, const std::function<void(Link&)>& start) {
  choosePort(ctx);
  Session s(ctx);
  if (ctx.options.autoPort) {
    if (!connect(s)) return kExitFailure;
  } else {
    s.link.openCMPort(ctx.settings.portNo);
  }
  s.link.LoggerSetting();
  start(s.link);
  s.runUntil([&] {
    return s.link.state().wState == LINK_SETTING && s.link.lastOutcome() != LinkOutcome::None;
  });
  const bool ok = s.link.lastOutcome() == LinkOutcome::SettingOk;
  s.link.cLogExitCallBack();
  return ok ? kExitOk : kExitFailure;
}

}  // namespace

int cmdPorts(Context& ctx) {
  if (int r = noArguments(ctx)) return r;
  choosePort(ctx);
  Session s(ctx);
  s.link.check_COMPort_available();
  bool any = false;
  for (int p = 1; p <= kPortCount; ++p) {
    const bool available = s.link.state().arrCOMPortAvail[static_cast<std::size_t>(p)] != 0;
    any = any || available;
    std::printf("COM%d\t%s\t%s", p, s.port.deviceName(p).c_str(), available ? "available" : "unavailable");
    if (!available && !s.port.lastOpenError(p).empty()) std::printf("\t%s", s.port.lastOpenError(p).c_str());
    std::printf("\n");
  }
  std::fflush(stdout);
  return any ? kExitOk : kExitFailure;
}

int cmdInfo(Context& ctx) {
  if (int r = noArguments(ctx)) return r;
  choosePort(ctx);
  Session s(ctx);
  if (!connect(s)) return kExitFailure;
  const RecordStore& st = *s.store;
  const std::string model = isValidModel(st.currProductId) ? kModelName[modelIndex(st.currProductId)] : "unknown";
  std::printf("%s\nModel: %s\nVersion: %s\nUnit: %c\n",
              fileDescriptionText(st, ctx.settings.sLocal.dateFormat).c_str(), model.c_str(), st.eVER.c_str(),
              st.eUnit);
  std::fflush(stdout);
  return kExitOk;
}

int cmdDownload(Context& ctx) {
  if (int r = noArguments(ctx)) return r;
  if (ctx.options.output.empty()) return usageError("download needs -o FILE (or -o -)");
  choosePort(ctx);
  Session s(ctx);
  if (ctx.options.autoPort && !connect(s)) return kExitFailure;
  if (!ctx.options.autoPort) s.link.openCMPort(ctx.settings.portNo);
  s.link.cDownloadCallBack();
  s.runUntil([&] { return s.idleWithOutcome(); });
  const LinkOutcome outcome = s.link.lastOutcome();
  if (outcome != LinkOutcome::DownloadOk && outcome != LinkOutcome::DownloadFailed) return kExitFailure;

  // The records held are written after a failed download too: the header's total
  // still gives the count the logger announced, so the file shows itself as short.
  const int dateFormat = ctx.settings.sLocal.dateFormat;
  if (ctx.options.output == "-") {
    std::string text;
    writeDataFile(text, *s.store, dateFormat, todayDateText(dateFormat));
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  } else {
    std::string error;
    if (!saveDataFile(ctx.options.output, *s.store, dateFormat, &error)) {
      std::fprintf(stderr, "datalogger-cli: cannot write %s: %s\n", ctx.options.output.c_str(), error.c_str());
      return kExitFailure;
    }
  }
  if (outcome == LinkOutcome::DownloadOk) s.store->loggerDownloaded = false;  // saved
  return outcome == LinkOutcome::DownloadOk ? kExitOk : kExitFailure;
}

int cmdSetId(Context& ctx) {
  if (ctx.options.args.size() != 1) return usageError("set-id needs one ID");
  const std::string id = ctx.options.args[0];
  if (id.size() > 10) return usageError("set-id: the ID has at most 10 characters");
  return runSetting(ctx, [&id](Link& link) { link.setIDCallBack(id); });
}

int cmdSyncClock(Context& ctx) {
  if (int r = noArguments(ctx)) return r;
  return runSetting(ctx, [](Link& link) { link.synPCTimeCallBack(); });
}

}  // namespace dl::cli
