#pragma once
// The full-screen editor of the merge templates: the template's lines with
// placeholder keys, the settings of a print run, the ten slots on F1..F10,
// the print run itself.

namespace zrk {

struct Program;

// Edits the template in memory until it is left with ESC or "< Abbruch >"
// (saving first; a failed save keeps the editor open) or with Strg_C and a
// yes to question 11 (the edits stay in memory, unsaved).
void TemplateEditor(Program& program);

}  // namespace zrk
