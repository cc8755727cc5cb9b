#pragma once
// The program's version label, set once at startup. The desktop program and the command line take it from
// here so that both report the same version.

namespace lf {

inline constexpr const char* kVersionLabel = "1.10 (Lantern) - Standard Edition";

}  // namespace lf
