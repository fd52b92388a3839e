#include "app/shared/archive_survey.h"

#include <algorithm>

#include "analysis/record_range.h"

namespace dl {

namespace {

// A place's history over the period as one recording.
class PlaceRecordingSink final : public Archive::HistorySink {
 public:
  void begin(const LoggerDescription& description) override {
    builder_ = RecordingBuilder(description);
    builder_.reserve(description.announcedCount);
  }
  void record(LoggerClock clock, const ChannelReadings& readings) override { builder_.append(clock, readings); }
  Recording finish() { return builder_.finish(); }

 private:
  RecordingBuilder builder_;
};

// The period's clock values as the archive takes them: both ends included, within
// what the logger's clock counts.
LoggerClock firstClockOf(const SurveyOptions& options) {
  return static_cast<LoggerClock>(std::clamp<int64_t>(options.from, kHistoryFirstClock, kHistoryLastClock));
}
LoggerClock lastClockOf(const SurveyOptions& options) {
  return static_cast<LoggerClock>(std::clamp<int64_t>(options.to - 1, kHistoryFirstClock, kHistoryLastClock));
}

}  // namespace

std::vector<SurveyPlace> ArchivePlaceRecords::places() const {
  std::vector<SurveyPlace> out;
  out.reserve(names.size());
  for (std::size_t i = 0; i < names.size() && i < recordings.size(); ++i)
    out.push_back(SurveyPlace{names[i], {&recordings[i]}});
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
  read.recordings.reserve(read.names.size());
  const LoggerClock from = firstClockOf(options), to = lastClockOf(options);
  for (const std::string& name : read.names) {
    PlaceRecordingSink sink;
    std::string reason;
    if (!archive.streamPlace(name, static_cast<int32_t>(from), static_cast<int32_t>(to), sink, &reason)) {
      *why = reason;
      return std::nullopt;
    }
    read.recordings.push_back(sink.finish());
    if (read.recordings.back().empty()) {
      *why = "the archive holds no records of place " + name + " from " + isoTimeText(from) + " to " + isoTimeText(to);
      return std::nullopt;
    }
  }
  return read;
}

std::optional<SurveyResult> surveyArchivePlaces(Archive& archive, const std::vector<std::string>& places,
                                                const SurveyOptions& options, std::string* why) {
  const std::optional<ArchivePlaceRecords> read = readArchivePlaces(archive, places, options, why);
  if (!read) return std::nullopt;
  return runSurvey(read->places(), options);
}

}  // namespace dl
