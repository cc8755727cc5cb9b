#pragma once
// The state of a dialog's controls as its form keeps them: what a check box, a drop-down list or a text box
// holds. The Qt dialog mirrors these both ways; tests set them as a user would.

#include <string>
#include <vector>

namespace lf {

// A drop-down list: its items in order and the chosen one by position, -1 when none is chosen.
struct ListControl {
  std::vector<std::string> items;
  int ListIndex = -1;
  bool Visible = true;
  bool HasFocus = false;

  void AddItem(const std::string& item) { items.push_back(item); }
  void Clear() {
    items.clear();
    ListIndex = -1;
  }
  int ListCount() const { return static_cast<int>(items.size()); }
  bool HasSelection() const { return ListIndex >= 0 && ListIndex < ListCount(); }
  // The chosen item's text; empty when none is chosen.
  std::string Text() const { return HasSelection() ? items[static_cast<std::size_t>(ListIndex)] : std::string(); }
};

// A button whose caption can change while the dialog is open.
struct ButtonControl {
  std::string Caption;
};

}  // namespace lf
