// User-interface services that show nothing and answer every question with yes:
// for the fuzzers and benchmarks, which run the file and link code without a user.
#pragma once

#include "views/ui_services.h"

namespace dl {

class NullUi : public UiServices {
 public:
  void sendUserMessage(const std::string&, uint32_t) override {}
  void setPortLine(const std::string&) override {}
  void messagePopup(const std::string&, const std::string&) override {}
  bool confirmPopup(const std::string&, const std::string&) override { return true; }
  void installProgressPopup(const std::string&) override {}
  void removeProgressPopup() override {}
  void setProgressText(const std::string&) override {}
};

}  // namespace dl
