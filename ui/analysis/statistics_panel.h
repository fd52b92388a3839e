// The statistics panel: over the whole recording or the chart's visible range, the
// statistics of each channel, the limits and the guidelines switched on, and in
// the decay mode the outdoor level, the decays found and the fitted ventilation
// rate. It shows what it is given; its choices leave it as signals.
#pragma once

#include <QWidget>

#include "analysis/statistics_table.h"

class QBoxLayout;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QTableWidget;

namespace dl {

class StatisticsPanel : public QWidget {
  Q_OBJECT

 public:
  enum class Span { Whole = 0, Visible = 1 };

  explicit StatisticsPanel(QWidget* parent = nullptr);

  Span span() const;
  void setSpan(Span span);

  // The records covered, in words.
  void showRangeText(const QString& text);
  // The tables; one without rows is hidden with its title.
  void showTables(const TextTable& statistics, const TextTable& limits, const TextTable& guidelines);
  // Wide (below the chart): a row per channel, the other parts beside the
  // statistics. Narrow (beside it): a column per channel, the parts one under
  // the other.
  void setWide(bool wide);
  bool wide() const { return wide_; }

  // The decay part, shown in the decay mode only.
  void showDecayPart(bool shown);
  double outdoorPpm() const;
  void setOutdoorPpm(double ppm);
  // The decays found, for the user to pick from (a first item asks to pick one).
  void setFoundDecays(const QStringList& texts);
  void setDecayResult(const QString& text);

  // Parts, for the tests.
  QComboBox* spanBox() const { return span_; }
  QLabel* rangeLabel() const { return range_; }
  QTableWidget* statisticsView() const { return statistics_; }
  QTableWidget* limitsView() const { return limits_; }
  QTableWidget* guidelinesView() const { return guidelines_; }
  QComboBox* foundDecaysBox() const { return decays_; }
  QDoubleSpinBox* outdoorBox() const { return outdoor_; }
  QLabel* decayResultLabel() const { return decayResult_; }
  QGroupBox* decayPart() const { return decayPart_; }

 signals:
  void spanChanged(dl::StatisticsPanel::Span span);
  void outdoorChanged(double ppm);
  // A decay of the list was chosen (its index in the texts given).
  void foundDecayChosen(int index);

 private:
  void fillStatistics();

  bool wide_ = false;
  TextTable statisticsTexts_;
  QBoxLayout* columns_ = nullptr;
  QComboBox* span_ = nullptr;
  QLabel* range_ = nullptr;
  QTableWidget* statistics_ = nullptr;
  QLabel* limitsTitle_ = nullptr;
  QTableWidget* limits_ = nullptr;
  QLabel* guidelinesTitle_ = nullptr;
  QTableWidget* guidelines_ = nullptr;
  QGroupBox* decayPart_ = nullptr;
  QDoubleSpinBox* outdoor_ = nullptr;
  QComboBox* decays_ = nullptr;
  QLabel* decayResult_ = nullptr;
};

}  // namespace dl
