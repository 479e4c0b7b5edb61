#pragma once
// The participant archive: ARCHIV.ZRK, an ordinary event file of earlier
// races kept in the directory the program runs from, searched for a
// returning runner while the first name is typed. The program only reads it:
// version 1 only, at most 900 records, in file order.
//
// A record matches when its NAME equals the typed surname and its VORNAME
// begins with the typed first name, both compared with the letters A-Z
// without regard to case and every other character exactly (so "ü" does not
// match "Ü"); an empty first name matches every record of that surname.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/participant_record.h"

namespace zrk {

struct Program;

inline constexpr std::string_view kArchiveFileName = "ARCHIV.ZRK";

bool ArchiveMatches(const ParticipantRecord& archived, const ParticipantRecord& edited);

// The first record of an archive file image that matches `edited`; none when
// nothing matches or the file is of another version. A damaged or short
// image is searched as far as it holds whole records.
std::optional<ParticipantRecord> FindInArchive(std::span<const std::uint8_t> image, const ParticipantRecord& edited);

// Takes over VORNAME, STRASSE, ORT, LAND, JG, GESCHLECHT, KLASSE and VEREIN
// from the archived record. A year of birth outside 1900 .. currentYear and a
// sex letter other than "M" or "W" (only a damaged archive holds them) are
// not taken: the record keeps its own, so it never carries a year the entry
// form would refuse. STNR, MA, KRIT, ZEIT, PLATZ, KLPLATZ and KL-IDX stay.
// False when such a year or sex letter was left out.
bool TakeOverFromArchive(ParticipantRecord& edited, const ParticipantRecord& archived, int currentYear);

// Looks the record up in ARCHIV.ZRK and takes over the first match; true
// when one was found. No archive: message 58. Nothing found: two tones when
// beepOn is set. A read error: its message, and nothing is taken over.
bool ArchiveLookup(Program& program, ParticipantRecord& record);

}  // namespace zrk
