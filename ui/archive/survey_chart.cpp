/*
 * Draws one horizontal bar per place, stacked from one QCPBars per CO2 category. The constructor
 * lays out the title, axes, bars and legend once; showPlaces then replaces the row labels, notes
 * and bar data on each call. A place's index in the vector is its key on the y axis, which ties
 * its label, bar and note to the same row.
 */
#include "ui/archive/survey_chart.h"

#include "analysis/survey_summary.h"

namespace dl {

namespace {

constexpr int kBarPixels = 22;     // a place's row on the chart
constexpr int kFramePixels = 110;  // the title, the axis and the legend

}  // namespace

SurveyChart::SurveyChart(QWidget* parent) : QCustomPlot(parent) {
  setObjectName(QStringLiteral("surveyChart"));
  // The new row pushes the axis rect down to row 1, leaving row 0 for the title and row 2 for the
  // legend.
  plotLayout()->insertRow(0);
  plotLayout()->addElement(0, 0,
                           new QCPTextElement(this, tr("Share of the measured occupied time in each CO2 category")));
  // Places down the left, shares along the bottom; the first place at the top.
  ticker_.reset(new QCPAxisTickerText);
  yAxis->setTicker(ticker_);
  yAxis->setRangeReversed(true);
  yAxis->setTickLength(0, 0);
  yAxis->grid()->setVisible(false);
  xAxis->setRange(0, 100);
  xAxis->setLabel(tr("% of the measured occupied time"));
  for (int k = 0; k < kIndoorCategoryCount; ++k) {
    auto* b = new QCPBars(yAxis, xAxis);
    const Rgb c = kIndoorCategoryColour[static_cast<std::size_t>(k)];
    b->setBrush(QColor(c.r, c.g, c.b));
    b->setPen(Qt::NoPen);
    b->setWidth(0.7);
    b->setName(tr("Category %1").arg(QString::fromLatin1(kIndoorCategoryName[k])));
    // Each category after the first starts where the one before it ends, so the bars must be
    // created in category order.
    if (k > 0) b->moveAbove(bars_[static_cast<std::size_t>(k - 1)]);
    bars_[static_cast<std::size_t>(k)] = b;
  }
  legend->setVisible(true);
  legend->setFillOrder(QCPLegend::foColumnsFirst);
  // The legend in a row of its own under the bars, I to IV from left to right.
  plotLayout()->addElement(2, 0, legend);
  legend->setBorderPen(Qt::NoPen);
  legend->setMargins(QMargins(0, 0, 0, 4));
  plotLayout()->setRowStretchFactor(2, 0.001);
  showPlaces({});
}

void SurveyChart::showPlaces(const std::vector<const PlaceSurvey*>& places) {
  clearItems();
  ticker_->clear();
  labels_.clear();
  std::array<QVector<double>, kIndoorCategoryCount> shares;
  QVector<double> keys;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const PlaceSurvey& p = *places[i];
    const double key = static_cast<double>(i);
    labels_ << QString::fromStdString(p.name);
    ticker_->addTick(key, labels_.back());
    if (p.co2.measured <= 0) {
      auto* note = new QCPItemText(this);
      note->position->setAxes(xAxis, yAxis);
      note->position->setCoords(1, key);
      note->setPositionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      note->setText(tr("no CO2 measured"));
      continue;
    }
    // Only measured places get a key, so with the second of three places unmeasured the keys are 0
    // and 2 and row 1 holds just its note.
    keys << key;
    for (int k = 0; k < kIndoorCategoryCount; ++k)
      shares[static_cast<std::size_t>(k)] << 100 * p.co2.share(static_cast<IndoorCategory>(k)).value_or(0);
  }
  for (int k = 0; k < kIndoorCategoryCount; ++k)
    bars_[static_cast<std::size_t>(k)]->setData(keys, shares[static_cast<std::size_t>(k)], true);
  // Three places give -0.6 to 2.6, and no places give -0.6 to 0.6, so the range keeps some height
  // even when empty.
  yAxis->setRange(-0.6, std::max<double>(1, static_cast<double>(places.size())) - 0.4);
  updateGeometry();
  replot();
}

QSize SurveyChart::sizeHint() const {
  const int rows = std::max(1, static_cast<int>(labels_.size()));
  return QSize(640, kFramePixels + rows * kBarPixels);
}

}  // namespace dl
