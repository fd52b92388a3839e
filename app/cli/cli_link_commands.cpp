// Link commands of datalogger-cli: ports, info, download, set-id, sync-clock. Each
// runs the same sequencer as the program's window, ticked every 100 ms by a timer
// of the tool's own event loop, and ends when the conversation's outcome is known.
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <filesystem>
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
#include "app/cli/cli_session_view.h"
#include "files/data_file.h"
#include "link/link.h"
#include "link/port_devices.h"
#include "link/qt_serial_port.h"
#include "link/serial_device_list.h"
#include "model/channels.h"
#include "model/logger_clock.h"
#include "model/logger_id.h"
#include "model/model_name.h"
#include "session/session.h"
#include "views/file_description.h"

namespace dl::cli {
namespace {

constexpr int kTickMs = 100;

PortDevices portDevicesOf(const Settings& s) {
  PortDevices d;
  for (int p = 1; p <= kPortCount; ++p) d[static_cast<std::size_t>(p)] = s.portDevices[static_cast<std::size_t>(p)];
  return d;
}

// The port of --port, of --device (mapped onto the settings' port), or of the
// settings, forced into 1..16 as at start-up.
void choosePort(Context& ctx) {
  Settings& s = ctx.settings;
  if (ctx.options.port >= 1) s.portNumber = ctx.options.port;
  if (!isPortNumber(s.portNumber)) s.portNumber = kFallbackPort;
  if (!ctx.options.device.empty()) s.portDevices[static_cast<std::size_t>(s.portNumber)] = ctx.options.device;
}

// One conversation's worth of program state: the session, the port and the link.
struct LinkRun {
  explicit LinkRun(Context& c)
      : ctx(c),
        session(view, c.settings.dateOrder),
        port(portDevicesOf(c.settings)),
        link(port, session, c.settings.portNumber) {
    session.setLink(link);
    view.enableProgressBar(::isatty(::fileno(stderr)) == 1);
  }
  ~LinkRun() { link.closePort(); }

  Context& ctx;
  CliSessionView view;
  Session session;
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
      link.tick();
      if (done()) loop.quit();
    });
    timer.start();
    loop.exec();
  }
  bool idleWithOutcome() const {
    return link.state().phase == LinkPhase::Idle && link.lastOutcome() != LinkOutcome::None;
  }
};

// Connects: the automatic search with --auto, else on the chosen port. True when
// the logger answered.
bool connect(LinkRun& r) {
  if (r.ctx.options.autoPort) {
    r.session.searchPorts();
  } else {
    r.link.usePort(r.ctx.settings.portNumber);
    r.session.connectLogger();
  }
  r.runUntil([&] { return r.idleWithOutcome(); });
  return r.link.lastOutcome() == LinkOutcome::Connected;
}

bool pathExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

// "day.txt" -> "day.partial.txt"; a name without an extension gets ".partial".
std::string partialPathFor(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot <= nameStart) return path + ".partial";
  return path.substr(0, dot) + ".partial" + path.substr(dot);
}

int noArguments(Context& ctx) {
  if (!ctx.options.args.empty())
    return usageError(ctx.options.command + ": unexpected argument " + ctx.options.args[0]);
  return kExitOk;
}

// Runs one setting command through the sequencer, as the settings dialog does.
int runSetting(Context& ctx, const std::function<void(Link&)>& start) {
  choosePort(ctx);
  LinkRun r(ctx);
  if (ctx.options.autoPort) {
    if (!connect(r)) return kExitFailure;
  } else {
    r.link.usePort(ctx.settings.portNumber);
  }
  r.link.settingsOpened();
  start(r.link);
  r.runUntil([&] { return r.link.state().phase == LinkPhase::Setting && r.link.lastOutcome() != LinkOutcome::None; });
  const bool ok = r.link.lastOutcome() == LinkOutcome::SettingOk;
  r.link.settingsClosed();
  return ok ? kExitOk : kExitFailure;
}

}  // namespace

