#pragma once
// The state of a drop-down or single-choice list as a form holds it; the Qt dialog mirrors it.

#include <string>
#include <vector>

namespace lf {

struct ListControl {
  bool Visible = true;
  std::vector<std::string> Items;
  int ListIndex = -1;  // -1: nothing selected
  bool HasFocus = false;

  bool HasSelection() const { return ListIndex >= 0 && ListIndex < static_cast<int>(Items.size()); }
  // The selected item's text; empty when nothing is selected.
  std::string Text() const { return HasSelection() ? Items[static_cast<std::size_t>(ListIndex)] : std::string(); }
};

}  // namespace lf
