#pragma once
// frmViewText: a read-only text shown modally under a caption the caller sets (the read-me file).

#include <string>

#include "platform/ui/ui.h"

namespace lf {

class ViewTextForm : public Form {
 public:
  std::string FormName() const override { return "frmViewText"; }

  std::string caption = "View Text";
  std::string text;
};

}  // namespace lf
