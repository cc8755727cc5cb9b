#pragma once
// The recent-file list and the two menus that show it: the four numbered items of the File menu and the
// quick-open menu at the left end of the menu bar. The menus are produced as data; the main window binds its
// widgets to them whenever the list changed.

#include <array>
#include <string>
#include <vector>

namespace lf {

class ProgramState;

inline constexpr int kMaxRecentFiles = 30;
inline constexpr int kMaxQuickOpenItems = 24;

struct MenuItemState {
  std::string caption;
  bool enabled = false;
};

struct RecentFileMenus {
  // mnuFRecent(1..4); the separator after them is always shown.
  std::array<MenuItemState, 4> mnuFRecent{{{"&1 Recent File", false},
                                           {"&2 Recent File", false},
                                           {"&3 Recent File", false},
                                           {"&4 Recent File", false}}};
  // mnuFilename, the first menu of the menu bar, and its items mnuFilenameFile(1..n); item 1 exists from the
  // start. quickOpenPaths[i] is the path item i + 1 stands for.
  std::string mnuFilenameCaption = "\xC2\xA4";
  std::vector<MenuItemState> mnuFilenameFile{{"Filename", true}};
  std::vector<std::string> quickOpenPaths{""};
};

struct RecentFileList {
  // RecentFiles[0] is entry 1, the most recent. Paths keep their letter case.
  std::vector<std::string> RecentFiles;
  RecentFileMenus menus;

  int RecentCount() const { return static_cast<int>(RecentFiles.size()); }
};

// Which menu item a click came from: File menu item 1..4, or quick-open item 1..n.
enum class RecentMenu { FileMenu, QuickOpen };

void LoadRecentFiles(ProgramState& state);
// LoadRecentFiles, then both menus shown from the list: the program's start, and whatever else changes the
// list in the settings file without having read it first.
void RestoreRecentFiles(ProgramState& state);
void SaveRecentFiles(ProgramState& state);
// After a file was read or written: the list is read again from the settings file (which another program
// may have changed), the path put first and the list written back. May ask for the full path of a bare
// file name.
void AddRecentFile(ProgramState& state, const std::string& path);
void ShowRecentFiles(ProgramState& state);
void BuildQuickOpenMenu(ProgramState& state);
// The path a menu item stands for; empty when it stands for none.
std::string RecentEntryOfItem(const ProgramState& state, RecentMenu menu, int item);

}  // namespace lf
