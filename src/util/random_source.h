#pragma once
// The program's one uniform random source, 0 <= u < 1. Seedable, and the same seed gives the same
// numbers on every machine (the generator and the conversion to a double are both fixed here).
//
// The generator is the 64-bit Mersenne Twister, number for number std::mt19937_64, made here so that its
// numbers come a whole state (312 of them) at a time, twisted and tempered in two tight loops the compiler
// can unroll, instead of a call and a branch for each.

#include <array>
#include <cstdint>
#include <random>

namespace lf {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = std::random_device{}()) { Seed(seed); }
  void Seed(std::uint64_t seed);
  // u read to 53 binary places: u = Bits() x 2^-53.
  double Next() { return static_cast<double>(Bits()) * 0x1.0p-53; }
  // The next number as a whole number from 0 to 2^53 - 1: the generator's number without its last 11 bits.
  std::uint64_t Bits() {
    if (next_ == kStateSize) Refill();
    return block_[next_++];
  }

  static constexpr std::size_t kStateSize = 312;

 private:
  void Refill();

  std::array<std::uint64_t, kStateSize> state_{};
  std::array<std::uint64_t, kStateSize> block_{};
  std::size_t next_ = kStateSize;
};

}  // namespace lf
