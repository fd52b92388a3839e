// Analysis > Limits: the checks switched on, one row each (a channel, above,
// below or a trailing mean above a value over a window, and the value), and the
// presets to take them from: the built-in ones and the user's own, which the user
// saves from the rows and deletes again.
#pragma once

#include <QDialog>
#include <vector>

#include "analysis/limit_set.h"

class QListWidget;
class QTableWidget;

namespace dl {

class LimitsDialog : public QDialog {
  Q_OBJECT

 public:
  // Row kinds.
  enum Kind { kAbove = 0, kBelow = 1, kMeanAbove = 2 };

  // `active` and the presets are shown with temperatures in the unit given.
  LimitsDialog(const LimitSet& active, std::vector<UserPreset> userPresets, bool celsius, QWidget* parent = nullptr);

  // The rows as they stand, in the dialog's unit.
  LimitSet limits() const;
  const std::vector<UserPreset>& userPresets() const { return userPresets_; }

  // What the buttons do, by preset index in the list.
  void usePreset(int index);  // the rows become the preset's
  void addPreset(int index);  // the preset's checks are added to the rows
  void addRow(int channel, Kind kind, double value, int windowMinutes = 60);
  void removeRow(int row);
  // Saves the rows as a preset of the user's, replacing one of that name.
  void saveAsPreset(const QString& name);
  // Deletes a preset of the user's (a built-in one it replaced comes back).
  void deletePreset(int index);

  QListWidget* presetList() const { return presets_; }
  QTableWidget* rowsView() const { return rows_; }

 private:
  void refreshPresets();
  // Each column as wide as its widest box (or its header).
  void fitColumns();
  void appendSet(const LimitSet& set);
  void askNameAndSave();

  bool celsius_;
  std::vector<UserPreset> userPresets_;
  std::vector<UserPreset> offered_;
  QListWidget* presets_ = nullptr;
  QTableWidget* rows_ = nullptr;
};

}  // namespace dl
