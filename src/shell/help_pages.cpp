/*
 * Maps a window's design name to a page of the manual and a place on it. The column properties
 * dialog chooses its page by tab, while the other windows are looked up in a fixed table by exact
 * name, where several dialogs share one section of the menus page. An unknown name gives a
 * HelpPage with both fields empty.
 */
#include "shell/help_pages.h"

#include <map>

namespace lf {

HelpPage HelpPageFor(const std::string& window, int tab) {
  if (window == "frmColumnProperties") {
    static const char* const kTabPages[] = {"annotate.html", "generate.html", "transform.html", "formulate.html"};
    // A tab outside 0..3 falls back to index 1, generate.html, which keeps the index inside the
    // array.
    return {kTabPages[tab >= 0 && tab < 4 ? tab : 1], ""};
  }
  // Built on the first call that gets here and kept for the later ones.
  static const std::map<std::string, HelpPage> kPages = {
      {"frmMain", {"index.html", ""}},
      {"frmChild", {"getting-started.html", ""}},
      {"frmWizard", {"wizard.html", ""}},
      {"frmWebWizard", {"web-export.html", ""}},
      {"frmDocument", {"menus.html", "lexicon"}},
      {"frmAlphabet", {"menus.html", "alphabet"}},
      {"frmIpaChart", {"menus.html", "ipa-chart"}},
      {"FindDlg", {"menus.html", "edit"}},
      {"dlgSort", {"menus.html", "edit"}},
      {"dlgGoto", {"menus.html", "edit"}},
      {"dlgDefineName", {"menus.html", "edit"}},
      {"ShowOptions", {"menus.html", "format"}},
      {"frmLineInputBox", {"menus.html", "format"}},
      {"dlgFont", {"menus.html", "format"}},
      {"dlgAlignment", {"menus.html", "format"}},
      {"dlgBorder", {"menus.html", "format"}},
      {"dlgPattern", {"menus.html", "format"}},
      {"dlgNumberFormat", {"menus.html", "format"}},
      {"dlgColumnWidth", {"menus.html", "format"}},
      {"dlgRowHeight", {"menus.html", "format"}},
      {"dlgPrint", {"menus.html", "file"}},
      {"dlgPageSetup", {"menus.html", "file"}},
      {"dlgPrintSetup", {"menus.html", "file"}},
      {"frmAboutBox", {"menus.html", "help"}},
      {"frmViewText", {"menus.html", "help"}},
  };
  const auto found = kPages.find(window);
  return found == kPages.end() ? HelpPage{} : found->second;
}

}  // namespace lf
