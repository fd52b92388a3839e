// The session's view in the program: everything goes to the main window.
#pragma once

#include "session/session_view.h"
#include "ui/window/main_window.h"

namespace dl {

// Hands the session's calls on to the main window one for one, so that the session can work
// against the SessionView interface without knowing the window. It keeps no state of its own, and
// the answer to a question comes straight back to the session as the return value.
class WindowSessionView : public SessionView {
 public:
  // The window is neither owned nor checked: it has to exist before this view and outlive it.
  explicit WindowSessionView(MainWindow& window) : w_(window) {}

  void showStatus(const std::string& text, uint32_t colour) override { w_.showStatus(text, colour); }
  void showMessage(const std::string& title, const std::string& text, const std::string& detail) override {
    w_.showMessage(title, text, detail);
  }
  bool askYesNo(const std::string& title, const std::string& text) override { return w_.askYesNo(title, text); }
  void showProgress(const std::string& text) override { w_.showProgress(text); }
  void hideProgress() override { w_.hideProgress(); }
  void setProgressText(const std::string& text) override { w_.setProgressText(text); }
  void setDownloadProgress(int received, int announced) override { w_.setDownloadProgress(received, announced); }
  void showPortLine(const std::string& text) override { w_.showPortLine(text); }
  void setPortAvailable(int port, bool available) override { w_.setPortAvailable(port, available); }
  void setPortChecked(int port, bool checked) override { w_.setPortChecked(port, checked); }
  void setLoggerIdBox(const std::string& id) override { w_.setLoggerIdBox(id); }
  void showRecording(const Recording& recording) override { w_.setRecording(recording); }
  void showPanelFor(int32_t model) override { w_.showPanelFor(model); }
  void showUnit(char unit) override { w_.showUnit(unit); }
  void showSource(bool present, const std::string& name) override { w_.showSource(present, name); }
  // Shares the window's showSource with the method above, but the source is always present here
  // and the third argument, which that method leaves at its default, is set.
  void showSourceTitled(const std::string& name) override { w_.showSource(true, name, true); }
  void showDescription() override { w_.showDescription(); }
  void computeChartScaling() override { w_.computeChartScaling(); }
  void redrawChart(bool rescale) override { w_.redrawChart(rescale); }
  void refillTable(bool fill) override { w_.refillTable(fill); }

 private:
  // A reference, so a view stays with one window for its whole life.
  MainWindow& w_;
};

}  // namespace dl
