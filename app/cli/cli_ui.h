// User-interface services of the command-line tool: outcome texts go to stderr.
#pragma once

#include <cstdio>
#include <string>

#include "views/ui_services.h"

namespace dl::cli {

class CliUi : public UiServices {
 public:
  explicit CliUi(std::FILE* err = stderr) : err_(err) {}

  void sendUserMessage(const std::string& text, uint32_t colour) override;
  void setPortLine(const std::string& text) override { portLine_ = text; }
  void messagePopup(const std::string& title, const std::string& text) override;
  // Nothing to confirm on the command line: the tool never discards unsaved work.
  bool confirmPopup(const std::string&, const std::string&) override { return true; }
  void installProgressPopup(const std::string&) override {}
  void removeProgressPopup() override;
  void setProgressText(const std::string&) override {}
  void setDownloadProgress(int received, int announced) override;

  // Shows a progress bar while stderr is a terminal.
  void enableProgressBar(bool on) { progressBar_ = on; }
  const std::string& lastMessage() const { return lastMessage_; }
  uint32_t lastColour() const { return lastColour_; }
  const std::string& portLine() const { return portLine_; }

 private:
  std::FILE* err_;
  std::string lastMessage_;
  uint32_t lastColour_ = 0;
  std::string portLine_;
  bool progressBar_ = false;
  bool barShown_ = false;
};

}  // namespace dl::cli
