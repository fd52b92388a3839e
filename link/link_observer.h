// What the link tells its owner: the course of each conversation with the logger,
// what the logger said, the records it sent, and the state of the ports. The link
// knows nothing of how (or whether) any of it is shown.
#pragma once

#include <cstdint>
#include <string>

#include "link/link_state.h"
#include "model/recording.h"

namespace dl {

class LinkObserver {
 public:
  virtual ~LinkObserver() = default;

  // A conversation began, with its first progress text ("Connecting ....", "Setting...").
  virtual void conversationStarted(const std::string& text) { (void)text; }
  // Its progress text changed ("Connecting ..", "Points: 35\n").
  virtual void conversationProgress(const std::string& text) { (void)text; }
  // Records received of those announced, during a download.
  virtual void downloadProgress(int received, int announced) { (void)received, (void)announced; }
  // It ended: the outcome and its status text ("Datalogger Connected.", "Download OK!",
  // "Setting OK!"; "Cannot connect Datalogger!", "Download failed!", "Setting failed!").
  virtual void conversationEnded(LinkOutcome outcome, const std::string& text) { (void)outcome, (void)text; }

  // A reply told more about the logger: `reply` is its letter ('i' the ID, 's' the
  // start, interval, count and unit, 'v' the model and version). `soFar` holds all
  // that is known.
  virtual void loggerReplied(uint8_t reply, const LoggerDescription& soFar) { (void)reply, (void)soFar; }
  // A connect finished; when a download was asked for, it follows.
  virtual void loggerConnected(const LoggerDescription& logger) { (void)logger; }
  // A download ended (after conversationEnded): every record received, all that
  // were announced or as many as came before it failed or was quit.
  virtual void recordsReceived(const Recording& recording) { (void)recording; }

  // Status texts outside a conversation's outcome, with their colour (0xRRGGBB):
  // "COM Port Connected.", "Warning! Invalid port number!".
  virtual void linkMessage(const std::string& text, uint32_t colour) { (void)text, (void)colour; }
  // Something the user must be told at once (a popup): "Invalid port number!", or
  // that the logger held more records than were kept; `detail` (may be empty) says
  // why ("/dev/ttyUSB0 (COM3) is in use by another program").
  virtual void linkWarning(const std::string& text, const std::string& detail) { (void)text, (void)detail; }
  // The port line, every half second: "COM3 opened." or "Invalid port number!".
  virtual void portLine(const std::string& text) { (void)text; }
  // Whether a port could be opened at the last probe, and which port is in use.
  virtual void portAvailability(int port, bool available) { (void)port, (void)available; }
  virtual void portInUse(int port, bool inUse) { (void)port, (void)inUse; }
};

}  // namespace dl
