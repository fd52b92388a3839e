// A SessionView for the tests: keeps every call as one line of text, in order, and
// answers the yes/no questions from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "model/channels.h"
#include "session/session_view.h"

namespace dl::test {

// Overrides log each call as one exact line in calls, except showRecording, which leaves just the
// pointer. A test fills answers first, drives the session, then compares calls or take() with the
// lines it expects.
class RecordingSessionView : public SessionView {
 public:
  std::vector<std::string> calls;
  // Used from the front, one per question, so the script must follow the order in which the
  // questions come.
  std::deque<bool> answers;  // yes when none is left
  std::string statusText;
  uint32_t statusColour = 0;
  // Not owned: it points at the recording last passed in and is valid only while that recording
  // lives.
  const Recording* shown = nullptr;

  void showStatus(const std::string& text, uint32_t colour) override {
    statusText = text;
    statusColour = colour;
    calls.push_back("status " + colourName(colour) + " " + text);
  }
  // The logged message line leaves the detail out, so this is where a test can check it; a later
  // message overwrites it.
  std::string lastDetail;
  void showMessage(const std::string& title, const std::string& text, const std::string& detail) override {
    lastDetail = detail;
    calls.push_back("message [" + title + "] " + text);
  }
  bool askYesNo(const std::string& title, const std::string& text) override {
    // Logged before the script is consulted, so a question answered by the default yes shows up
    // too.
    calls.push_back("ask [" + title + "] " + text);
    if (answers.empty()) return true;
    const bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void showProgress(const std::string& text) override { calls.push_back("progress " + text); }
  void hideProgress() override { calls.push_back("progress hidden"); }
  void setProgressText(const std::string& text) override { calls.push_back("progress text " + text); }
  void setDownloadProgress(int received, int announced) override {
    calls.push_back("downloaded " + std::to_string(received) + "/" + std::to_string(announced));
  }
  void showPortLine(const std::string& text) override { calls.push_back("port line " + text); }
  void setPortAvailable(int port, bool available) override {
    calls.push_back("port " + std::to_string(port) + (available ? " available" : " unavailable"));
  }
  void setPortChecked(int port, bool checked) override {
    calls.push_back("port " + std::to_string(port) + (checked ? " checked" : " unchecked"));
  }
  void setLoggerIdBox(const std::string& id) override { calls.push_back("id box " + id); }
  void showRecording(const Recording& recording) override { shown = &recording; }
  void showPanelFor(int32_t model) override { calls.push_back("panel " + std::to_string(model)); }
  void showUnit(char unit) override { calls.push_back(std::string("unit ") + unit); }
  // The name follows even when nothing is present: false with an empty name logs "source none "
  // with a trailing space, which an exact comparison must include.
  void showSource(bool present, const std::string& name) override {
    calls.push_back(std::string("source ") + (present ? "present " : "none ") + name);
  }
  void showDescription() override { calls.push_back("description"); }
  void computeChartScaling() override { calls.push_back("scaling"); }
  void redrawChart(bool rescale) override { calls.push_back(rescale ? "chart rescaled" : "chart"); }
  void refillTable(bool fill) override { calls.push_back(fill ? "table filled" : "table blank"); }

  // Matches whole lines only: "port 3" does not find "port 3 checked".
  bool saw(const std::string& call) const {
    for (const auto& c : calls)
      if (c == call) return true;
    return false;
  }
  // The calls since the last clear(), and a fresh start.
  std::vector<std::string> take() {
    std::vector<std::string> out;
    // Swapping with an empty vector clears calls; statusText, lastDetail, shown and unused answers
    // keep their values.
    out.swap(calls);
    return out;
  }

 private:
  static std::string colourName(uint32_t c) {
    // Any other colour appears as its decimal number, so an unexpected one is visible in the
    // failed comparison.
    return c == kColourBlue ? "blue" : c == kColourRed ? "red" : std::to_string(c);
  }
};

}  // namespace dl::test
