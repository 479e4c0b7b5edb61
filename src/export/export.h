#pragma once
// What the exports offer the rest of the program:
// - ExportCommands: the rows of the Export menu, each opening ExportDialog;
// - ExportDialog, ConfirmTargetFile, WriteExport: the directory dialog, the
//   target's check and the writing of one export through the program-file
//   writer;
// - ExportKind with ExportKindNamed, ExportCanRun and ExportBytes: the kinds
//   of export and their bytes, for the command line's export without a
//   terminal (WriteExportToDirectory), which adds the results page (".HTML")
//   and the spreadsheet file (".CSV").

#include "export/command_line_export.h"
#include "export/export_commands.h"
#include "export/export_dialog.h"
#include "export/export_kinds.h"
