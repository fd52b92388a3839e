// The menu items the window makes for the controllers that carry their commands
// out. The window places and owns every item, so that its menus read the same
// whoever acts on them; each controller is handed the items of its own job when it
// is made, and connects them.
#pragma once

class QAction;
class QMenu;

namespace dl {

// File > Add to chart (also in View > Compare recordings) and File > Report.
struct FileMenuItems {
  QAction* addToChart = nullptr;
  QAction* report = nullptr;
};

// Analysis > Daily summary and Daily pattern.
struct DailyViewItems {
  QAction* summary = nullptr;
  QAction* pattern = nullptr;
};

// The Analysis menu. The statistics panel's item stands in the View menu too, and
// is checked while the panel is shown.
struct AnalysisMenuItems {
  QMenu* menu = nullptr;
  QAction* limits = nullptr;
  QAction* decay = nullptr;  // checkable: the decay mode
  DailyViewItems daily;
  QAction* statisticsPanel = nullptr;
};

// The Archive menu.
struct ArchiveMenuItems {
  QMenu* menu = nullptr;
  QAction* browse = nullptr;
  QAction* survey = nullptr;
  QAction* store = nullptr;
  QAction* import = nullptr;
  QAction* check = nullptr;
  QAction* location = nullptr;
};

}  // namespace dl
