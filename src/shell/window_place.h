#pragma once
// Where the main window opens: where the user left it (kept in the settings file, section "Main Window"),
// always within the screen's available area, so that from 800 by 600 up its title bar and edges are in
// reach; the first time, its usual size centred on the screen.

#include <optional>

namespace lf {

class ProgramState;

struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool maximized = false;
  bool operator==(const WindowPlace&) const = default;
};

inline constexpr const char* kMainWindowSection = "Main Window";

// The place last written; nullopt when none is stored or it has no size.
std::optional<WindowPlace> ReadMainWindowPlace(const ProgramState& state);
void WriteMainWindowPlace(ProgramState& state, const WindowPlace& place);

// The stored place moved and shrunk into the available area (x, y, width, height of it), or the default size
// centred there when nothing is stored.
WindowPlace FitWindowPlace(const std::optional<WindowPlace>& stored, const WindowPlace& available, int defaultWidth,
                           int defaultHeight);

}  // namespace lf
