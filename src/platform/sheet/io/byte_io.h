#pragma once
// Little-endian bytes in and out. ByteReader never reads past its end: a short read sets a failure flag
// and yields zeros, so a parser can read a whole record and check once.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace lf {

class ByteWriter {
 public:
  explicit ByteWriter(std::string& out) : out_(out) {}
  void U8(unsigned v) { out_.push_back(static_cast<char>(v & 0xFF)); }
  void U16(unsigned v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
    out_.append(b, 2);
  }
  void U32(std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>((v >> 24) & 0xFF)};
    out_.append(b, 4);
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    U32(static_cast<std::uint32_t>(bits));
    U32(static_cast<std::uint32_t>(bits >> 32));
  }
  void Bytes(std::string_view bytes) { out_.append(bytes); }
  // A text with a 32-bit byte count in front.
  void Text32(std::string_view text) {
    U32(static_cast<std::uint32_t>(text.size()));
    Bytes(text);
  }
  std::size_t Size() const { return out_.size(); }
  void PatchU16(std::size_t at, unsigned v) {
    out_[at] = static_cast<char>(v & 0xFF);
    out_[at + 1] = static_cast<char>((v >> 8) & 0xFF);
  }
  void PatchU32(std::size_t at, std::uint32_t v) {
    PatchU16(at, v & 0xFFFF);
    PatchU16(at + 2, v >> 16);
  }

 private:
  std::string& out_;
};

class ByteReader {
 public:
  explicit ByteReader(std::string_view data) : data_(data) {}
  bool Failed() const { return failed_; }
  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ >= data_.size(); }
  void Fail() { failed_ = true; }

  unsigned U8() {
    if (!Need(1)) return 0;
    return static_cast<unsigned char>(data_[pos_++]);
  }
  unsigned U16() {
    unsigned lo = U8();
    return lo | (U8() << 8);
  }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::uint32_t U32() {
    std::uint32_t lo = U16();
    return lo | (static_cast<std::uint32_t>(U16()) << 16);
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  double F64() {
    std::uint64_t lo = U32();
    std::uint64_t bits = lo | (static_cast<std::uint64_t>(U32()) << 32);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  std::string_view Bytes(std::size_t n) {
    if (!Need(n)) return {};
    std::string_view v = data_.substr(pos_, n);
    pos_ += n;
    return v;
  }
  void Skip(std::size_t n) { Bytes(n); }
  // A text with a 32-bit byte count in front; the count is checked against what is left.
  std::string Text32() {
    std::uint32_t n = U32();
    return std::string(Bytes(n));
  }

 private:
  bool Need(std::size_t n) {
    if (failed_ || n > data_.size() - pos_) {
      failed_ = true;
      pos_ = data_.size();
      return false;
    }
    return true;
  }
  std::string_view data_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

}  // namespace lf
