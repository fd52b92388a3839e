/*
 * Keeps a progress bar that is redrawn in place and ordinary messages from running into each other
 * on one stream. Drawing the bar leaves its line unfinished and sets barShown_; the message
 * methods end that line before they print. The last status text is kept so that a following
 * message can skip repeating it.
 */
#include "app/cli/cli_session_view.h"

namespace dl::cli {

void CliSessionView::showStatus(const std::string& text, uint32_t colour) {
  if (barShown_) hideProgress();
  lastMessage_ = text;
  lastColour_ = colour;
  std::fprintf(err_, "%s\n", text.c_str());
}

void CliSessionView::showMessage(const std::string& title, const std::string& text, const std::string& detail) {
  if (barShown_) hideProgress();
  // The status line already carried the same outcome text; say the popup's only
  // when it adds something.
  if (text != lastMessage_) {
    std::string t = title;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    std::fprintf(err_, "%s: %s\n", t.c_str(), text.c_str());
  }
  if (!detail.empty()) std::fprintf(err_, "%s\n", detail.c_str());
}

void CliSessionView::hideProgress() {
  if (barShown_) {
    std::fprintf(err_, "\n");
    barShown_ = false;
  }
}

void CliSessionView::setDownloadProgress(int received, int announced) {
  if (!progressBar_ || announced <= 0) return;
  const int width = 40;
  // Widened before multiplying so that a large count cannot overflow int. 30 of 120 gives 10
  // marks; more than announced stops at 40.
  int filled = static_cast<int>(static_cast<long long>(received) * width / announced);
  if (filled > width) filled = width;
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(width, '.');
  std::fprintf(err_, "\r[%s] %d/%d", bar.c_str(), received, announced);
  std::fflush(err_);
  barShown_ = true;
}

}  // namespace dl::cli