int cmdPorts(Context& ctx) {
  if (int r = noArguments(ctx)) return r;
  choosePort(ctx);
  LinkRun run(ctx);
  run.link.probePorts();
  bool any = false;
  for (int p = 1; p <= kPortCount; ++p) {
    const bool available = run.link.state().portAvailable[static_cast<std::size_t>(p)];
    any = any || available;
    std::printf("COM%d\t%s\t%s", p, run.port.deviceName(p).c_str(), available ? "available" : "unavailable");
    if (!available && !run.port.lastOpenError(p).empty()) std::printf("\t%s", run.port.lastOpenError(p).c_str());
    std::printf("\n");
  }
  // The serial devices present, each with the ports mapped to it, for a COM<n> item.
  for (const SerialDevice& d : listSerialDevices()) {
    std::string mapped;
    for (int p = 1; p <= kPortCount; ++p)
      if (run.port.deviceName(p) == d.path) mapped += (mapped.empty() ? "COM" : ",COM") + std::to_string(p);
    std::printf("device\t%s\t%s\n", d.path.c_str(), mapped.empty() ? "not mapped" : mapped.c_str());
  }
  std::fflush(stdout);
  return any ? kExitOk : kExitFailure;
}

int cmdInfo(Context& ctx) {
  if (int r = noArguments(ctx)) return r;
  choosePort(ctx);
  LinkRun run(ctx);
  if (!connect(run)) return kExitFailure;
  const Recording& rec = run.session.recording();
  const LoggerDescription& d = rec.description();
  const std::string model = modelDisplayName(d.model);
  std::printf("%s\nModel: %s\nVersion: %s\nUnit: %c\n", fileDescriptionText(rec, ctx.settings.dateOrder).c_str(),
              model.c_str(), d.version.c_str(), d.unit);
  std::fflush(stdout);
  return kExitOk;
}

int cmdDownload(Context& ctx) {
  if (int r = noArguments(ctx)) return r;
  if (ctx.options.output.empty()) return usageError("download needs -o FILE (or -o -)");
  if (int r = checkArchiveOption(ctx)) return r;
  choosePort(ctx);
  LinkRun run(ctx);
  if (ctx.options.autoPort && !connect(run)) return kExitFailure;
  if (!ctx.options.autoPort) run.link.usePort(ctx.settings.portNumber);
  run.session.downloadLogger();
  run.runUntil([&] { return run.idleWithOutcome(); });
  const LinkOutcome outcome = run.link.lastOutcome();
  if (outcome != LinkOutcome::DownloadOk && outcome != LinkOutcome::DownloadFailed) return kExitFailure;

  // The records held are written after a failed download too: the header's total
  // still gives the count the logger announced, so the file shows itself as short.
  const DateOrder dateOrder = ctx.settings.dateOrder;
  const Recording& rec = run.session.recording();
  if (ctx.options.output == "-") {
    std::string text;
    writeDataFile(text, rec, dateOrder, todayDateText(dateOrder));
    if (!writeStdout(text)) return kExitFailure;
  } else {
    // A short download never replaces a file that is there: it goes beside it.
    const bool shortOverExisting = outcome != LinkOutcome::DownloadOk && pathExists(ctx.options.output);
    const std::string path = shortOverExisting ? partialPathFor(ctx.options.output) : ctx.options.output;
    std::string error;
    if (!saveDataFile(path, rec, dateOrder, &error)) {
      // The reason names the file already ("cannot write OUT: ...").
      std::fprintf(stderr, "datalogger-cli: %s\n", error.c_str());
      return kExitFailure;
    }
    if (shortOverExisting)
      std::fprintf(stderr, "datalogger-cli: %d of %d records written to %s; %s was left as it was\n", rec.size(),
                   static_cast<int>(rec.description().announcedCount), path.c_str(), ctx.options.output.c_str());
  }
  // Stored once the file is written, so that an archive that fails loses nothing;
  // the exit status then says the store failed.
  const int used = run.link.currentPort();
  const std::string port = "COM" + std::to_string(used) + " " + run.port.deviceName(used);
  if (!storeDownload(ctx, rec, outcome == LinkOutcome::DownloadOk, port)) return kExitFailure;
  return outcome == LinkOutcome::DownloadOk ? kExitOk : kExitFailure;
}

int cmdSetId(Context& ctx) {
  if (ctx.options.args.size() != 1) return usageError("set-id needs one ID");
  const std::string id = ctx.options.args[0];
  if (id.size() > kLoggerIdMaxLength) return usageError("set-id: the ID has at most 10 characters");
  if (holdsControlCharacter(id)) return usageError("set-id: the ID may not hold control characters");
  return runSetting(ctx, [&id](Link& link) { link.writeId(id); });
}

int cmdSyncClock(Context& ctx) {
  if (int r = noArguments(ctx)) return r;
  return runSetting(ctx, [](Link& link) { link.syncClock(); });
}

}  // namespace dl::cli
