// The session's view in the command-line tool: outcome texts and messages go to
// stderr, a progress bar too while stderr is a terminal; the views of the recording
// are left out.
#pragma once

#include <cstdio>
#include <string>

#include "session/session_view.h"

namespace dl::cli {

class CliSessionView : public SessionView {
 public:
  explicit CliSessionView(std::FILE* err = stderr) : err_(err) {}

  void showStatus(const std::string& text, uint32_t colour) override;
  // "title: text", left out when the status line just said the same; then the
  // detail (why) on a line of its own.
  void showMessage(const std::string& title, const std::string& text, const std::string& detail) override;
  // Nothing to confirm on the command line: the tool never discards unsaved work.
  bool askYesNo(const std::string&, const std::string&) override { return true; }
  void hideProgress() override;
  void setDownloadProgress(int received, int announced) override;
  void showPortLine(const std::string& text) override { portLine_ = text; }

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
