#pragma once
// The Annotate tab's two popup menus as data: ready-made annotation texts (Template) and the single
// placeholders (Field). Choosing an entry inserts its text into the annotation at the caret; nothing is
// expanded then.

#include <array>
#include <string_view>

namespace lf {

struct AnnotateMenuItem {
  std::string_view caption;  // as the menu shows it: "&&" a literal "&", a single "&" the access key
  std::string_view text;     // what choosing it inserts
};

inline constexpr std::string_view kAnnotateMenuFormName = "frmColumnPropertiesMenu";
inline constexpr std::string_view kAnnotateMenuFormCaption = "Annotate's Popup Menus";
inline constexpr std::string_view kTemplateMenuCaption = "Template";
inline constexpr std::string_view kFieldMenuCaption = "Field";

// mnuTItem 0 to 2; every text ends with CR LF.
const std::array<AnnotateMenuItem, 3>& AnnotateTemplates();
// mnuFItem 0 to 5; each text is its caption without the first two characters.
const std::array<AnnotateMenuItem, 6>& AnnotateFields();

}  // namespace lf
