/*
 * Date texts become inclusive ranges of day numbers and back; going by day numbers leaves the
 * overlap test plain integer comparisons.
 */
#include "analysis/survey_period.h"

#include "analysis/record_range.h"

namespace dl {

namespace {

std::optional<uint32_t> dayOf(std::string_view date) {
  // Only a bare date may pass, since a time of midnight is appended before parsing.
  if (date.size() != 10) return std::nullopt;
  const std::optional<int32_t> clock = parseIsoTime(std::string(date) + "T00:00:00");
  if (!clock) return std::nullopt;
  return clockDay(*clock);
}

}  // namespace

std::optional<DayRange> parseDayRange(std::string_view text) {
  const std::size_t dots = text.find("..");
  const std::optional<uint32_t> first = dayOf(text.substr(0, dots));
  // Without dots, `dots` is npos, so the first substr took the whole text and that day serves as
  // both ends.
  const std::optional<uint32_t> last = dots == std::string_view::npos ? first : dayOf(text.substr(dots + 2));
  if (!first || !last || *last < *first) return std::nullopt;
  return DayRange{*first, *last};
}

std::string dayRangeText(const DayRange& r) {
  return r.first == r.last ? isoDateText(r.first) : isoDateText(r.first) + ".." + isoDateText(r.last);
}

std::string overlappingRanges(const std::vector<DayRange>& ranges) {
  // Ranges 3..5 and 5..8 overlap, as both ends are included.
  for (std::size_t a = 0; a < ranges.size(); ++a)
    for (std::size_t b = a + 1; b < ranges.size(); ++b)
      if (ranges[a].first <= ranges[b].last && ranges[b].first <= ranges[a].last)
        return dayRangeText(ranges[a]) + " and " + dayRangeText(ranges[b]);
  return {};
}

}  // namespace dl
