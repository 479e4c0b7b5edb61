/*
 * Fills a participant record from a matching one in the archive event file. ArchiveLookup reads
 * the file, FindInArchive decodes it and searches for the name, and TakeOverFromArchive copies the
 * fields into the edited record. That record is written only in the last step, so a failed read or
 * a miss leaves it as it was.
 */
#include "registration/archive_lookup.h"

#include <memory>

#include "app/messages.h"
#include "app/program.h"
#include "base/cp437.h"
#include "core/event_file.h"
#include "core/file_bytes.h"
#include "platform/dos_path.h"
#include "registration/entry_form_rules.h"

namespace zrk {
namespace {

constexpr int kMissTone1 = 100;
constexpr int kMissTone2 = 200;
constexpr int kMissToneMs = 75;
constexpr int kRefusalTone = 150;
constexpr int kRefusalToneMs = 75;

// `text` begins with `prefix`, A-Z without regard to case.
bool beginsWith(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (cp437::upperAZ(text[i]) != cp437::upperAZ(prefix[i])) return false;
  return true;
}

bool sameName(std::string_view a, std::string_view b) { return a.size() == b.size() && beginsWith(a, b); }

void soundMiss(Program& program) {
  if (!program.settings.beepOn) return;
  program.console.tone(kMissTone1, kMissToneMs);
  program.console.tone(kMissTone2, kMissToneMs);
}

}  // namespace

bool ArchiveMatches(const ParticipantRecord& archived, const ParticipantRecord& edited) {
  // The surname must match in full, the first name only as far as it was typed: "an" finds "Anna",
  // and an empty first name fits any.
  return sameName(text(archived.NAME), text(edited.NAME)) && beginsWith(text(archived.VORNAME), text(edited.VORNAME));
}

// The first match in record order wins, even if later ones fit too. It is returned as a copy,
// because the decoded archive is freed on return.
std::optional<ParticipantRecord> FindInArchive(std::span<const std::uint8_t> image, const ParticipantRecord& edited) {
  const auto archive = std::make_unique<EventStore>();
  if (decodeEventFile(image, *archive) == EventFileRead::BadVersion) return std::nullopt;
  for (int k = 1; k <= archive->count; ++k)
    if (ArchiveMatches(archive->record(k), edited)) return archive->record(k);
  return std::nullopt;
}

// Overwrites in place, and an empty text in the archive replaces a typed one too. Year and sex are
// the exceptions: a value that fails its test leaves the edited one standing and makes the result
// false, though the other fields are still taken. NAME is not copied, as it already matched.
bool TakeOverFromArchive(ParticipantRecord& edited, const ParticipantRecord& archived, int currentYear) {
  setText(edited.VORNAME, text(archived.VORNAME));
  setText(edited.STRASSE, text(archived.STRASSE));
  setText(edited.ORT, text(archived.ORT));
  setText(edited.LAND, text(archived.LAND));
  const bool yearTaken = BirthYearValid(archived.JG, currentYear);
  if (yearTaken) edited.JG = archived.JG;
  const char sex = archived.GESCHLECHT[0];
  const bool sexTaken = sex == 'M' || sex == 'W';
  if (sexTaken) setText(edited.GESCHLECHT, std::string_view(&sex, 1));
  setText(edited.KLASSE, text(archived.KLASSE));
  setText(edited.VEREIN, text(archived.VEREIN));
  return yearTaken && sexTaken;
}

bool ArchiveLookup(Program& program, ParticipantRecord& record) {
  const MessageContext context = program.messages();
  const platform::MappedPath path = platform::mapDosPathRecording(program.host.files, kArchiveFileName, context.errors);
  FileBytes file;
  if (path.ok) file = readFileBytes(program.host.files, path.host, kEventFileMaxSize, context.errors);
  if (file.status == FileRead::CannotOpen) {
    // The message box appears only if no device error was reported, so one failure does not give
    // two messages.
    if (!TakeCriticalError(context)) MessageBox(context, msg::ArchiveMissing);
    return false;
  }

  BusyNotice notice(program.console, "Öffne ARCHIV.ZRK!"_cp);
  // What a failed read brought is no archive to take a runner from.
  if (file.status == FileRead::ReadError) {
    if (!TakeCriticalError(context)) MessageBox(context, msg::ReadError);
    return false;
  }
  const std::optional<ParticipantRecord> match = FindInArchive(file.bytes, record);
  if (!match) soundMiss(program);
  // TakeCriticalError stands first so that a pending device error is taken even after a miss. Such
  // an error also discards a match already found, before anything is copied.
  if (TakeCriticalError(context) || !match) return false;
  // A field left as it was is a refusal like any other in the form: the
  // tone makes the operator look at the year and the sex shown.
  if (!TakeOverFromArchive(record, *match, program.currentYear) && program.settings.beepOn)
    program.console.tone(kRefusalTone, kRefusalToneMs);
  // True even if the year or the sex was refused, since the other fields have changed by now. In
  // the condition above, the takeover must stay left of the beep setting: the other way round,
  // nothing would be copied with the beep switched off.
  return true;
}

}  // namespace zrk
