// The GUI application the report's drawing needs (it draws with the window's
// chart), for a program without a window: without a platform asked for, it takes
// the one that needs no display.
#pragma once

#include <memory>
#include <string>

class QApplication;

namespace dl {

class OffscreenApplication {
 public:
  explicit OffscreenApplication(const char* programName);
  ~OffscreenApplication();
  OffscreenApplication(const OffscreenApplication&) = delete;
  OffscreenApplication& operator=(const OffscreenApplication&) = delete;

 private:
  // QApplication keeps argc and argv: they live as long as it does.
  std::string name_;
  int argc_ = 1;
  char* argv_[2] = {nullptr, nullptr};
  std::unique_ptr<QApplication> app_;
};

}  // namespace dl
