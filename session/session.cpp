/*
 * Holds the one current recording with its source, name and unsaved flag, and keeps the view in
 * step with them. User commands go out to the link; its reports come back through the observer
 * methods, which update this state or pass straight on to the view. State is changed before the
 * view is told, since the view reads the recording through a reference. A download counts as
 * unsaved until it is saved, kept by the keeper, or given up by the user.
 */
#include "session/session.h"

#include <utility>

#include "model/channels.h"

namespace dl {

// The view gets this reference only once, so later recordings are assigned into recording_ rather
// than held in a new object.
Session::Session(SessionView& view, DateOrder dateOrder) : view_(view), dateOrder_(dateOrder) {
  view_.showRecording(recording_);
}

// Only asks; the unsaved flag stays set after a yes, and the callers reset it when they go on.
bool Session::mayDiscardRecords() {
  if (!unsaved_) return true;
  view_.showStatus("WARNING: Data is not store !", kColourRed);
  return view_.askYesNo(kWarningTitle, "The Data will be cleared! Are you Sure?");
}

void Session::clear() {
  recording_ = Recording();
  // Goes up with each replacement, so that a late recordingKept(number) cannot mark the wrong
  // recording. If a store began for number 7 and a file opened since made it 8, the report for 7
  // is ignored.
  ++recordingNumber_;
  view_.showPanelFor(recording_.model());
  view_.showUnit(recording_.description().unit);
  source_ = RecordingSource::None;
  unsaved_ = false;
  sourceName_.clear();
  view_.showSource(false, sourceName_);
  view_.showDescription();
  view_.computeChartScaling();
  view_.redrawChart(true);
  view_.refillTable(false);
}

void Session::clearCommand() {
  if (!mayDiscardRecords()) return;
  clear();
  view_.showStatus("", kColourBlue);
}

void Session::connectLogger() {
  if (!link_ || !mayDiscardRecords()) return;
  link_->connect();
  clear();
}

void Session::downloadLogger() {
  if (!link_ || !mayDiscardRecords()) return;
  link_->download();
  clear();
}

void Session::searchPorts() {
  if (!link_ || !mayDiscardRecords()) return;
  link_->searchPorts();
  // The user agreed to let the unsaved records go; they stay shown until the
  // logger answers.
  unsaved_ = false;
}

void Session::stopDownloadForExit() {
  if (!link_) return;
  // Set before the link is called, so that it already holds if the end is reported from within
  // that call.
  stoppingForExit_ = true;
  link_->quitDownload();
}

void Session::showWholeRecording(bool fillTable) {
  view_.showDescription();
  view_.computeChartScaling();
  view_.redrawChart(true);
  view_.refillTable(fillTable);
}

// Reads into a local result first, so a failed read leaves recording_, its number and the unsaved
// flag alone. An outcome other than Ok that still brought a recording is shown like any other,
// with the reason in a message.
DataFileOutcome Session::openFile(const std::string& path) {
  DataFileRead read = readDataFileAt(path, dateOrder_);
  if (!read.hasRecording()) {
    // Nothing was read: the recording shown keeps the source it came from.
    view_.showMessage(kFileError, path, read.reason);
    return read.outcome;
  }
  recording_ = std::move(read.recording);
  ++recordingNumber_;
  unsaved_ = false;
  view_.showPanelFor(recording_.model());
  view_.showUnit(recording_.description().unit);
  if (read.outcome == DataFileOutcome::Ok) {
    view_.showStatus(kFileOpenOk, kColourBlue);
  } else {
    view_.showStatus(kFileError, kColourRed);
    view_.showMessage(kFileError, path, read.reason);
  }
  source_ = RecordingSource::File;
  sourceName_ = path;
  view_.showSource(true, sourceName_);
  showWholeRecording(true);
  return read.outcome;
}

// The earlier unsaved flag is dropped without asking, and the recording shown counts as kept.
void Session::showRecordingFrom(Recording recording, RecordingSource source, const std::string& name) {
  recording_ = std::move(recording);
  ++recordingNumber_;
  unsaved_ = false;
  source_ = source;
  sourceName_ = name;
  view_.showPanelFor(recording_.model());
  view_.showUnit(recording_.description().unit);
  view_.showSourceTitled(sourceName_);
  showWholeRecording(true);
}

bool Session::saveFile(const std::string& path) {
  std::string error;
  if (!saveDataFile(path, recording_, dateOrder_, &error)) {
    view_.showMessage(kFileError, path, error);
    return false;
  }
  // The name is taken only once the file has been written.
  sourceName_ = path;
  // Saving leaves source_ as it was: a saved download still counts as coming from the logger. The
  // recording number stays too, since the records are the same.
  view_.showSource(source_ != RecordingSource::None, sourceName_);
  if (unsaved_) {
    unsaved_ = false;
    view_.showDescription();
  }
  view_.showStatus("Save file completed.", kColourBlue);
  view_.redrawChart(true);
  view_.refillTable(true);
  return true;
}

// ---- what the link reports ----

void Session::conversationStarted(const std::string& text) { view_.showProgress(text); }
void Session::conversationProgress(const std::string& text) { view_.setProgressText(text); }
void Session::downloadProgress(int received, int announced) { view_.setDownloadProgress(received, announced); }

// The progress popup goes before the modal message opens. While stopping for exit a failure still
// reaches the status line, and the flag is reset whatever the outcome, so it silences one
// conversation only.
void Session::conversationEnded(LinkOutcome outcome, const std::string& text) {
  view_.hideProgress();
  const bool failed = isFailure(outcome);
  view_.showStatus(text, failed ? kColourRed : kColourBlue);
  if (failed && !stoppingForExit_)
    view_.showMessage(kWarningTitle, text, link_ ? link_->failureCause() : std::string());
  stoppingForExit_ = false;
}

// These replies arrive while the description is still being gathered, so they touch the view
// alone; recording_ is replaced in loggerConnected.
void Session::loggerReplied(uint8_t reply, const LoggerDescription& soFar) {
  switch (reply) {
    case 'i': view_.setLoggerIdBox(soFar.id); break;
    case 'v': view_.showPanelFor(soFar.model); break;
    case 's': view_.showUnit(soFar.unit); break;
    default: break;
  }
}

void Session::loggerConnected(const LoggerDescription& logger) {
  // The logger's description, without records until a download brings them.
  recording_ = RecordingBuilder(logger).finish();
  ++recordingNumber_;
  source_ = RecordingSource::Logger;
  // Drops the first five characters: "ABCDE12" gives "12". Five or fewer leave the name empty, and
  // the check keeps substr from throwing on a shorter text.
  sourceName_ = logger.version.size() > 5 ? logger.version.substr(5) : std::string();
  view_.showSource(true, sourceName_);
  showWholeRecording(false);
}

// The number and the unsaved flag are set before the keeper is called, so a keeper that returns
// false can note the number and report it later through recordingKept. Until then the data-loss
// question is asked.
void Session::recordsReceived(const Recording& recording) {
  recording_ = recording;
  ++recordingNumber_;
  source_ = RecordingSource::Logger;
  unsaved_ = true;
  showWholeRecording(true);
  // Complete means the link's last outcome is DownloadOk, so the link must have set it before
  // handing over the records. Without a link the download counts as cut short, with port 0.
  if (keeper_ && keeper_->downloadEnded(recording_, link_ && link_->lastOutcome() == LinkOutcome::DownloadOk,
                                        link_ ? link_->currentPort() : 0))
    unsaved_ = false;
}

void Session::linkMessage(const std::string& text, uint32_t colour) { view_.showStatus(text, colour); }
void Session::linkWarning(const std::string& text, const std::string& detail) {
  view_.showMessage(kWarningTitle, text, detail);
}
void Session::portLine(const std::string& text) { view_.showPortLine(text); }
void Session::portAvailability(int port, bool available) { view_.setPortAvailable(port, available); }
void Session::portInUse(int port, bool inUse) { view_.setPortChecked(port, inUse); }

}  // namespace dl
