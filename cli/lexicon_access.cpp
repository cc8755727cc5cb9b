#include "lexicon_access.h"

#include <fstream>

#include "document/program_state.h"
#include "platform/sheet/ss_api.h"

namespace lf {

std::optional<int> LexFormatVersion(const std::string& path) {
  // The version stands right behind the sheet block, whose length only the sheet component knows.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Sheet scratch;
  if (SSReadFromStream(scratch, in) != kSSOk) return std::nullopt;
  unsigned char bytes[2] = {0, 0};
  in.read(reinterpret_cast<char*>(bytes), 2);
  if (in.gcount() != 2) return 0;  // beyond the end a number reads as 0
  return static_cast<int>(static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8)));
}

}  // namespace lf
