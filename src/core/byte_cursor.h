#pragma once
// Field-by-field access to the bytes of the program's own file layouts.
//
// ByteReader reads a field only when all of its bytes are present: a field
// cut off by the end of the input is not touched and the read reports false,
// and so does every read after it (the fields behind a missing one are
// missing too), so a short file never brings in bytes from the wrong place.
// ByteWriter appends fields to a byte vector. Integers are little-endian.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/participant_record.h"
#include "core/text_field.h"

namespace zrk {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool has(std::size_t n) const { return bytes_.size() - pos_ >= n; }
  std::size_t remaining() const { return bytes_.size() - pos_; }

  bool u8(std::uint8_t& out) {
    if (!need(1)) return false;
    out = bytes_[pos_++];
    return true;
  }
  bool i16(std::int16_t& out) {
    if (!need(2)) return false;
    out = getI16(bytes_.data() + pos_);
    pos_ += 2;
    return true;
  }
  bool u16(std::uint16_t& out) {
    std::int16_t v = 0;
    if (!i16(v)) return false;
    out = static_cast<std::uint16_t>(v);
    return true;
  }
  // The whole slot as stored, bytes behind the NUL included.
  template <std::size_t N>
  bool slot(TextSlot<N>& out) {
    return bytes(std::span<char>(out.data(), N));
  }
  bool bytes(std::span<char> out) {
    if (!need(out.size())) return false;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<char>(bytes_[pos_ + i]);
    pos_ += out.size();
    return true;
  }
  // The next n bytes as a view, or an empty span when fewer are left.
  std::span<const std::uint8_t> take(std::size_t n) {
    if (!need(n)) return {};
    const auto view = bytes_.subspan(pos_, n);
    pos_ += n;
    return view;
  }

 private:
  // False, and nothing more to read, when fewer than n bytes are left.
  bool need(std::size_t n) {
    if (has(n)) return true;
    pos_ = bytes_.size();
    return false;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  void u8(std::uint8_t v) { out_.push_back(v); }
  void i16(std::int16_t v) {
    const std::size_t at = out_.size();
    out_.resize(at + 2);
    putI16(out_.data() + at, v);
  }
  template <std::size_t N>
  void slot(const TextSlot<N>& s) {
    for (char c : s) out_.push_back(static_cast<std::uint8_t>(c));
  }
  void bytes(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }

 private:
  std::vector<std::uint8_t>& out_;
};

}  // namespace zrk
