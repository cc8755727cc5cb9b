#pragma once
// How the column properties dialog was closed: its Cancel or Save button, or the operation button of one
// of its tabs. The form keeps the design's texts for it in its Tag ("Cancel", "Save", "0" to "3"); FromTag
// is the one place they are read.

#include <string_view>

namespace lf {

enum class ColumnDialogButton { Cancel, Save, Operation };

struct ColumnDialogResult {
  ColumnDialogButton button = ColumnDialogButton::Cancel;
  int tab = 0;  // Operation: the tab of the button, 0 Annotate, 1 Generate, 2 Transform, 3 Formulate

  // The operation button of a tab, as the column updates and the command line press it for a record's
  // ACTIVETAB.
  static ColumnDialogResult Operation(int tab) { return {ColumnDialogButton::Operation, tab}; }
  // The form's Tag; an empty one (the window was closed) is Cancel.
  static ColumnDialogResult FromTag(std::string_view tag) {
    if (tag == "Save") return {ColumnDialogButton::Save};
    if (tag.size() == 1 && tag[0] >= '0' && tag[0] <= '3') return Operation(tag[0] - '0');
    return {};
  }
  bool operator==(const ColumnDialogResult&) const = default;
};

}  // namespace lf
