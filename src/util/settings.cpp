#include "util/settings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/file_util.h"
#include "util/text_util.h"
#include "util/ini_file.h"

namespace lf {

namespace {

std::string SettingsFilePath(const std::string& folder, const std::string& file) { return folder + "/" + file; }

enum class ReadResult { Read, Missing, Unreadable };

ReadResult ReadSettingsFile(const std::string& path, std::string& content) {
  std::error_code error;
  auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return ReadResult::Missing;
  if (!std::filesystem::is_regular_file(status)) return ReadResult::Unreadable;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadResult::Unreadable;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return ReadResult::Unreadable;
  content = text.str();
  return ReadResult::Read;
}

}  // namespace

std::string GetIni(const std::string& folder, const std::string& file, const std::string& section,
                   const std::string& key, const std::string& defaultValue) {
  return GetIniKeys(folder, file, section, {{key, defaultValue}}).front();
}

std::vector<std::string> GetIniKeys(const std::string& folder, const std::string& file, const std::string& section,
                                    const std::vector<std::pair<std::string, std::string>>& keys) {
  std::vector<std::string> values;
  for (const auto& [key, defaultValue] : keys) values.push_back(TrimText(defaultValue));
  try {
    std::string content;
    if (ReadSettingsFile(SettingsFilePath(folder, file), content) != ReadResult::Read) return values;
    const IniFile ini(content);
    for (std::size_t i = 0; i < keys.size(); ++i)
      // A file damaged by another program may hold bytes that are no UTF-8; they are read as the old code page.
      if (auto value = ini.Get(section, keys[i].first)) values[i] = TrimText(StoredTextToUtf8(*value));
  } catch (...) {
    for (std::size_t i = 0; i < keys.size(); ++i) values[i] = TrimText(keys[i].second);
  }
  return values;
}

void WriteIni(const std::string& folder, const std::string& file, const std::string& section,
              const std::string& key, const std::string& value) {
  WriteIniKeys(folder, file, section, {{key, value}});
}

void WriteIniKeys(const std::string& folder, const std::string& file, const std::string& section,
                  const std::vector<std::pair<std::string, std::string>>& entries) {
  try {
    std::string path = SettingsFilePath(folder, file);
    std::string content;
    // A file that exists but cannot be read is left alone rather than replaced by one holding this key only.
    if (ReadSettingsFile(path, content) == ReadResult::Unreadable) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    IniFile ini(content);
    for (const auto& [key, value] : entries) ini.Set(section, key, value);
    // A key that already holds the value would only cost a synchronous disk write.
    const std::string text = ini.Text();
    if (text == content) return;
    WriteFileAtomically(path, text);
  } catch (...) {
    // Settings are a convenience: a failed write never stops the program.
  }
}

}  // namespace lf
