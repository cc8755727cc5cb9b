/*
 * Keeps the list of recently used files in step with the settings file and with the two menus made
 * from it. Adding a path reads the stored list again, puts the path first, rebuilds both menus and
 * writes the list back. The menus are plain data in ProgramState: each builder fills its part from
 * the list as it stands and then tells the windows, so the builders must run after the list has
 * changed. A click is turned back into a path from that same data.
 */
#include "document/recent_files.h"

#include <algorithm>
#include <exception>
#include <new>

#include "document/error_codes.h"
#include "document/errors.h"
#include "document/program_state.h"
#include "util/file_util.h"
#include "util/text_util.h"
#include "platform/ui/ui.h"
#include "util/settings.h"

namespace lf {

namespace {

constexpr const char* kSection = "Recent Files";
constexpr const char* kCountKey = "Number Of Recent Files";
constexpr const char* kPlace = "RecentFileList_Open";

// Loading and saving both take their keys from here, counted from 1, so entry 1 is "File(1)".
std::string EntryKey(int n) { return "File(" + std::to_string(n) + ")"; }

void ReportListError(ProgramState& state, const std::exception& failure) {
  // The cast tells lack of memory, which gets the fixed error text, from other failures, which are
  // reported in their own words.
  bool memory = dynamic_cast<const std::bad_alloc*>(&failure) != nullptr;
  int number = memory ? kErrOutOfMemory : kErrInvalidArgument;
  ReportUnexpectedError(state, number, memory ? ErrorText(number) : failure.what(), kPlace);
}

void ListChanged(ProgramState& state) {
  state.windows.RecentFilesChanged();
}

// The folder shown behind a repeated name: at most its last 12 characters, from the first "/" among them.
std::string ShortDirectory(const std::string& directory) {
  // Counted in code points, so no multi-byte character is cut. For "/data/old/words/finnish" the
  // last 12 are "ords/finnish", and from the slash on this gives ".../finnish".
  std::u32string characters = ToCodePoints(directory);
  if (characters.size() <= 12) return directory;
  std::u32string last = characters.substr(characters.size() - 12);
  std::size_t slash = last.find(U'/');
  if (slash != std::u32string::npos) last = last.substr(slash);
  return "..." + FromCodePoints(last);
}

}  // namespace

void LoadRecentFiles(ProgramState& state) {
  RecentFileList& list = state.recentFiles;
  try {
    // The number stays a double until it is limited, so a huge stored count cannot overflow the
    // int: 1000000000000 becomes 30, and 2.7 becomes 2.
    double stored = LeadingNumber(GetIni(state.folders.config, state.SettingsFile, kSection, kCountKey, "0"));
    // A count outside 0..30 comes from a damaged file; the list never holds more than 30.
    int count = stored < 0 ? 0 : stored > kMaxRecentFiles ? kMaxRecentFiles : static_cast<int>(stored);
    std::vector<std::pair<std::string, std::string>> keys;
    for (int n = 1; n <= count; ++n) keys.emplace_back(EntryKey(n), "");
    // The list is replaced only when reading has succeeded; an exception before that leaves the
    // former list in place.
    list.RecentFiles = GetIniKeys(state.folders.config, state.SettingsFile, kSection, keys);
  } catch (const std::exception& failure) {
    ReportListError(state, failure);
  }
}

void RestoreRecentFiles(ProgramState& state) {
  LoadRecentFiles(state);
  ShowRecentFiles(state);
  BuildQuickOpenMenu(state);
}

void SaveRecentFiles(ProgramState& state) {
  const RecentFileList& list = state.recentFiles;
  try {
    // One writing of the settings file for the whole list, not one for each entry.
    std::vector<std::pair<std::string, std::string>> entries{{kCountKey, " " + std::to_string(list.RecentCount())}};
    // The count and the entries go out together, because loading asks for just as many File(n)
    // keys as the count says.
    for (int n = 1; n <= list.RecentCount(); ++n)
      entries.emplace_back(EntryKey(n), list.RecentFiles[static_cast<std::size_t>(n - 1)]);
    WriteIniKeys(state.folders.config, state.SettingsFile, kSection, entries);
  } catch (const std::exception& failure) {
    ReportListError(state, failure);
  }
}

void AddRecentFile(ProgramState& state, const std::string& path) {
  std::vector<std::string>& files = state.recentFiles.RecentFiles;
  // The list as the settings file has it now: the command-line program, or another window of this
  // program, may have added to it since it was read, and writing the list from memory would drop that.
  const std::vector<std::string> known = files;
  LoadRecentFiles(state);
  // For the ways out that add nothing: the menus are rebuilt only if the reading above brought a
  // different list. The reference files shows the list just read, known the one before it.
  const auto unchanged = [&] {
    if (files == known) return;
    ShowRecentFiles(state);
    BuildQuickOpenMenu(state);
  };
  try {
    std::string entry = path;
    if (entry.empty() || !FileExists(entry)) return unchanged();
    // A path already in first place needs no move, so the settings file is not written again.
    if (!files.empty() && entry == files.front()) return unchanged();
    // A name without "/" would mean a different file in each working folder, so the user is asked
    // for its full path.
    if (entry.find('/') == std::string::npos) {
      entry = state.ui.LineInputBox("Please specify the path for " + entry + ":", "Recent File", entry);
      // A cancelled box gives no path; an empty entry would stand for no file.
      if (entry.empty()) return unchanged();
    }
    // A path already listed moves to the front, so it never stands twice: adding c to a, b, c
    // gives c, a, b. Otherwise a full list drops its oldest entry, which keeps it at 30. The
    // comparison is exact, letter case included.
    auto found = std::find(files.begin(), files.end(), entry);
    if (found != files.end()) {
      files.erase(found);
    } else if (files.size() >= kMaxRecentFiles) {
      files.pop_back();
    }
    files.insert(files.begin(), entry);
  } catch (const std::exception& failure) {
    ReportListError(state, failure);
    return;
  }
  // The menus follow the list in memory before it is written, so they show the new entry even if
  // writing fails.
  ShowRecentFiles(state);
  BuildQuickOpenMenu(state);
  SaveRecentFiles(state);
}

void ShowRecentFiles(ProgramState& state) {
  RecentFileList& list = state.recentFiles;
  for (int i = 1; i <= 4; ++i) {
    MenuItemState& item = list.menus.mnuFRecent[static_cast<std::size_t>(i - 1)];
    if (i <= list.RecentCount()) {
      item.caption = "&" + std::to_string(i) + " " + FileNamePart(list.RecentFiles[static_cast<std::size_t>(i - 1)]);
      item.enabled = true;
    } else {
      // All four items stay in place; one without an entry gets its placeholder caption back and
      // cannot be chosen.
      item.caption = "&" + std::to_string(i) + " Recent File";
      item.enabled = false;
    }
  }
  ListChanged(state);
}

void BuildQuickOpenMenu(ProgramState& state) {
  RecentFileList& list = state.recentFiles;
  RecentFileMenus& menus = list.menus;
  if (list.RecentCount() == 0) {
    // front() is valid here because the menu starts with one item and none is ever removed.
    menus.mnuFilenameFile.front().enabled = false;
    ListChanged(state);
    return;
  }

  struct Choice {
    std::string name, path;
  };
  std::vector<Choice> choices;
  std::vector<std::string> bareNames;
  for (const auto& entry : list.RecentFiles) {
    // The limit counts accepted files, not entries looked at, so a missing file does not use up
    // one of the 24 places.
    if (choices.size() >= kMaxQuickOpenItems) break;
    std::string drive = entry.substr(0, 2);
    // The drive test stands first, so for A: and B: the file is not looked up at all.
    if (drive == "A:" || drive == "B:" || !FileExists(entry)) continue;
    std::string name = FileNamePart(entry);
    bool repeated = std::find(bareNames.begin(), bareNames.end(), name) != bareNames.end();
    // The bare name is stored before the folder is added to it, so a third file of that name is
    // recognised too. The first one, the most recent, keeps its name alone.
    bareNames.push_back(name);
    if (repeated) name += " (" + ShortDirectory(DirectoryPart(entry)) + ")";
    choices.push_back({name, entry});
  }

  // The same exchange sort as SortStrings, so that the paths move with their names.
  std::vector<std::string> keys;
  // Upper-case keys make the order ignore letter case. They are swapped together with the choices,
  // or later comparisons would judge the wrong entry: C, A, B becomes A, C, B and then A, B, C.
  for (const auto& choice : choices) keys.push_back(ToUpper(choice.name));
  for (std::size_t i = 0; i < choices.size(); ++i) {
    for (std::size_t j = i + 1; j < choices.size(); ++j) {
      if (keys[j] < keys[i]) {
        std::swap(keys[i], keys[j]);
        std::swap(choices[i], choices[j]);
      }
    }
  }

  for (std::size_t index = 0; index < choices.size(); ++index) {
    int i = static_cast<int>(index) + 1;
    std::string caption;
    if (i < 10) {
      // Whether blanks are put in front depends on the whole list, not on the choices shown: item
      // 3 begins "  &3" with 12 recent files and "&3" with 5. From item 10 on there is neither
      // blank nor "&".
      caption = (list.RecentCount() >= 10 ? "  &" : "&") + std::to_string(i) + " " + choices[index].name;
    } else {
      caption = std::to_string(i) + " " + choices[index].name;
    }
    // Captions and paths grow together, one item at a time, so that an index means the same file
    // in both.
    if (index >= menus.mnuFilenameFile.size()) {
      menus.mnuFilenameFile.emplace_back();
      menus.quickOpenPaths.emplace_back();
    }
    menus.mnuFilenameFile[index] = MenuItemState{caption, true};
    menus.quickOpenPaths[index] = choices[index].path;
  }
  ListChanged(state);
}

std::string RecentEntryOfItem(const ProgramState& state, RecentMenu menu, int item) {
  const RecentFileList& list = state.recentFiles;
  // Must come before the subtraction below, as item 0 would wrap round to a huge unsigned index.
  if (item < 1) return {};
  auto index = static_cast<std::size_t>(item - 1);
  // The File menu follows the list's own order, while the quick-open menu is filtered and sorted,
  // so its items are looked up in the paths stored when it was built.
  if (menu == RecentMenu::FileMenu) return item <= list.RecentCount() ? list.RecentFiles[index] : std::string();
  return index < list.menus.quickOpenPaths.size() ? list.menus.quickOpenPaths[index] : std::string();
}

}  // namespace lf
