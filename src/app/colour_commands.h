#pragma once
// Switching the colour schemes: Strg_F1..F5 change both parts, Strg_F6..F10
// only the menu part (menu bar and status colour).

namespace zrk {

struct Program;

void SetColourScheme(Program& program, int scheme);
void SetMenuColours(Program& program, int scheme);

}  // namespace zrk
