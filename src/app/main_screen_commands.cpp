/*
 * Ties fixed keys of the main screen to their handlers in one constant table. Each row joins a
 * command code, one key and a function made from a template, and that function passes its template
 * argument on to the colour or paging code. The caller gets a span over the table, which lives as
 * long as the program, so nothing is copied.
 */
#include "app/main_screen_commands.h"

#include "app/colour_commands.h"
#include "app/paging.h"
#include "app/program.h"
#include "ui/keys.h"

namespace zrk {
namespace {

template <int Scheme>
void colourScheme(Program& program, const CommandArgs&) {
  SetColourScheme(program, Scheme);
}

template <int Scheme>
void menuColours(Program& program, const CommandArgs&) {
  SetMenuColours(program, Scheme);
}

// The movement comes from Key, not from the key pressed: giving a row another key in .keys leaves
// what it does unchanged.
template <int Key>
void page(Program& program, const CommandArgs&) {
  Page(program, Key);
}

// Ctrl+F1 to Ctrl+F5 choose colour schemes 1 to 5 and Ctrl+F6 to Ctrl+F10 menu colours 1 to 5, so
// Ctrl+F8 runs menuColours<3>.
constexpr CommandRow kRows[] = {
    {.code = cmd::ColourScheme1, .keys = {{{key::CtrlF(1)}}}, .run = colourScheme<1>},
    {.code = cmd::ColourScheme2, .keys = {{{key::CtrlF(2)}}}, .run = colourScheme<2>},
    {.code = cmd::ColourScheme3, .keys = {{{key::CtrlF(3)}}}, .run = colourScheme<3>},
    {.code = cmd::ColourScheme4, .keys = {{{key::CtrlF(4)}}}, .run = colourScheme<4>},
    {.code = cmd::ColourScheme5, .keys = {{{key::CtrlF(5)}}}, .run = colourScheme<5>},
    {.code = cmd::MenuColours1, .keys = {{{key::CtrlF(6)}}}, .run = menuColours<1>},
    {.code = cmd::MenuColours2, .keys = {{{key::CtrlF(7)}}}, .run = menuColours<2>},
    {.code = cmd::MenuColours3, .keys = {{{key::CtrlF(8)}}}, .run = menuColours<3>},
    {.code = cmd::MenuColours4, .keys = {{{key::CtrlF(9)}}}, .run = menuColours<4>},
    {.code = cmd::MenuColours5, .keys = {{{key::CtrlF(10)}}}, .run = menuColours<5>},
    {.code = cmd::FirstRecord, .keys = {{{key::Home}}}, .run = page<key::Home>},
    {.code = cmd::LastRecord, .keys = {{{key::End}}}, .run = page<key::End>},
    {.code = cmd::PreviousRecord, .keys = {{{key::Up}}}, .run = page<key::Up>},
    {.code = cmd::NextRecord, .keys = {{{key::Down}}}, .run = page<key::Down>},
    {.code = cmd::PreviousPlace, .keys = {{{key::PgUp}}}, .run = page<key::PgUp>},
    {.code = cmd::NextPlace, .keys = {{{key::PgDn}}}, .run = page<key::PgDn>},
    {.code = cmd::FirstPlace, .keys = {{{key::CtrlHome}}}, .run = page<key::CtrlHome>},
    {.code = cmd::HighestPlace, .keys = {{{key::CtrlEnd}}}, .run = page<key::CtrlEnd>},
};

}  // namespace

std::span<const CommandRow> MainScreenCommands() { return kRows; }

}  // namespace zrk
