/*
 * Reads the records of the named places out of the archive and runs the survey over them.
 * readArchivePlaces turns the period into clock values with both ends included, cuts each stay to
 * it and streams what is left into a recording of its own. Any failure ends the whole reading, so
 * a survey does not go ahead with a place missing. ArchivePlaceRecords owns the recordings, and
 * the survey gets pointers into them.
 */
#include "app/shared/archive_survey.h"

#include <algorithm>

#include "analysis/record_range.h"
#include "archive/recording_sink.h"

namespace dl {

namespace {

// The period's clock values as the archive takes them: both ends included, within
// what the logger's clock counts.
LoggerClock firstClockOf(const SurveyOptions& options) {
  // Clamped while still 64 bits wide, as a value outside the clock's range could change in the
  // cast.
  return static_cast<LoggerClock>(std::clamp<int64_t>(options.from, kHistoryFirstClock, kHistoryLastClock));
}
LoggerClock lastClockOf(const SurveyOptions& options) {
  // The options' end is excluded, so the last second read is the one before it: 172800 gives
  // 172799.
  return static_cast<LoggerClock>(std::clamp<int64_t>(options.to - 1, kHistoryFirstClock, kHistoryLastClock));
}

}  // namespace

// The result points into `recordings`, so it holds only while this object lives and that vector is
// not changed.
std::vector<SurveyPlace> ArchivePlaceRecords::places() const {
  std::vector<SurveyPlace> out;
  out.reserve(names.size());
  for (const std::string& name : names) out.push_back(SurveyPlace{name, {}});
  for (std::size_t i = 0; i < recordings.size() && i < placeOf.size(); ++i)
    if (placeOf[i] < out.size()) out[placeOf[i]].recordings.push_back(&recordings[i]);
  return out;
}

std::optional<ArchivePlaceRecords> readArchivePlaces(Archive& archive, const std::vector<std::string>& places,
                                                     const SurveyOptions& options, std::string* why) {
  if (places.empty()) {
    *why = "a survey needs at least one place";
    return std::nullopt;
  }
  if (options.to <= options.from) {
    *why = "the survey's period is empty";
    return std::nullopt;
  }
  ArchivePlaceRecords read;
  // A place named twice is surveyed once.
  for (const std::string& p : places)
    if (std::find(read.names.begin(), read.names.end(), p) == read.names.end()) read.names.push_back(p);
  const LoggerClock from = firstClockOf(options), to = lastClockOf(options);
  for (std::size_t place = 0; place < read.names.size(); ++place) {
    const std::string& name = read.names[place];
    std::optional<std::vector<PlaceStay>> stays = archive.placeStays(name, why);
    if (!stays) return std::nullopt;
    // In time order, so that where stays meet the later logger's records count.
    std::stable_sort(stays->begin(), stays->end(),
                     [](const PlaceStay& a, const PlaceStay& b) { return a.from < b.from; });
    const std::size_t before = read.recordings.size();
    for (const PlaceStay& stay : *stays) {
      // The part of the stay inside the period: a stay of 100 to 500 in a period of 300 to 900
      // gives 300 to 500. With no common second a is past b and the stay is skipped.
      const LoggerClock a = std::max(stay.from, from), b = std::min(stay.to, to);
      if (a > b) continue;
      RecordingSink sink;
      if (!archive.streamHistory(stay.id, stay.model, a, b, sink, why)) return std::nullopt;
      Recording recording = sink.finish();
      if (recording.empty()) continue;
      read.recordings.push_back(std::move(recording));
      // Added together with the recording, to keep the two vectors in step for places().
      read.placeOf.push_back(place);
    }
    // No recording was added for this place, whether it had no stays, none in the period or just
    // empty ones.
    if (read.recordings.size() == before) {
      *why = "the archive holds no records of place " + name + " from " + isoTimeText(from) + " to " + isoTimeText(to);
      return std::nullopt;
    }
  }
  return read;
}

std::optional<SurveyResult> surveyArchivePlaces(Archive& archive, const std::vector<std::string>& places,
                                                const SurveyOptions& options, std::string* why) {
  // Kept in a local so that the recordings outlive the pointers runSurvey is given.
  const std::optional<ArchivePlaceRecords> read = readArchivePlaces(archive, places, options, why);
  if (!read) return std::nullopt;
  return runSurvey(read->places(), options);
}

}  // namespace dl
