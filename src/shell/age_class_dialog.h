#pragma once
// The dialog that redefines the age classes: one class at a time, its name
// and its age range, paged through slots 1 to 58.
//
// A slot may be left only when its name begins with 'M' or 'W' (else
// message 59) and its maximum age is not below its minimum (else message
// 60). Leaving with ESC or "< Abbruch >" writes ZRK.$$$ and makes the table
// decide the classes when any maximum age is non-zero; with all maxima 0
// nothing is written and the built-in rule applies again. Strg_C leaves
// without writing after question 11. The edits are made in the live table.

namespace zrk {

struct Program;

// Runs the dialog on program.ageClasses, then redisplays the current record.
void AgeClassDialog(Program& program);

}  // namespace zrk
