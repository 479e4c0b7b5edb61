#pragma once
// Field-by-field access to the bytes of the program's own file layouts.
//
// ByteReader reads a field only when all of its bytes are present: a field
// cut off by the end of the input is not touched and the read reports false,
// and so does every read after it (the fields behind a missing one are
// missing too), so a short file never brings in bytes from the wrong place.
// ByteWriter appends fields to a byte vector. Integers are little-endian.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/text_slot.h"

namespace zrk {

// Little-endian 16-bit helpers of the file layouts.
inline void putI16(std::uint8_t* p, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  p[0] = static_cast<std::uint8_t>(u & 0xFF);
  p[1] = static_cast<std::uint8_t>(u >> 8);
}
inline std::int16_t getI16(const std::uint8_t* p) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}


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
  bool u32(std::uint32_t& out) {
    std::uint16_t low = 0, high = 0;
    if (!has(4)) return need(4);
    u16(low);
    u16(high);
    out = static_cast<std::uint32_t>(low) | (static_cast<std::uint32_t>(high) << 16);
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
  // Appends to `out`.
  explicit ByteWriter(std::vector<std::uint8_t>& out) : grow_(&out) {}
  // Fills a fixed image; a field that does not fit is left out and marks
  // the writer as overflowed.
  explicit ByteWriter(std::span<std::uint8_t> image) : fixed_(image) {}

  void u8(std::uint8_t v) { put(&v, 1); }
  void i16(std::int16_t v) {
    std::uint8_t le[2];
    putI16(le, v);
    put(le, 2);
  }
  void u16(std::uint16_t v) { i16(static_cast<std::int16_t>(v)); }
  void u32(std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v & 0xFFFF));
    u16(static_cast<std::uint16_t>(v >> 16));
  }
  template <std::size_t N>
  void slot(const TextSlot<N>& s) {
    put(reinterpret_cast<const std::uint8_t*>(s.data()), N);
  }
  void bytes(std::span<const std::uint8_t> b) { put(b.data(), b.size()); }

  bool overflowed() const { return overflowed_; }

 private:
  void put(const std::uint8_t* p, std::size_t n) {
    if (grow_) {
      // resize then copy: GCC 12 at -O3 misreads insert() after reserve()
      // as an overflow, and this says the same without the detour.
      const std::size_t at = grow_->size();
      grow_->resize(at + n);
      std::copy_n(p, n, grow_->begin() + static_cast<std::ptrdiff_t>(at));
    } else if (fixed_.size() - pos_ >= n) {
      std::copy_n(p, n, fixed_.begin() + static_cast<std::ptrdiff_t>(pos_));
      pos_ += n;
    } else {
      overflowed_ = true;
    }
  }

  std::vector<std::uint8_t>* grow_ = nullptr;
  std::span<std::uint8_t> fixed_;
  std::size_t pos_ = 0;
  bool overflowed_ = false;
};

}  // namespace zrk
