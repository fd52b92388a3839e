// UiServices for the tests: records every call in order, as one text per call.
#pragma once

#include <string>
#include <vector>

#include "views/ui_services.h"

namespace dl::test {

// The three progress popup calls leave no entry, so a test comparing the whole list does not
// depend on how often progress is shown.
class RecordingUi : public UiServices {
 public:
  // Only ever appended to here; a test interested in later calls has to empty it or remember its
  // size.
  std::vector<std::string> calls;

  void sendUserMessage(const std::string& text, uint32_t colour) override {
    calls.push_back("status " + colourName(colour) + " " + text);
  }
  void setPortLine(const std::string& text) override { calls.push_back("port " + text); }
  void messagePopup(const std::string& title, const std::string& text) override {
    calls.push_back("popup [" + title + "] " + text);
  }
  // Answers yes each time, so code under test takes the confirmed path.
  bool confirmPopup(const std::string& title, const std::string& text) override {
    calls.push_back("confirm [" + title + "] " + text);
    return true;
  }
  void installProgressPopup(const std::string&) override {}
  void removeProgressPopup() override {}
  void setProgressText(const std::string&) override {}
  void updatPannel() override { calls.push_back("updatPannel"); }
  void updatUnit() override { calls.push_back("updatUnit"); }
  void setFile_description() override { calls.push_back("setFile_description"); }
  void chartMinMax_Map_process() override { calls.push_back("chartMinMax_Map_process"); }
  // The flag is part of the text, so a call with the wrong flag does not compare equal.
  void update_chart(bool rescale) override { calls.push_back(rescale ? "update_chart 1" : "update_chart 0"); }
  void update_table(bool fill) override { calls.push_back(fill ? "update_table 1" : "update_table 0"); }

 private:
  // Colours other than pure blue and pure red appear as decimal numbers: 0x00FF00 becomes "65280".
  static std::string colourName(uint32_t c) {
    return c == 0x0000FF ? "blue" : c == 0xFF0000 ? "red" : std::to_string(c);
  }
};

}  // namespace dl::test
