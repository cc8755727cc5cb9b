#pragma once
// A settings file in memory, kept line by line so that writing one key leaves every other line as it was.
// Sections ("[Recent Files]") and keys ("File(1)=...") are found regardless of letter case and written as
// given; the first of two equal sections or keys is the one that counts. Lines are read with LF or CR LF
// endings and written with CR LF.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string_view text);

  // The value trimmed of blanks, without one pair of enclosing quotes; nothing when the key is missing.
  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  // Replaces the key's line, or adds the key at the end of its section, or the section at the end of the file.
  // Line breaks in the value become blanks, since a value is one line.
  void Set(std::string_view section, std::string_view key, std::string_view value);

  std::string Text() const;

 private:
  // Index of the section's header line, or npos.
  std::size_t FindSection(std::string_view section) const;
  // Index of the key's line within the section that starts at header, or npos; end is the section's end.
  std::size_t FindKey(std::size_t header, std::string_view key, std::size_t& end) const;

  std::vector<std::string> lines_;
};

}  // namespace lf
