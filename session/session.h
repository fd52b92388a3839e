// The session: the recording the user works on, where it came from and whether it
// still needs saving; the data-loss question; Clear, Open and Save; and the link's
// reports, turned into what the user sees. The window and the command-line tool
// each run one.
#pragma once

#include <cstdint>
#include <string>

#include "files/data_file.h"
#include "link/link.h"
#include "link/link_observer.h"
#include "model/logger_clock.h"
#include "model/recording.h"
#include "session/download_keeper.h"
#include "session/session_view.h"

namespace dl {

// Where the session's recording came from.
enum class RecordingSource : uint8_t { None, File, Logger, Archive };

// Popup and status texts of the session.
inline constexpr const char* kWarningTitle = "Warning!";
inline constexpr const char* kFileOpenOk = "File Open OK.";
inline constexpr const char* kFileError = "File Open Error! ";
// The question before an existing file is replaced.
inline std::string replaceQuestion(const std::string& path) { return "File  " + path + "  existed. Replace it?"; }

class Session : public LinkObserver {
 public:
  Session(SessionView& view, DateOrder dateOrder);

  // The link the logger commands go to; set once, before the first such command.
  void setLink(Link& link) { link_ = &link; }
  void setDateOrder(DateOrder dateOrder) { dateOrder_ = dateOrder; }
  // Who keeps each download as it ends (none: downloads live only in the window).
  void setDownloadKeeper(DownloadKeeper* keeper) { keeper_ = keeper; }
  DateOrder dateOrder() const { return dateOrder_; }

  const Recording& recording() const { return recording_; }
  RecordingSource source() const { return source_; }
  const std::string& sourceName() const { return sourceName_; }
  // A download that has not been saved since.
  bool unsaved() const { return unsaved_; }

  // The data-loss question: true when there is nothing unsaved, or the user agrees
  // to lose it.
  bool mayDiscardRecords();
  // Empties the recording and every view (model 99 layout, Celsius labels, no file
  // name and no description).
  void clear();
  // The Clear command: the question, then clear(); the status line is emptied too,
  // so that no warning of records that are gone stays behind.
  void clearCommand();

  // The logger commands, each after the data-loss question.
  void connectLogger();
  void downloadLogger();
  void searchPorts();
  // The program is closing during a download: quits it through the link. What was
  // received is kept as for any stopped download, without the failure popup the
  // user has no use for any more.
  void stopDownloadForExit();

  // Reads a data file and shows it; a file that cannot be read, or is no data file,
  // leaves the recording as it was. Returns the reader's outcome.
  DataFileOutcome openFile(const std::string& path);
  // Saves the recording (after the caller's replace question). False when the file
  // could not be written, which is reported.
  bool saveFile(const std::string& path);
  // Shows a recording from elsewhere (the archive) as the current one; `name` says
  // where it came from, in the file name box and the title. The caller asks the
  // data-loss question first.
  void showRecordingFrom(Recording recording, RecordingSource source, const std::string& name);
  // The recording is kept elsewhere now (stored in the archive): letting it go from
  // the window loses nothing.
  void recordingKept() { unsaved_ = false; }
  // Tells the recordings shown one after another apart: it changes whenever another
  // recording (or none) is shown, even one with the same records.
  uint64_t recordingNumber() const { return recordingNumber_; }
  // As recordingKept(), when the recording shown is still that one: a store that
  // lands after the user moved on says nothing of what is shown now.
  void recordingKept(uint64_t number) {
    if (number == recordingNumber_) unsaved_ = false;
  }

  // LinkObserver.
  void conversationStarted(const std::string& text) override;
  void conversationProgress(const std::string& text) override;
  void downloadProgress(int received, int announced) override;
  void conversationEnded(LinkOutcome outcome, const std::string& text) override;
  void loggerReplied(uint8_t reply, const LoggerDescription& soFar) override;
  void loggerConnected(const LoggerDescription& logger) override;
  void recordsReceived(const Recording& recording) override;
  void linkMessage(const std::string& text, uint32_t colour) override;
  void linkWarning(const std::string& text, const std::string& detail) override;
  void portLine(const std::string& text) override;
  void portAvailability(int port, bool available) override;
  void portInUse(int port, bool inUse) override;

 private:
  // Scaling, chart and table after the recording changed.
  void showWholeRecording(bool fillTable);

  SessionView& view_;
  Link* link_ = nullptr;
  DownloadKeeper* keeper_ = nullptr;
  DateOrder dateOrder_;
  Recording recording_;
  RecordingSource source_ = RecordingSource::None;
  std::string sourceName_;
  bool unsaved_ = false;
  bool stoppingForExit_ = false;
  uint64_t recordingNumber_ = 0;
};

}  // namespace dl
