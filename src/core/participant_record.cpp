#include "core/participant_record.h"

#include <algorithm>

namespace zrk {
namespace {

// Walks a record image field by field, in layout order.
class RecordWriter {
 public:
  explicit RecordWriter(std::span<std::uint8_t, kRecordSize> out) : out_(out) {}

  void i16(std::int16_t v) {
    putI16(out_.data() + pos_, v);
    pos_ += 2;
  }
  template <std::size_t N>
  void textSlot(const TextSlot<N>& slot) {
    for (std::size_t i = 0; i < N; ++i) out_[pos_ + i] = static_cast<std::uint8_t>(slot[i]);
    pos_ += N;
  }

 private:
  std::span<std::uint8_t, kRecordSize> out_;
  std::size_t pos_ = 0;
};

class RecordReader {
 public:
  explicit RecordReader(std::span<const std::uint8_t, kRecordSize> in) : in_(in) {}

  std::int16_t i16() {
    const std::int16_t v = getI16(in_.data() + pos_);
    pos_ += 2;
    return v;
  }
  template <std::size_t N>
  void textSlot(TextSlot<N>& slot) {
    for (std::size_t i = 0; i < N; ++i) slot[i] = static_cast<char>(in_[pos_ + i]);
    pos_ += N;
  }

 private:
  std::span<const std::uint8_t, kRecordSize> in_;
  std::size_t pos_ = 0;
};

// The field sizes in layout order add up to the record image.
static_assert(2 + 21 + 16 + 21 + 21 + 7 + 2 + 2 + 6 + 2 + 22 + 2 + 5 + 11 + 2 + 2 == kRecordSize);

}  // namespace

void encodeRecord(const ParticipantRecord& r, std::span<std::uint8_t, kRecordSize> out) {
  RecordWriter w(out);
  w.i16(r.STNR);
  w.textSlot(r.NAME);
  w.textSlot(r.VORNAME);
  w.textSlot(r.STRASSE);
  w.textSlot(r.ORT);
  w.textSlot(r.LAND);
  w.i16(r.JG);
  w.textSlot(TextSlot<2>{r.GESCHLECHT[0], '\0'});
  w.textSlot(r.KLASSE);
  w.i16(r.KLPLATZ);
  w.textSlot(r.VEREIN);
  w.i16(r.MA);
  w.textSlot(r.KRIT);
  w.textSlot(r.ZEIT);
  w.i16(r.PLATZ);
  w.i16(r.KL_IDX);
}

ParticipantRecord decodeRecord(std::span<const std::uint8_t, kRecordSize> in) {
  ParticipantRecord r;
  RecordReader rd(in);
  r.STNR = rd.i16();
  rd.textSlot(r.NAME);
  rd.textSlot(r.VORNAME);
  rd.textSlot(r.STRASSE);
  rd.textSlot(r.ORT);
  rd.textSlot(r.LAND);
  r.JG = rd.i16();
  rd.textSlot(r.GESCHLECHT);
  r.GESCHLECHT[1] = '\0';  // byte 91 is always the terminator of the one letter
  rd.textSlot(r.KLASSE);
  r.KLPLATZ = rd.i16();
  rd.textSlot(r.VEREIN);
  r.MA = rd.i16();
  rd.textSlot(r.KRIT);
  rd.textSlot(r.ZEIT);
  r.PLATZ = rd.i16();
  r.KL_IDX = rd.i16();
  return r;
}

}  // namespace zrk
