#pragma once
// The desktop program's parts joined as it runs them: the Qt Ui with every dialog registered, the program
// state and the main window attached to both. The program and the screenshot tool both start from here,
// so the tool pictures the windows the program shows.

#include <QLabel>

#include "document/program_state.h"
#include "platform/ui/qt/qt_ui.h"
#include "shell/qt/desktop_windows.h"
#include "shell/qt/main_window.h"

namespace lf {

// The settings that name the font cells and text boxes draw with where the font they name is not installed.
inline constexpr const char* kDisplayFontSection = "Fonts";
inline constexpr const char* kStandInFontKey = "Stand-In Font";
inline constexpr const char* kStandInFontDefault = "Charis SIL";

class DesktopProgram {
 public:
  explicit DesktopProgram(ProgramFolders folders);
  DesktopProgram(const DesktopProgram&) = delete;
  DesktopProgram& operator=(const DesktopProgram&) = delete;

  QtUi ui;
  DesktopWindows windows;
  ProgramState state;
  MainWindow window;
};

}  // namespace lf
