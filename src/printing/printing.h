#pragma once
// What printing offers the other subsystems:
// - PrinterReady: the readiness test every print job makes before it prints
//   anything (message 38 is the caller's when it fails);
// - PrinterLastSeenReady: the same without waiting, for the line printed
//   at a capture;
// - BeginPrintJob, SendPrinterCommand, PrintText, EndPrintJob,
//   EndLinePrintJob, SendGatheredLines: a print command's jobs, their bytes
//   and their ends, with the failure that came with each;
// - FinishPrinting: what still waits for the printer at the end;
// - BeginCondensedPrint, EndCondensedPrint: the bracket around the report;
// - ListStartPrompt and PagedList with ListPage and PagedListEntries: the
//   start prompt and the page scheme of every paged list;
// - PrinterSetupDialog: the set-up of the printer profile, returning the
//   command that was current when it was left with OK;
// - PrintIndexCard (the record on screen, from the find dialog as from the
//   print menu), PrintClubList (the settings dialog) and
//   PrintAgeClassDefinitions (the age-class dialog): the prints of one page;
// - namePrefixRank and recordsInPrefixOrder: the two-letter prefix order of
//   the lists by name, for the alphabetical list file as for the print.

#include "printing/age_class_definitions.h"
#include "printing/club_list.h"
#include "printing/index_card.h"
#include "printing/list_start_prompt.h"
#include "printing/name_prefix_order.h"
#include "printing/paged_list.h"
#include "printing/printer_control.h"
#include "printing/printer_setup_dialog.h"
