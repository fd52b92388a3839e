// A chart drawn for paper with a painter: curves (or a band from the day's least to
// its most with a line through the means) against value axes of their own on
// either side, a time axis whose ticks suit the span, limits as dashed lines whose
// names stand stacked in a strip at the right end of the lines, the stretches beyond
// a limit shaded, error readings as small marks along the bottom of the plot, and a
// legend above. Curves of many records are thinned to what a line on paper can show.
#pragma once

#include <QPainter>
#include <QRectF>
#include <string>
#include <utility>
#include <vector>

#include "model/logger_clock.h"

namespace dl {

struct PaperAxis {
  std::string title;  // with its unit: "Temperature (°C)"
  uint32_t colour = 0;
  bool left = true;
  double lower = 0, upper = 1;  // what it must show; widened to whole ticks when drawn
};

struct PaperSeries {
  int axis = 0;
  uint32_t colour = 0;
  Qt::PenStyle line = Qt::SolidLine;
  std::vector<double> x, y;       // clock values; y NaN where there is no value
  std::vector<double> low, high;  // a band under the line, as long as x; empty for none
};

struct PaperLimit {
  int axis = 0;
  double value = 0;
  bool above = true;
  uint32_t colour = 0;
  std::string label;                              // "CO2 > 1000 ppm"
  std::vector<std::pair<double, double>> beyond;  // stretches of x beyond it
};

struct PaperLegendEntry {
  enum Kind { Line, Band, ErrorMark };
  Kind kind = Line;
  uint32_t colour = 0;
  Qt::PenStyle line = Qt::SolidLine;
  std::string text;
};

struct PaperChart {
  double xLower = 0, xUpper = 1;  // clock values
  DateOrder dateOrder = DateOrder::MonthDayYear;
  std::vector<PaperAxis> axes;
  std::vector<PaperSeries> series;
  std::vector<PaperLimit> limits;
  std::vector<double> errorX;  // where error readings are
  std::vector<PaperLegendEntry> legend;
};

// Where the parts go within an area (painter coordinates).
struct PaperChartLayout {
  QRectF legend, plot;              // plot: the frame, the label strip included
  QRectF data;                      // where curves go: the plot without the label strip
  std::vector<QRectF> limitLabels;  // in the order of the limits
};

PaperChartLayout paperChartLayout(const PaperChart& chart, const QRectF& area, const QPaintDevice* device);
void drawPaperChart(QPainter& painter, const QRectF& area, const PaperChart& chart);

}  // namespace dl
