#include "shell/settings.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "document/program_state.h"
#include "engine/util/file_util.h"
#include "engine/util/text_util.h"
#include "shell/ini_file.h"

namespace lf {

namespace {

std::string SettingsFilePath(const ProgramState& state, const std::string& file) {
  return state.folders.config + "/" + file;
}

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

std::string GetIni(const ProgramState& state, const std::string& file, const std::string& section,
                   const std::string& key, const std::string& defaultValue) {
  try {
    std::string content;
    if (ReadSettingsFile(SettingsFilePath(state, file), content) != ReadResult::Read) return TrimText(defaultValue);
    auto value = IniFile(content).Get(section, key);
    // A file damaged by another program may hold bytes that are no UTF-8; they are read as the old code page.
    return TrimText(value ? StoredTextToUtf8(*value) : defaultValue);
  } catch (...) {
    return TrimText(defaultValue);
  }
}

void WriteIni(const ProgramState& state, const std::string& file, const std::string& section,
              const std::string& key, const std::string& value) {
  WriteIniKeys(state, file, section, {{key, value}});
}

void WriteIniKeys(const ProgramState& state, const std::string& file, const std::string& section,
                  const std::vector<std::pair<std::string, std::string>>& entries) {
  try {
    std::string path = SettingsFilePath(state, file);
    std::string content;
    // A file that exists but cannot be read is left alone rather than replaced by one holding this key only.
    if (ReadSettingsFile(path, content) == ReadResult::Unreadable) return;
    std::error_code error;
    std::filesystem::create_directories(state.folders.config, error);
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
