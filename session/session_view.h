// What a session shows and asks: the window implements it, the command-line tool
// prints what it needs of it, the tests record it.
#pragma once

#include <cstdint>
#include <string>

#include "model/recording.h"

namespace dl {

class SessionView {
 public:
  virtual ~SessionView() = default;

  // Status line: its colour (0xRRGGBB) and text.
  virtual void showStatus(const std::string& text, uint32_t colour) = 0;
  // A modal message with the detail that says why (may be empty), and a yes/no
  // question (true for yes).
  virtual void showMessage(const std::string& title, const std::string& text, const std::string& detail) = 0;
  virtual bool askYesNo(const std::string& title, const std::string& text) = 0;

  // The progress popup of a conversation with the logger.
  virtual void showProgress(const std::string& text) { (void)text; }
  virtual void hideProgress() {}
  virtual void setProgressText(const std::string& text) { (void)text; }
  virtual void setDownloadProgress(int received, int announced) { (void)received, (void)announced; }

  // The port line, the port menu's marks and the ID box of the settings dialog.
  virtual void showPortLine(const std::string& text) { (void)text; }
  virtual void setPortAvailable(int port, bool available) { (void)port, (void)available; }
  virtual void setPortChecked(int port, bool checked) { (void)port, (void)checked; }
  virtual void setLoggerIdBox(const std::string& id) { (void)id; }

  // The views of the recording. showRecording is called once with the session's
  // recording, which stays at the same place for the session's life.
  virtual void showRecording(const Recording& recording) { (void)recording; }
  virtual void showPanelFor(int32_t model) { (void)model; }
  virtual void showUnit(char unit) { (void)unit; }
  virtual void showSource(bool present, const std::string& name) { (void)present, (void)name; }
  // A source that is neither a file nor a logger (the archive): `name` says where
  // the recording came from, in the file name box and as the title.
  virtual void showSourceTitled(const std::string& name) { showSource(true, name); }
  virtual void showDescription() {}
  virtual void computeChartScaling() {}
  virtual void redrawChart(bool rescale) { (void)rescale; }
  virtual void refillTable(bool fill) { (void)fill; }
};

}  // namespace dl
