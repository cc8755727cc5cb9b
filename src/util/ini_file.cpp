/*
 * Keeps an INI text as a list of lines and looks up or changes values directly in it. Get and Set
 * both find their line through FindSection and then FindKey, and Text joins the lines again.
 * Comments, blank lines and lines of unknown form therefore survive a change, but every line
 * ending comes out as kCrLf.
 */
#include "util/ini_file.h"

#include "util/text_util.h"

namespace lf {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return ToUpper(a) == ToUpper(b);
}

// The section name of a header line ("[ Usage ]" gives "Usage"), or nothing.
std::optional<std::string> SectionName(std::string_view line) {
  std::string trimmed = TrimText(line);
  if (trimmed.size() < 2 || trimmed.front() != '[') return std::nullopt;
  // The name ends at the first ']' and whatever follows is ignored.
  std::size_t close = trimmed.find(']');
  if (close == std::string::npos) return std::nullopt;
  return TrimText(std::string_view(trimmed).substr(1, close - 1));
}

bool IsComment(std::string_view line) {
  std::string trimmed = TrimText(line);
  return !trimmed.empty() && trimmed.front() == ';';
}

}  // namespace

IniFile::IniFile(std::string_view text) {
  // A byte order mark written by an editor is not part of the first line.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::size_t start = 0;
  // A final line break adds no empty line: "a=1\nb=2\n" gives two lines, so repeated loading and
  // saving does not lengthen the text.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines_.emplace_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

std::size_t IniFile::FindSection(std::string_view section) const {
  std::string wanted = TrimText(section);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    auto name = SectionName(lines_[i]);
    // The first section of that name wins; a later duplicate is not searched.
    if (name && SameIgnoringCase(*name, wanted)) return i;
  }
  return kNone;
}

// Searches from below the header to the next one. end receives that next header's index, or the
// line count, and bounds the place where Set inserts.
std::size_t IniFile::FindKey(std::size_t header, std::string_view key, std::size_t& end) const {
  std::string wanted = TrimText(key);
  std::size_t found = kNone;
  end = lines_.size();
  for (std::size_t i = header + 1; i < lines_.size(); ++i) {
    if (SectionName(lines_[i])) {
      end = i;
      break;
    }
    // After a match the loop runs on only to find end, so the first of duplicate keys counts.
    if (found != kNone || IsComment(lines_[i])) continue;
    std::size_t equals = lines_[i].find('=');
    if (equals == std::string::npos) continue;
    if (SameIgnoringCase(TrimText(std::string_view(lines_[i]).substr(0, equals)), wanted)) found = i;
  }
  return found;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  std::size_t header = FindSection(section);
  if (header == kNone) return std::nullopt;
  std::size_t end = 0;
  std::size_t line = FindKey(header, key, end);
  if (line == kNone) return std::nullopt;
  std::string value = TrimText(std::string_view(lines_[line]).substr(lines_[line].find('=') + 1));
  // Removes one matching pair of quotes; the size check keeps a lone quote from counting as both
  // ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return value;
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  // A line break inside the value would split the entry in two. The CR LF pair goes first, so that
  // it becomes one space, not two.
  std::string oneLine = ReplaceAll(ReplaceAll(ReplaceAll(value, "\r\n", " "), "\r", " "), "\n", " ");
  std::string entry = std::string(key) + "=" + oneLine;
  std::size_t header = FindSection(section);
  if (header == kNone) {
    // Sets the new section off with a blank line, unless the text is empty or already ends in one.
    if (!lines_.empty() && !TrimText(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(entry);
    return;
  }
  std::size_t end = 0;
  std::size_t line = FindKey(header, key, end);
  if (line != kNone) {
    lines_[line] = entry;
    return;
  }
  // After the section's last line that is not blank, so the blank line before the next section stays.
  std::size_t insertAt = end;
  while (insertAt > header + 1 && TrimText(lines_[insertAt - 1]).empty()) --insertAt;
  // With the header at 0, a key at 1, a blank line at 2 and the next header at 3, end is 3 and the
  // entry goes in at 2.
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
}

std::string IniFile::Text() const {
  std::string text;
  for (const auto& line : lines_) text += line + kCrLf;
  return text;
}

}  // namespace lf
