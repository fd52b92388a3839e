// The chart's legend: a strip above the plot's area, outside it, so that it never
// covers a curve and stays where it is while the chart is zoomed or panned. Each
// entry shows a curve's colour, its name and its unit.
#pragma once

#include <qcustomplot.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dl {

struct LegendEntry {
  uint32_t colour = 0;                // 0xRRGGBB, the curve's
  std::string name;                   // such as "Air Temp."
  std::string unit;                   // such as "°C"; empty for none
  Qt::PenStyle line = Qt::SolidLine;  // the curve's line: solid, or an overlay's dashes;
                                      // NoPen for markers, shown as a dot
};

// One entry of the strip: a short line in the curve's colour, then "name (unit)".
class ChartLegendItem : public QCPAbstractLegendItem {
 public:
  ChartLegendItem(QCPLegend* legend, const LegendEntry& entry);

  QColor colour() const { return colour_; }
  Qt::PenStyle line() const { return line_; }
  const QString& text() const { return text_; }
  QSize minimumOuterSizeHint() const override;

 protected:
  void draw(QCPPainter* painter) override;

 private:
  QColor colour_;
  Qt::PenStyle line_;
  QString text_;
};

// Puts the strip above the plot's area with the entries in the order given, or
// refreshes the one already there; no entries take the strip away. Entries wrap
// onto further rows where the plot is too narrow for them in one.
void showLegend(QCustomPlot& plot, const std::vector<LegendEntry>& entries);

// The strip showLegend put up; null when there is none.
QCPLegend* chartLegend(const QCustomPlot& plot);

}  // namespace dl
