#pragma once
// The template's file: the slot name with ".SDS" in the current directory.

namespace zrk {

struct Program;

// Reads the file of the current slot into the template in memory. A missing
// file: Missing, no message, the template as it was. A file that cannot be
// read to its end (a read error, a file cut short): its message, Failed, and
// the template as it was, so that nothing half-read is ever saved over the
// file.
enum class TemplateLoad { Loaded, Missing, Failed };
TemplateLoad LoadMergeTemplate(Program& program);

// Writes the template to the file of the current slot: the free-space check
// (77 x line count + 15 bytes, message 29), the head, then the lines. False,
// with its message, when any step failed; the old file is then as it was.
bool SaveMergeTemplate(Program& program);

}  // namespace zrk
