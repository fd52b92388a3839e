// The chart's zoom styles, in the order the View menu offers them, and what
// each lets the mouse, the wheel and the keys do. Plain C++, so that it is
// tested without a window.
#pragma once

#include <array>

namespace dl {

enum class ZoomStyle {
  Rectangle,  // a rectangle zoom
  AlongX,     // a rectangle zoom along x only
  AlongY,     // a rectangle zoom along y only
  Pan,        // a drag pans; the wheel zooms about the pointer
};

inline constexpr int kZoomStyleCount = 4;
inline constexpr std::array<ZoomStyle, kZoomStyleCount> kZoomStyles{ZoomStyle::Rectangle, ZoomStyle::AlongX,
                                                                    ZoomStyle::AlongY, ZoomStyle::Pan};

// The style's place among the zoom menu's four items.
constexpr int menuItemOf(ZoomStyle style) { return static_cast<int>(style); }

struct ZoomStyleRules {
  bool bandZooms = true;  // a drag draws a zoom band (else the drag pans)
  bool zoomsX = true;     // the band, the wheel and + and - change the x range
  bool zoomsY = true;     // ... and the y ranges
  bool operator==(const ZoomStyleRules&) const = default;
};

constexpr ZoomStyleRules zoomStyleRules(ZoomStyle style) {
  switch (style) {
    case ZoomStyle::AlongX: return {true, true, false};
    case ZoomStyle::AlongY: return {true, false, true};
    case ZoomStyle::Pan: return {false, true, true};
    default: return {};
  }
}

}  // namespace dl
