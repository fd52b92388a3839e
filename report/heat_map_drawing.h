// A channel's day-by-hour heat map drawn with a painter: a row per day labelled
// with its date, a column per hour labelled with the hour it begins at, each cell
// filled with the colour of its mean, the cells without one grey (error readings
// only) or hatched (no record), and beside the grid a legend of the colour scale
// and of the two kinds of empty cell.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include "analysis/colour_scale.h"
#include "analysis/day_hour_grid.h"
#include "model/logger_clock.h"

namespace dl {

struct HeatMapTexts {
  QString title;  // above the grid
  QString unit;   // above the legend: "ppm", "°C"
  DateOrder dateOrder = DateOrder::MonthDayYear;
};

// Where the parts of a heat map go within an area.
struct HeatMapLayout {
  QRectF titleArea, grid, legend;
  double cellWidth = 0, cellHeight = 0;

  QRectF cellRect(int row, int column) const {
    return {grid.left() + column * cellWidth, grid.top() + row * cellHeight, cellWidth, cellHeight};
  }
};

// A size, in the units of a 96 dpi device, that gives every cell, label and band
// of the legend room.
QSizeF heatMapSize(const DayHourGrid& grid, const ColourScale& scale);
HeatMapLayout heatMapLayout(const DayHourGrid& grid, const QRectF& area);

void drawHeatMap(QPainter& painter, const QRectF& area, const DayHourGrid& grid, const ColourScale& scale,
                 const HeatMapTexts& texts);

}  // namespace dl
