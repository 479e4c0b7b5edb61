#pragma once
// The entry form: the thirteen value fields of the entry screen edited in
// place. New-entry mode appends records one after another until the operator
// leaves; edit mode changes the record on screen. Both share one field
// editor, which applies each field's rules as the field is left: the start
// number and year-of-birth checks, the age class, copying from the previous
// record, the clubs on the function keys, the manual age classes and the
// archive lookup.
//
// Every field is written back to the record when it is left, whatever ended
// the input. A field the operator left as it was shown keeps the record's own
// bytes (a damaged file's lower-case sex letter or overlong club stays as it
// came); a changed one is stored in its input kind's form. LAND alone is
// upper-cased whenever it is left. The form starts in overwrite mode,
// whatever ran before; the mode Ins chooses carries over from field to field
// while the form runs.

#include "registration/registration.h"
#include "ui/console.h"
#include "ui/line_editor.h"

namespace zrk {

struct Program;

// Where the input of a field starts.
struct FieldStart {
  int column = 0;         // the cursor's offset in the field, used when it lies inside
  bool atColumn = false;  // the column was given (a click, or the start of a mode);
                          // else the field's own start. JG takes only a given
                          // column 0 (its first column clicked), else it starts
                          // at birthYearCursor
};

// Edits field 1..13 of record k with that field's rules, in the form's
// `editing`, and returns the key or click that ended the input. An archive
// hit in VORNAME returns as PgDn.
ui::Event EditEntryField(Program& program, int k, int field, ui::EditState& editing, FieldStart start = {});

}  // namespace zrk
