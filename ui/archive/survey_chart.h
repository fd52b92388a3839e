// The survey's chart: the share of each place's measured occupied time in each
// CO2 category, as one bar per place with categories I to IV stacked from left
// to right (the colours of the PDF), places from top to bottom in the order given.
#pragma once

#include <qcustomplot.h>

#include <QStringList>
#include <array>
#include <vector>

#include "analysis/indoor_categories.h"
#include "analysis/survey.h"

namespace dl {

class SurveyChart : public QCustomPlot {
  Q_OBJECT

 public:
  explicit SurveyChart(QWidget* parent = nullptr);

  // The bars of the places given, in that order; a place without a CO2
  // measurement has none and says so.
  void showPlaces(const std::vector<const PlaceSurvey*>& places);
  // Tall enough for every place's bar to be read.
  QSize sizeHint() const override;

  QCPBars* bars(IndoorCategory category) const { return bars_[static_cast<std::size_t>(category)]; }
  // The places' names as the axis shows them, top to bottom.
  QStringList placeLabels() const { return labels_; }

 private:
  std::array<QCPBars*, kIndoorCategoryCount> bars_{};
  QSharedPointer<QCPAxisTickerText> ticker_;
  QStringList labels_;
};

}  // namespace dl
