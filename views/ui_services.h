// The user-interface services that the link, the file commands and the views call.
// The main window, the command-line tool and the tests each supply their own.
// Plain C++: nothing here needs Qt.
#pragma once

#include <cstdint>
#include <string>

namespace dl {

class UiServices {
 public:
  virtual ~UiServices() = default;

  // Status line: sets its colour (0xRRGGBB), then its text.
  virtual void sendUserMessage(const std::string& text, uint32_t colour) = 0;
  // Port line beside the status line ("COM%d opened." or "Invalid port number!").
  virtual void setPortLine(const std::string& text) = 0;
  // Modal message popup.
  virtual void messagePopup(const std::string& title, const std::string& text) = 0;
  // Modal yes/no question; true for yes.
  virtual bool confirmPopup(const std::string& title, const std::string& text) = 0;

  // Progress popup (modal while shown).
  virtual void installProgressPopup(const std::string& text) = 0;
  virtual void removeProgressPopup() = 0;
  virtual void setProgressText(const std::string& text) = 0;
  // Records received out of those announced, during a download.
  virtual void setDownloadProgress(int received, int announced) { (void)received; (void)announced; }

  // Port menu: the availability mark and the check mark of port 1..16.
  virtual void setPortAvailable(int port, bool available) { (void)port; (void)available; }
  virtual void setPortChecked(int port, bool checked) { (void)port; (void)checked; }

  // ID box of the logger settings dialog.
  virtual void setLoggerIdBox(const std::string& id) { (void)id; }

  // View refreshes; the command-line tool has no views and ignores them.
  virtual void updatPannel() {}
  virtual void updatUnit() {}
  virtual void setFile_description() {}
  virtual void chartMinMax_Map_process() {}
  virtual void update_chart(bool rescale) { (void)rescale; }
  virtual void update_table(bool fill) { (void)fill; }
};

}  // namespace dl
