/*
 * Shows a fixed text in a window coloured by the data scheme in use and waits until it is closed.
 * AboutBox hands the layout to the dialog kit and adds one zone over the inside of the window; a
 * click there reaches ClickInside, which treats it like the OK button.
 */
#include "shell/about_box.h"

#include <array>

#include "app/colour_scheme.h"
#include "app/dialog_kit.h"
#include "app/program.h"
#include "base/cp437.h"

namespace zrk {
namespace {

constexpr ui::Rect kWindow{15, 3, 65, 20};
constexpr int kTextColumn = 21;

constexpr std::array<dialog::Text, 10> kLines = {{
    {kTextColumn, 5, "     ZielbogenRangKontor Version I"},
    {kTextColumn, 6, "      Release 2.01 vom Dezember 2026"},
    {kTextColumn, 8, "Ergebnisse für Volksläufe und Skilanglauf:"_cp},
    {kTextColumn, 9, "Meldungen, Zieleinlauf, Plätze, Alters-"_cp},
    {kTextColumn, 10, "klassen, Mannschaften, Serien, Listen,"},
    {kTextColumn, 11, "Urkunden und Exporte."},
    {kTextColumn, 13, "Geschrieben in C++20 für Linux."_cp},
    {kTextColumn, 14, "Bildschirm, Tastatur und Maus: ncurses"},
    {kTextColumn, 15, "Drucken: CUPS"},
    {kTextColumn, 16, "Betriebssystem: Linux"},
}};
// Used twice: as the button row of the layout and by ClickInside, which presses this same entry.
constexpr std::array<dialog::Button, 1> kOk = {{{kTextColumn, 18, button::kOk, dialog::Role::Ok, 0}}};
constexpr ui::Attr kOkColour = 7;
constexpr ui::Attr kPressedColour = 112;
constexpr int kInsideZone = dialog::kOwnZones;

// A click anywhere inside is the OK button's.
class ClickInside : public dialog::Rules {
  void other(dialog::Dialog& d, const ui::Event& e) override {
    // Other events are left alone, so the box stays open.
    if (!e.isZone(kInsideZone)) return;
    d.press(kOk[0]);
    d.close();
  }
};

}  // namespace

void AboutBox(Program& program) {
  const DataScheme& scheme = dataScheme(program.settings.dataScheme);
  const bool colour = program.colourDisplay();
  const dialog::Layout layout{.window = kWindow,
                              .frame = scheme.infoFrame,
                              .texts = kLines,
                              .buttons = kOk,
                              .colour = scheme.infoWindow.on(colour),
                              .textColour = scheme.infoText.on(colour),
                              .buttonColour = kOkColour,
                              .hotColour = kPressedColour};
  ui::ZoneSet inside;
  // One cell in from the window on all four sides leaves out the frame: columns 16 to 64, rows 4
  // to 19.
  inside.add(kInsideZone, {kWindow.left + 1, kWindow.top + 1, kWindow.right - 1, kWindow.bottom - 1});
  dialog::Dialog d(program.console, layout, std::move(inside));
  ClickInside rules;
  d.run(rules);
}

}  // namespace zrk
