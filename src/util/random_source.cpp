/*
 * Turns one seed into a state of 312 words, and that state into blocks of finished numbers. Seed
 * marks the block as used up, so the first Bits() after it runs Refill, which renews the state in
 * place and writes the block anew. Numbers left over from before a Seed are thus never handed out.
 */
#include "util/random_source.h"

namespace lf {

namespace {

constexpr std::size_t kShift = 156;
constexpr std::uint64_t kMatrix = 0xB5026F5AA96619E9ULL;
constexpr std::uint64_t kUpper = 0xFFFFFFFF80000000ULL;  // the upper 33 bits
constexpr std::uint64_t kLower = 0x7FFFFFFFULL;

std::uint64_t Twisted(std::uint64_t self, std::uint64_t next, std::uint64_t far) {
  const std::uint64_t y = (self & kUpper) | (next & kLower);
  return far ^ (y >> 1) ^ ((y & 1) ? kMatrix : 0);
}

std::uint64_t Tempered(std::uint64_t z) {
  z ^= (z >> 29) & 0x5555555555555555ULL;
  z ^= (z << 17) & 0x71D67FFFEDA60000ULL;
  z ^= (z << 37) & 0xFFF7EEE000000000ULL;
  z ^= z >> 43;
  return z;
}

}  // namespace

void RandomSource::Seed(std::uint64_t seed) {
  state_[0] = seed;
  for (std::size_t i = 1; i < kStateSize; ++i) {
    const std::uint64_t x = state_[i - 1];
    state_[i] = 6364136223846793005ULL * (x ^ (x >> 62)) + i;
  }
  next_ = kStateSize;
}

void RandomSource::Refill() {
  std::size_t i = 0;
  for (; i < kStateSize - kShift; ++i) state_[i] = Twisted(state_[i], state_[i + 1], state_[i + kShift]);
  // Here the far word wraps round to one already renewed: i = 156 reads state_[0].
  for (; i < kStateSize - 1; ++i) state_[i] = Twisted(state_[i], state_[i + 1], state_[i + kShift - kStateSize]);
  state_[kStateSize - 1] = Twisted(state_[kStateSize - 1], state_[0], state_[kShift - 1]);
  for (std::size_t k = 0; k < kStateSize; ++k) block_[k] = Tempered(state_[k]) >> 11;
  next_ = 0;
}

}  // namespace lf
