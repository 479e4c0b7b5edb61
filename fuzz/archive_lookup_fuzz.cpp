// The archive search on arbitrary bytes as ARCHIV.ZRK: a runner found is one
// whole record of the file, and taking it over into the entry form leaves
// every field of the form within its slot, a year of birth the form accepts
// and the sex letter M or W.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/participant_record.h"
#include "fuzz_check.h"
#include "registration/archive_lookup.h"

namespace zrk {
namespace {

using fuzz::require;

constexpr int kCurrentYear = 2026;
constexpr std::int16_t kTypedYear = 1977;

template <std::size_t N>
bool ends(const TextSlot<N>& slot) {
  return text(slot).size() < N;
}

ParticipantRecord typed(std::string_view name, std::string_view firstName) {
  ParticipantRecord r;
  r.STNR = 42;
  setText(r.NAME, name);
  setText(r.VORNAME, firstName);
  r.JG = kTypedYear;
  setText(r.GESCHLECHT, "W");
  r.PLATZ = 7;
  r.KL_IDX = 31;
  return r;
}

void lookUp(std::span<const std::uint8_t> image, const ParticipantRecord& edited) {
  const std::optional<ParticipantRecord> found = FindInArchive(image, edited);
  if (!found) return;
  require(ArchiveMatches(*found, edited));

  ParticipantRecord form = edited;
  const bool whole = TakeOverFromArchive(form, *found, kCurrentYear);
  require(ends(form.VORNAME) && ends(form.STRASSE) && ends(form.ORT) && ends(form.LAND) && ends(form.KLASSE) &&
          ends(form.VEREIN) && ends(form.GESCHLECHT));
  require(form.JG == kTypedYear || (form.JG >= 1900 && form.JG <= kCurrentYear));
  const char sex = form.GESCHLECHT[0];
  require(sex == 'M' || sex == 'W');
  require(!whole || (form.JG == found->JG && sex == found->GESCHLECHT[0]));
  // What belongs to this race stays.
  require(form.STNR == edited.STNR && form.PLATZ == edited.PLATZ && form.KL_IDX == edited.KL_IDX &&
          form.NAME == edited.NAME);
}

}  // namespace
}  // namespace zrk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zrk;
  const std::span<const std::uint8_t> image(data, size);
  static const ParticipantRecord anyFirstName = typed("Mueller", "");
  static const ParticipantRecord withFirstName = typed("schmidt", "ca");
  lookUp(image, anyFirstName);
  lookUp(image, withFirstName);
  return 0;
}
