#pragma once
// The five colour schemes. The data part colours the entry screen and the
// boxes; the menu part colours the menu bar and the status line. Each colour
// has a value for colour displays and one for monochrome displays.

#include <array>
#include <cstdint>

#include "ui/menu_bar.h"
#include "ui/screen.h"
#include "ui/window.h"

namespace zrk {

inline constexpr int kSchemeCount = 5;

struct DualColour {
  ui::Attr colour;
  ui::Attr mono;
  constexpr ui::Attr on(bool colourDisplay) const { return colourDisplay ? colour : mono; }
};

struct DataScheme {
  DualColour labels;      // labels and screen background
  DualColour fields;      // value fields
  ui::FrameStyle entryFrame;
  bool entryFrameInLabelColour;  // else light grey on black (7)
  DualColour messageBox;
  DualColour questionBox;
  ui::FrameStyle infoFrame;
  DualColour infoWindow;
  DualColour infoText;
};

struct MenuScheme {
  ui::MenuAttributes attributes;
  DualColour status;
};

inline constexpr std::array<DataScheme, kSchemeCount> kDataSchemes = {{
    {{30, 15}, {47, 112}, ui::FrameStyle::Single, true, {52, 112}, {52, 112},
     ui::FrameStyle::DoubleVertical, {12, 112}, {12, 112}},
    {{14, 7}, {95, 112}, ui::FrameStyle::Single, true, {52, 112}, {52, 112},
     ui::FrameStyle::Double, {7, 7}, {112, 112}},
    {{48, 112}, {15, 112}, ui::FrameStyle::Single, false, {12, 112}, {12, 112},
     ui::FrameStyle::DoubleVertical, {12, 112}, {12, 112}},
    {{113, 112}, {30, 15}, ui::FrameStyle::Double, true, {7, 7}, {12, 112},
     ui::FrameStyle::Single, {7, 7}, {7, 7}},
    {{112, 112}, {7, 7}, ui::FrameStyle::Single, false, {7, 7}, {7, 7},
     ui::FrameStyle::Single, {7, 7}, {7, 7}},
}};

inline constexpr std::array<MenuScheme, kSchemeCount> kMenuSchemes = {{
    {{0x3E, 0x30, 0x4E, 0x4F, 0x31, 0x30, 0x3F, 0x1F, 0x13, 0x34, 0x3F}, {95, 112}},
    {{0x0E, 0x0F, 0x4E, 0x4F, 0x05, 0x2E, 0x2F, 0x1E, 0x1F, 0x24, 0x20}, {14, 7}},
    {{0x3E, 0x30, 0x1F, 0x13, 0x31, 0x07, 0x02, 0x1F, 0x13, 0x04, 0x01}, {113, 112}},
    {{0x30, 0x34, 0x1E, 0x15, 0x34, 0x5F, 0x5E, 0x1E, 0x1F, 0x53, 0x50}, {30, 15}},
    {{0x70, 0x0F, 0x0F, 0x0F, 0x07, 0x07, 0x70, 0x70, 0x0F, 0x07, 0x07}, {15, 112}},
}};

// Any scheme on a monochrome display uses these menu attributes.
inline constexpr ui::MenuAttributes kMonochromeMenu = {0x70, 0x0F, 0x07, 0x70, 0x07, 0x70,
                                                       0x07, 0x07, 0x70, 0x70, 0x70};

// Scheme numbers are 1..5; anything else is taken as 1.
constexpr const DataScheme& dataScheme(int number) {
  return kDataSchemes[static_cast<std::size_t>(number >= 1 && number <= kSchemeCount ? number - 1 : 0)];
}
constexpr const MenuScheme& menuScheme(int number) {
  return kMenuSchemes[static_cast<std::size_t>(number >= 1 && number <= kSchemeCount ? number - 1 : 0)];
}
constexpr const ui::MenuAttributes& menuAttributes(int number, bool colourDisplay) {
  return colourDisplay ? menuScheme(number).attributes : kMonochromeMenu;
}
constexpr ui::Attr statusColour(int number, bool colourDisplay) {
  return menuScheme(number).status.on(colourDisplay);
}

}  // namespace zrk
