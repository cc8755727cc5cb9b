#pragma once
// The program's one uniform random source, 0 <= u < 1. Seedable, and the same seed gives the same
// numbers on every machine (the generator and the conversion to a double are both fixed here).

#include <cstdint>
#include <random>

namespace lf {

class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = std::random_device{}()) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  double Next() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace lf
