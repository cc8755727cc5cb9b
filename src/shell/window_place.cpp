/*
 * Stores the main window's place as whole numbers in one settings section and fits a place into an
 * available area. ReadMainWindowPlace returns nullopt for a place without a size, which
 * FitWindowPlace takes as the sign to centre the default size.
 */
#include "shell/window_place.h"

#include <algorithm>
#include <string>

#include "document/program_state.h"
#include "util/settings.h"
#include "util/text_util.h"

namespace lf {

namespace {

int Read(const ProgramState& state, const char* key) {
  return static_cast<int>(LeadingNumber(GetIni(state.folders.config, state.SettingsFile, kMainWindowSection, key, "0")));
}

}  // namespace

std::optional<WindowPlace> ReadMainWindowPlace(const ProgramState& state) {
  WindowPlace place{Read(state, "Left"), Read(state, "Top"), Read(state, "Width"), Read(state, "Height"),
                    Read(state, "Maximized") != 0};
  // A missing key reads as 0, so a file without Width or Height ends here too. Left and Top may be
  // zero or negative.
  if (place.width <= 0 || place.height <= 0) return std::nullopt;
  return place;
}

void WriteMainWindowPlace(ProgramState& state, const WindowPlace& place) {
  WriteIniKeys(state.folders.config, state.SettingsFile, kMainWindowSection,
               {{"Left", std::to_string(place.x)},
                {"Top", std::to_string(place.y)},
                {"Width", std::to_string(place.width)},
                {"Height", std::to_string(place.height)},
                {"Maximized", place.maximized ? "1" : "0"}});
}

WindowPlace FitWindowPlace(const std::optional<WindowPlace>& stored, const WindowPlace& available, int defaultWidth,
                           int defaultHeight) {
  WindowPlace place;
  if (stored) {
    place = *stored;
  } else {
    place.width = defaultWidth;
    place.height = defaultHeight;
  }
  // The size is fitted before the position, because the limits below subtract it.
  place.width = std::clamp(place.width, 1, std::max(1, available.width));
  place.height = std::clamp(place.height, 1, std::max(1, available.height));
  if (!stored) {
    place.x = available.x + (available.width - place.width) / 2;
    place.y = available.y + (available.height - place.height) / 2;
  }
  // In an area from 0 to 1920, a window 800 wide stored at 1500 moves to 1920 - 800 = 1120.
  place.x = std::clamp(place.x, available.x, available.x + available.width - place.width);
  place.y = std::clamp(place.y, available.y, available.y + available.height - place.height);
  return place;
}

}  // namespace lf
