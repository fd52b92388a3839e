/*
 * Keeps the user's checks usable across units and recordings, and turns guidelines into text and
 * back. A set carries the unit of its temperature values; applicableTo first converts it to the
 * recording's unit through convertedTo, then drops the channels the model lacks. offeredPresets
 * merges the built-in presets with the user's own, while limitBands and limitSide work on plain
 * limits already in the shown unit.
 */
#include "analysis/limit_set.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "analysis/shown_values.h"

namespace dl {
namespace {

double converted(double value, bool fromCelsius, bool toCelsius) {
  if (fromCelsius == toCelsius) return value;
  // The rounding makes a change of unit lossy for finer values: 68.05 °F becomes 20.0 °C, which
  // goes back to 68.0 °F.
  const double v = toCelsius ? (value - 32.0) * 5.0 / 9.0 : value * 9.0 / 5.0 + 32.0;
  // Keep a tenth, as the table shows temperatures: 26 °C is 78.8 °F, not 78.80000001.
  return std::round(v * 10.0) / 10.0;
}

std::optional<double> numberIn(std::string_view text) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // The whole text must be one finite number: the end check refuses "87x", and isfinite refuses
  // the "inf" and "nan" that from_chars accepts.
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

// Order counts: the same limits listed in another order make an unequal set.
bool operator==(const LimitSet& a, const LimitSet& b) {
  const auto sameGuideline = [](const AveragingGuideline& x, const AveragingGuideline& y) {
    return x.channel == y.channel && x.windowSeconds == y.windowSeconds && x.value == y.value;
  };
  return a.celsius == b.celsius && a.limits == b.limits &&
         std::equal(a.guidelines.begin(), a.guidelines.end(), b.guidelines.begin(), b.guidelines.end(), sameGuideline);
}

LimitSet limitSetOf(const LimitPreset& preset, bool celsius) { return {preset.limits, preset.guidelines, celsius}; }

std::vector<UserPreset> offeredPresets(const std::vector<UserPreset>& user, bool celsius) {
  std::vector<UserPreset> offered;
  std::vector<bool> taken(user.size(), false);
  for (const LimitPreset& p : builtInLimitPresets(celsius)) {
    UserPreset entry{p.name, limitSetOf(p, celsius)};
    // The loop runs on after a match, so of several user presets with this name the last one wins,
    // and all are marked taken so that none is listed again below.
    for (std::size_t i = 0; i < user.size(); ++i) {
      if (!taken[i] && user[i].name == p.name) {
        // The user's set comes in as stored, so its unit may differ from the one asked for; its
        // own celsius flag tells which it is.
        entry.set = user[i].set;
        taken[i] = true;
      }
    }
    offered.push_back(std::move(entry));
  }
  for (std::size_t i = 0; i < user.size(); ++i)
    if (!taken[i]) offered.push_back(user[i]);
  return offered;
}

LimitSet convertedTo(const LimitSet& set, bool celsius) {
  LimitSet out = set;
  out.celsius = celsius;
  for (Limit& l : out.limits)
    if (isTemperatureChannel(l.channel)) l.value = converted(l.value, set.celsius, celsius);
  for (AveragingGuideline& g : out.guidelines)
    if (isTemperatureChannel(g.channel)) g.value = converted(g.value, set.celsius, celsius);
  return out;
}

LimitSet applicableTo(const LimitSet& set, const Recording& recording) {
  const LimitSet inUnit = convertedTo(set, recording.isCelsius());
  LimitSet out;
  out.celsius = inUnit.celsius;
  for (const Limit& l : inUnit.limits)
    if (channelAnalysable(recording.model(), l.channel)) out.limits.push_back(l);
  for (const AveragingGuideline& g : inUnit.guidelines)
    if (channelAnalysable(recording.model(), g.channel)) out.guidelines.push_back(g);
  return out;
}

std::string guidelineText(const AveragingGuideline& guideline) {
  const Limit asLimit{guideline.channel, LimitDirection::Above, guideline.value};
  const std::string limit = limitText(asLimit);  // "CO>87"
  // The limit is built as Above, so its text has a '>' to split at: "CO>87" is cut after "CO" and
  // the window goes in between, giving "CO/900>87".
  const std::size_t op = limit.find('>');
  return limit.substr(0, op) + "/" + std::to_string(guideline.windowSeconds) + limit.substr(op);
}

std::optional<AveragingGuideline> parseGuideline(std::string_view text) {
  const std::size_t slash = text.find('/');
  const std::size_t op = text.find('>');
  // A '>' ahead of the slash must be refused here, or the length op - slash - 1 below would wrap
  // around.
  if (slash == std::string_view::npos || op == std::string_view::npos || op < slash) return std::nullopt;
  const int channel = channelByShortName(text.data(), slash);
  const auto window = numberIn(text.substr(slash + 1, op - slash - 1));
  const auto value = numberIn(text.substr(op + 1));
  // The window must be a whole number of seconds from 1 to 604800 (seven days), so the cast to
  // int32_t below is exact.
  if (channel < 0 || !window || !value || *window < 1 || *window > 7 * 86400 || *window != std::floor(*window))
    return std::nullopt;
  return AveragingGuideline{channel, static_cast<int32_t>(*window), *value};
}

std::vector<std::pair<Limit, Limit>> limitBands(const std::vector<Limit>& limits) {
  std::vector<std::pair<Limit, Limit>> bands;
  for (int ch = 0; ch < kChannelCount; ++ch) {
    const Limit* below = nullptr;
    for (const Limit& l : limits) {
      // Below-limits of 30 and 35 with above-limits of 32, 60 and 70 give the band 35..60: 35 is
      // the highest below-limit, and 32 is passed over because it does not lie above 35.
      if (l.channel == ch && l.direction == LimitDirection::Below && (!below || l.value > below->value)) below = &l;
    }
    if (!below) continue;
    const Limit* above = nullptr;
    for (const Limit& l : limits) {
      if (l.channel == ch && l.direction == LimitDirection::Above && l.value > below->value &&
          (!above || l.value < above->value))
        above = &l;
    }
    if (above) bands.emplace_back(*below, *above);
  }
  return bands;
}

int limitSide(const std::vector<Limit>& limits, const Recording& recording, int channel, int record) {
  int side = 0;
  std::optional<double> value;
  bool read = false;
  for (const Limit& l : limits) {
    if (l.channel != channel) continue;
    // The value is looked up once, at the first limit on this channel, so a channel without limits
    // costs no lookup.
    if (!read) {
      value = shownValueAt(recording, channel, record);
      read = true;
    }
    if (!value) return 0;
    if (l.exceededBy(*value)) {
      if (l.direction == LimitDirection::Above) return 1;
      // No return here: a later above-limit may also be exceeded, and it takes precedence.
      side = -1;
    }
  }
  return side;
}

}  // namespace dl
