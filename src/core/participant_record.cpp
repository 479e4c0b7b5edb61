#include "core/participant_record.h"

#include <algorithm>

#include "base/byte_cursor.h"

namespace zrk {
namespace {

// The field sizes in layout order add up to the record image.
static_assert(2 + 21 + 16 + 21 + 21 + 7 + 2 + 2 + 6 + 2 + 22 + 2 + 5 + 11 + 2 + 2 == kRecordSize);

}  // namespace

void encodeRecord(const ParticipantRecord& r, std::span<std::uint8_t, kRecordSize> out) {
  ByteWriter w(out);
  w.i16(r.STNR);
  w.slot(r.NAME);
  w.slot(r.VORNAME);
  w.slot(r.STRASSE);
  w.slot(r.ORT);
  w.slot(r.LAND);
  w.i16(r.JG);
  w.slot(TextSlot<2>{r.GESCHLECHT[0], '\0'});
  w.slot(r.KLASSE);
  w.i16(r.KLPLATZ);
  w.slot(r.VEREIN);
  w.i16(r.MA);
  w.slot(r.KRIT);
  w.slot(r.ZEIT);
  w.i16(r.PLATZ);
  w.i16(r.KL_IDX);
}

ParticipantRecord decodeRecord(std::span<const std::uint8_t, kRecordSize> in) {
  ParticipantRecord r;
  ByteReader rd(in);
  rd.i16(r.STNR);
  rd.slot(r.NAME);
  rd.slot(r.VORNAME);
  rd.slot(r.STRASSE);
  rd.slot(r.ORT);
  rd.slot(r.LAND);
  rd.i16(r.JG);
  rd.slot(r.GESCHLECHT);
  r.GESCHLECHT[1] = '\0';  // byte 91 is always the terminator of the one letter
  rd.slot(r.KLASSE);
  rd.i16(r.KLPLATZ);
  rd.slot(r.VEREIN);
  rd.i16(r.MA);
  rd.slot(r.KRIT);
  rd.slot(r.ZEIT);
  rd.i16(r.PLATZ);
  rd.i16(r.KL_IDX);
  return r;
}

}  // namespace zrk
