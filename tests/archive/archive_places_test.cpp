// Places: where each logger stood from a time on, and a place's history across the
// loggers that stood there; bad input is refused and changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/place_name.h"
#include "tests/archive/archive_engines.h"

namespace dl::test {
namespace {

// Sets up two loggers whose records overlap in time, gives them places, and checks which readings
// come back for a place. Every record's CO2 value encodes its logger and minute, so a list of CO2
// values shows exactly whose records were streamed and in what order. The fixture stores the
// downloads first and sets places afterwards, because a place is refused for a logger the archive
// does not hold. Co2Sink collects what streamPlace hands over, and span builds the list to compare
// it with.
constexpr int32_t kStart = 770000000;  // 2024-05-26 00:53:20

// `count` records a minute apart from minute `first`, CO2 telling which logger and
// minute each is.
Recording minutes(const std::string& id, int32_t model, int first, int count, int32_t co2Base) {
  LoggerDescription d = describe(model, 'C', 60);
  d.id = id;
  RecordingBuilder b(d);
  // i is the minute since kStart, not an index into this recording, so two loggers' records of the
  // same minute carry the same clock: minute 30 is 1030 from A and 5030 from B.
  for (int i = first; i < first + count; ++i) {
    ChannelReadings r{};
    r[AirTemp] = 700;
    r[CarbonDioxide] = co2Base + i;
    b.append(kStart + 60 * i, r);
  }
  return b.finish();
}

int32_t minute(int i) { return kStart + 60 * i; }

// The CO2 readings a sink was handed, in order, and its description.
class Co2Sink final : public Archive::HistorySink {
 public:
  void begin(const LoggerDescription& d) override { description = d; }
  // Readings are appended and never cleared, so a sink used for two calls holds the records of
  // both. Some tests rely on this to show that a refused call delivered none.
  void record(LoggerClock, const ChannelReadings& r) override { co2.push_back(r[CarbonDioxide]); }
  LoggerDescription description;
  std::vector<int32_t> co2;
};

// Both ends are included, unlike the first and count of minutes(): span(1000, 25, 29) is 1025 to
// 1029, five values.
std::vector<int32_t> span(int32_t base, int from, int to) {
  std::vector<int32_t> v;
  for (int i = from; i <= to; ++i) v.push_back(base + i);
  return v;
}

class ArchivePlaces : public ArchiveOnEngine {
 protected:
  void SetUp() override {
    // The base fixture comes first, since the lines below already use archive_.
    ArchiveOnEngine::SetUp();
    std::string why;
    // A stands in the office for minutes 0-29, then in the classroom; B takes its
    // place in the office at minute 30.
    ASSERT_TRUE(archive_->store(minutes("A", 97, 0, 60, 1000), DownloadFacts{}, &why)) << why;
    // B's records cover minutes 20-59 and A's 0-59, so both have records around minute 30. Only
    // the places decide whose readings belong to the office.
    ASSERT_TRUE(archive_->store(minutes("B", 97, 20, 40, 5000), DownloadFacts{}, &why)) << why;
    ASSERT_TRUE(archive_->setPlace("A", 97, minute(0), "Office 3", &why)) << why;
    // A place has no end time of its own: A's stay in the office ends at minute 30 because its
    // next place begins there.
    ASSERT_TRUE(archive_->setPlace("A", 97, minute(30), "Classroom", &why)) << why;
    ASSERT_TRUE(archive_->setPlace("B", 97, minute(30), "Office 3", &why)) << why;
  }
};

TEST_P(ArchivePlaces, APlacesHistorySpansTheLoggersThatStoodThere) {
  std::string why;
  Co2Sink office;
  ASSERT_TRUE(archive_->streamPlace("Office 3", kHistoryFirstClock, kHistoryLastClock, office, &why)) << why;
  std::vector<int32_t> expected = span(1000, 0, 29);
  // B's readings 5020 to 5029 must not appear, as B had no place before minute 30.
  const std::vector<int32_t> fromB = span(5000, 30, 59);
  expected.insert(expected.end(), fromB.begin(), fromB.end());
  EXPECT_EQ(office.co2, expected);
  EXPECT_EQ(office.description.id, "B");  // the latest logger there describes it
  // The count is that of the whole stretch, 30 records from A and 30 from B, and the start is A's
  // first record although the description names B.
  EXPECT_EQ(office.description.announcedCount, 60);
  EXPECT_EQ(office.description.startClock, minute(0));

  Co2Sink narrowed;
  ASSERT_TRUE(archive_->streamPlace("Office 3", minute(25), minute(34), narrowed, &why)) << why;
  // The window includes both its ends: minutes 25-29 from A and 30-34 from B, ten readings.
  expected = span(1000, 25, 29);
  const std::vector<int32_t> early = span(5000, 30, 34);
  expected.insert(expected.end(), early.begin(), early.end());
  EXPECT_EQ(narrowed.co2, expected);

  Co2Sink classroom;
  ASSERT_TRUE(archive_->streamPlace("Classroom", kHistoryFirstClock, kHistoryLastClock, classroom, &why)) << why;
  EXPECT_EQ(classroom.co2, span(1000, 30, 59));

  const auto places = archive_->places(&why);
  ASSERT_TRUE(places) << why;
  ASSERT_EQ(places->size(), 3u);
  EXPECT_EQ((*places)[0].id, "A");
  EXPECT_EQ((*places)[0].name, "Office 3");
  EXPECT_EQ((*places)[1].fromClock, minute(30));
  EXPECT_EQ((*places)[1].name, "Classroom");
  EXPECT_EQ((*places)[2].id, "B");
}

TEST_P(ArchivePlaces, APlaceSetAgainAtTheSameTimeIsRenamed) {
  std::string why;
  // Logger, model and time are those of a place set in SetUp, so this changes that entry's name.
  // No other logger stood in Classroom, so the old name is gone from the archive.
  ASSERT_TRUE(archive_->setPlace("A", 97, minute(30), "Lab", &why)) << why;
  Co2Sink lab;
  ASSERT_TRUE(archive_->streamPlace("Lab", kHistoryFirstClock, kHistoryLastClock, lab, &why)) << why;
  EXPECT_EQ(lab.co2, span(1000, 30, 59));
  Co2Sink classroom;
  EXPECT_FALSE(archive_->streamPlace("Classroom", kHistoryFirstClock, kHistoryLastClock, classroom, &why));
  EXPECT_EQ(why, "the archive holds no place Classroom");
}

TEST_P(ArchivePlaces, BadInputIsRefusedAndChangesNothing) {
  std::string why;
  const auto before = archive_->places(&why);
  ASSERT_TRUE(before) << why;
  // The \xc2\x85 row is a control character that takes two bytes in UTF-8, so looking at single
  // bytes below 0x20 would miss it. The \xe9 row is a lead byte with nothing after it, which is
  // not valid UTF-8.
  const struct {
    std::string id, name, reason;
  } refused[] = {
      {"A", std::string(65, 'x'), "a place name has at most 64 characters (this one has 65)"},
      {"A", "Office\t3", "a place name may not hold control characters"},
      {"A", "Office\x7f", "a place name may not hold control characters"},
      {"A", "Office \xc2\x85", "a place name may not hold control characters"},
      {"A", "Caf\xe9", "a place name must be UTF-8 text"},
      {"A", "", "a place needs a name"},
      {"NOBODY", "Office 3", "the archive holds no logger NOBODY of model 97"},
  };
  for (const auto& r : refused) {
    std::string reason;
    // No place begins at minute 40, so a name let through by mistake would add an entry instead of
    // renaming one, and the size compared below would show it.
    EXPECT_FALSE(archive_->setPlace(r.id, 97, minute(40), r.name, &reason)) << r.name;
    EXPECT_EQ(reason, r.reason);
  }
  const auto after = archive_->places(&why);
  ASSERT_TRUE(after) << why;
  ASSERT_EQ(after->size(), before->size());

  // 64 characters of two bytes each are a name.
  std::string longest;
  // These are 128 bytes but 64 characters: the limit counts characters.
  for (int i = 0; i < 64; ++i) longest += "\xc3\xa9";
  EXPECT_EQ(placeNameProblem(longest), std::nullopt);

  Co2Sink sink;
  EXPECT_FALSE(archive_->streamPlace("Attic", kHistoryFirstClock, kHistoryLastClock, sink, &why));
  EXPECT_EQ(why, "the archive holds no place Attic");
  // The place exists, but the last record is at minute 59, so the reason differs from that for an
  // unknown place and names the time range.
  EXPECT_FALSE(archive_->streamPlace("Office 3", minute(100), minute(200), sink, &why));
  EXPECT_EQ(why, "the archive holds no records of place Office 3 between 2024-05-26 02:33:20 and 2024-05-26 04:13:20");
  EXPECT_TRUE(sink.co2.empty());
}

TEST_P(ArchivePlaces, LoggersOfTwoModelsInOneStretchAreRefused) {
  std::string why;
  // C has records at minutes 0-9 only and A stands in the classroom from minute 30, so the whole
  // range takes in both models, while a range from minute 30 finds only A's records.
  ASSERT_TRUE(archive_->store(minutes("C", 98, 0, 10, 9000), DownloadFacts{}, &why)) << why;
  ASSERT_TRUE(archive_->setPlace("C", 98, minute(0), "Classroom", &why)) << why;
  Co2Sink sink;
  EXPECT_FALSE(archive_->streamPlace("Classroom", kHistoryFirstClock, kHistoryLastClock, sink, &why));
  EXPECT_EQ(why,
            "loggers of models 97 and 98 stood in place Classroom then, and one recording holds one model's "
            "channels: narrow the time range");
  // Apart in time, each is one model's.
  ASSERT_TRUE(archive_->streamPlace("Classroom", minute(30), kHistoryLastClock, sink, &why)) << why;
  // The same sink was passed to the refused call, so this exact match also shows that no record
  // was delivered before the refusal.
  EXPECT_EQ(sink.co2, span(1000, 30, 59));
}

TEST_P(ArchivePlaces, ALoggerWhoseDownloadsAreAllDeletedTakesItsPlacesAlong) {
  std::string why;
  const auto downloads = archive_->downloads(nullptr, &why);
  ASSERT_TRUE(downloads) << why;
  // Downloads are listed in the order they were stored, so index 1 is B's. It is B's only
  // download, and deleting it removes the logger and its place.
  ASSERT_TRUE(archive_->deleteDownload(downloads->at(1).number, &why)) << why;  // B's
  Co2Sink office;
  ASSERT_TRUE(archive_->streamPlace("Office 3", kHistoryFirstClock, kHistoryLastClock, office, &why)) << why;
  // A's stay still ends at minute 29; B's absence does not stretch it.
  EXPECT_EQ(office.co2, span(1000, 0, 29));
  EXPECT_EQ(archive_->places(&why)->size(), 2u);
}

// Runs each TEST_P above once per engine, so both must give the same results and the same wording
// of reasons.
INSTANTIATE_TEST_SUITE_P(Engines, ArchivePlaces, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName);

}  // namespace
}  // namespace dl::test
