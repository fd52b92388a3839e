// The heat map's colour scale: bands that change where values go beyond the
// limits in force, the colours within a band, and the legend's stops.
#include "analysis/colour_scale.h"

#include <gtest/gtest.h>

namespace dl {
namespace {

constexpr Limit kCo2Above800{CarbonDioxide, LimitDirection::Above, 800};
constexpr Limit kCo2Above1000{CarbonDioxide, LimitDirection::Above, 1000};
constexpr Limit kCo2Above1400{CarbonDioxide, LimitDirection::Above, 1400};

bool reddish(Rgb c) { return c.r > 0x90 && c.g < 0x70 && c.b < 0x70; }
bool greenish(Rgb c) { return c.g > c.r && c.g > c.b; }
bool bluish(Rgb c) { return c.b > c.r && c.b > c.g; }

TEST(ColourScale, Co2ClassesChangeColourStrictlyBeyondEachLimit) {
  const ColourScale s = heatMapScale(CarbonDioxide, 450, 1650, {kCo2Above1000, kCo2Above800, kCo2Above1400});
  ASSERT_EQ(s.bands.size(), 4u);
  EXPECT_TRUE(s.followsLimits);
  const struct {
    double value;
    std::size_t band;
  } cases[] = {{450, 0}, {800, 0}, {800.5, 1}, {1000, 1}, {1001, 2}, {1400, 2}, {1400.1, 3}, {5000, 3}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(s.bandOf(c.value), c.band) << c.value;
  // Within the limits green, above the highest red; a colour jump at each limit.
  EXPECT_TRUE(greenish(s.colourAt(600)));
  EXPECT_TRUE(reddish(s.colourAt(1500)));
  EXPECT_NE(s.colourAt(1400), s.colourAt(1400.1));
  EXPECT_NE(s.colourAt(800), s.colourAt(800.1));
  // Deeper within a band as the values rise.
  EXPECT_EQ(s.colourAt(1650), s.bands[3].toColour);
  EXPECT_EQ(s.colourAt(9999), s.bands[3].toColour);
  EXPECT_EQ(s.colourAt(450), s.bands[0].fromColour);

  std::vector<std::string> texts;
  for (const LegendStop& stop : s.legendStops()) texts.push_back(stop.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"450", "800", "1000", "1400", "1650"}));

  // Values that stay under the top limit: the band above it is still named, once;
  // values above the lowest limit: the band under it too.
  const ColourScale low = heatMapScale(CarbonDioxide, 500, 900, {kCo2Above800, kCo2Above1000, kCo2Above1400});
  texts.clear();
  for (const LegendStop& stop : low.legendStops()) texts.push_back(stop.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"500", "800", "1000", "1400", ""}));
  const ColourScale high = heatMapScale(CarbonDioxide, 900, 1300, {kCo2Above800, kCo2Above1000, kCo2Above1400});
  texts.clear();
  for (const LegendStop& stop : high.legendStops()) texts.push_back(stop.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"", "800", "1000", "1400", ""}));
  // One limit: what lies above it is red at once.
  const ColourScale one = heatMapScale(CarbonDioxide, 500, 1500, {kCo2Above1000});
  ASSERT_EQ(one.bands.size(), 2u);
  EXPECT_TRUE(reddish(one.colourAt(1400)));
  EXPECT_TRUE(greenish(one.colourAt(900)));
}

TEST(ColourScale, TemperatureBandEdges) {
  const std::vector<Limit> band = {{AirTemp, LimitDirection::Below, 20}, {AirTemp, LimitDirection::Above, 26}};
  const ColourScale s = heatMapScale(AirTemp, 17.5, 29.0, band);
  ASSERT_EQ(s.bands.size(), 3u);
  // 20.0 is not below 20, 26.0 not above 26: both within.
  const struct {
    double value;
    std::size_t band;
  } cases[] = {{17.5, 0}, {19.9, 0}, {20.0, 1}, {23, 1}, {26.0, 1}, {26.1, 2}};
  for (const auto& c : cases) EXPECT_EQ(s.bandOf(c.value), c.band) << c.value;
  EXPECT_TRUE(bluish(s.colourAt(18)));
  EXPECT_TRUE(greenish(s.colourAt(23)));
  EXPECT_TRUE(reddish(s.colourAt(28.5)));
  // Colder is deeper blue.
  EXPECT_EQ(s.colourAt(17.5), s.bands[0].fromColour);
  EXPECT_LT(s.colourAt(17.5).b + s.colourAt(17.5).g, s.colourAt(19.9).b + s.colourAt(19.9).g);
  std::vector<std::string> texts;
  for (const LegendStop& stop : s.legendStops()) texts.push_back(stop.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"17.5", "20", "26", "29.0"}));
  // The same limit twice makes one edge.
  EXPECT_EQ(heatMapScale(AirTemp, 17.5, 29.0, {band[0], band[0], band[1]}).bands.size(), 3u);
}

TEST(ColourScale, OneSequenceWithoutLimitsThatShapeIt) {
  // Humidity ignores its limits; CO2 ignores the limits of other channels.
  const ColourScale rh = heatMapScale(Humidity, 30, 70, {{Humidity, LimitDirection::Above, 60}});
  const ColourScale co2 = heatMapScale(CarbonDioxide, 400, 1200, {{AirTemp, LimitDirection::Above, 26}});
  for (const ColourScale* s : {&rh, &co2}) {
    EXPECT_FALSE(s->followsLimits);
    EXPECT_EQ(s->bands.size(), 4u);
    EXPECT_EQ(s->colourAt(s->bands.front().from), (Rgb{0x44, 0x01, 0x54}));
    EXPECT_EQ(s->colourAt(s->bands.back().to), (Rgb{0xfd, 0xe7, 0x25}));
    // Continuous: no jump between the bands.
    const double edge = s->bands[1].from;
    EXPECT_EQ(s->colourAt(edge), s->bands[0].toColour);
    EXPECT_EQ(s->bands[1].fromColour, s->bands[0].toColour);
  }
  std::vector<std::string> texts;
  for (const LegendStop& stop : rh.legendStops()) texts.push_back(stop.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"30.0", "40.0", "50.0", "60.0", "70.0"}));
  // A grid of one value: every cell one colour.
  const ColourScale flat = heatMapScale(Humidity, 45, 45, {});
  EXPECT_EQ(flat.colourAt(45), flat.colourAt(45));
  EXPECT_EQ(flat.colourAt(44), flat.colourAt(46));
}

}  // namespace
}  // namespace dl
