// A heat map as a file of its own: a PNG picture, an SVG drawing or a one-page
// PDF, chosen by the file's extension.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/day_hour_grid.h"
#include "analysis/limits.h"
#include "analysis/record_range.h"
#include "model/logger_clock.h"
#include "model/recording.h"
#include "report/heat_map_drawing.h"

namespace dl {

enum class PictureFormat { Png, Svg, Pdf };

// By the extension, whatever its case; nothing for another.
std::optional<PictureFormat> pictureFormatOf(const std::string& path);

struct HeatMapRequest {
  int channel = 0;
  RecordRange range;
  std::vector<Limit> limits;  // those of the channel shape the colour scale
  DateOrder dateOrder = DateOrder::MonthDayYear;
};

// The title, unit and date order a recording's heat map is drawn with.
HeatMapTexts heatMapTexts(const Recording& recording, const DayHourGrid& grid, DateOrder dateOrder);

// Draws the heat map and writes it, replacing a file that is there only once the
// new one is whole; a folder or a device in the way is refused. False, with the
// reason in *why, when it could not be written.
bool writeHeatMapFile(const std::string& path, const Recording& recording, const HeatMapRequest& request,
                      std::string* why);

}  // namespace dl
