#pragma once
// Context help: which page of the manual F1 opens for the window that has the focus, by the window's design
// name. The column properties dialog has a page for each of its tabs.

#include <string>

namespace lf {

struct HelpPage {
  std::string page;    // a file of the manual ("transform.html"); empty when the window has none of its own
  std::string anchor;  // a place on it ("format"), or empty for its top
};

// window: a design name (frmColumnProperties, FindDlg, frmChild, ...); tab: the column properties
// dialog's current tab (0 Annotate .. 3 Formulate), unused for the others.
HelpPage HelpPageFor(const std::string& window, int tab = 0);

}  // namespace lf
