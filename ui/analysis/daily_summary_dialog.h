// Analysis > Daily summary: the recording's days as a table (one row per day,
// per channel its minimum, mean, maximum, measurements and the time beyond each
// limit) above the daily chart, with buttons to export the figures as CSV and
// the chart as a picture. What it shows and how it exports is given to it.
#pragma once

#include <QDialog>

#include "analysis/statistics_table.h"
#include "ui/analysis/painted_view.h"

class QTableWidget;
class QPushButton;

namespace dl {

class DailySummaryDialog : public QDialog {
  Q_OBJECT

 public:
  explicit DailySummaryDialog(QWidget* parent = nullptr);

  // `table`: a row per day; its header names the columns.
  void show(const TextTable& table, AreaPaint chart);
  QTableWidget* table() const { return table_; }
  PaintedView* chart() const { return chart_; }
  QPushButton* csvButton() const { return csv_; }
  QPushButton* imageButton() const { return image_; }

 signals:
  void exportCsv();
  void exportImage();

 private:
  QTableWidget* table_;
  PaintedView* chart_;
  QPushButton* csv_;
  QPushButton* image_;
};

}  // namespace dl
