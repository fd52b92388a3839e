// The analysis's share of the user's preferences (QSettings, beside the window's
// place): the checks switched on, the user's own presets and the outdoor CO2
// level of the decay mode. The settings file local.ini is not involved.
#pragma once

#include <QSettings>
#include <vector>

#include "analysis/co2_decay.h"
#include "analysis/limit_set.h"

namespace dl {

struct AnalysisPreferences {
  LimitSet limits;
  std::vector<UserPreset> presets;
  double outdoorPpm = kDefaultOutdoorCo2Ppm;
};

// What is kept; texts that cannot be read are left out.
AnalysisPreferences loadAnalysisPreferences(const QSettings& settings);
void saveAnalysisPreferences(QSettings& settings, const AnalysisPreferences& preferences);

}  // namespace dl
