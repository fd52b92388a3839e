// Analysis > Daily pattern: a channel's day-by-hour heat map, the channel chosen
// in the dialog, with a button to export it. What it draws is given to it.
#pragma once

#include <QDialog>
#include <vector>

#include "ui/analysis/painted_view.h"

class QComboBox;
class QPushButton;

namespace dl {

class DailyPatternDialog : public QDialog {
  Q_OBJECT

 public:
  explicit DailyPatternDialog(QWidget* parent = nullptr);

  // The channels to choose from, by their names; keeps the one chosen when it is
  // among them.
  void setChannels(const std::vector<std::pair<int, QString>>& channels);
  int channel() const;  // -1 without any
  void setHeatMap(AreaPaint paint);
  QComboBox* chooser() const { return chooser_; }
  PaintedView* heatMap() const { return view_; }
  QPushButton* exportButton() const { return export_; }

 signals:
  void channelChosen(int channel);
  void exportHeatMap();

 private:
  QComboBox* chooser_;
  PaintedView* view_;
  QPushButton* export_;
};

}  // namespace dl
