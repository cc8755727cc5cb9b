/*
 * Keeps the format strip in line with the active sheet and writes its clicks into the selection.
 * RefreshToolbar reads the reference, font and alignment into a ToolbarState; the commands make
 * their change inside RecordStep, scoped to the selection, and do nothing without an active
 * lexicon. The two click functions choose between setting and clearing by the button state last
 * shown, not by the cell, so the strip must be refreshed when the selection moves.
 */
#include "shell/toolbar.h"

#include <algorithm>
#include <charconv>

#include "document/errors.h"
#include "platform/sheet/ss_api.h"
#include "platform/ui/ui.h"
#include "util/number_text.h"

namespace lf {

namespace {

// The horizontal codes of left, centre, right and centre across the selection; 1 is general.
constexpr int kAlignCodes[] = {2, 3, 4, 7};
constexpr int kAlignGeneral = 1;

// Returns a reference so that the caller can change the flag in place. The order is that of
// faceDown and kFaceSteps.
bool& FaceOf(SSFont& font, int face) { return face == 0 ? font.bold : face == 1 ? font.italic : font.underline; }

// Sizes are read in twentieths of a point and written in whole points.
int Points(const SSFont& font) { return (font.size + 10) / 20; }

// The sheet takes the whole font in one call, so callers read the current font first and hand back
// the attributes they don't mean to change.
SSStatus WriteFont(Sheet& sheet, const SSFont& font, const std::string& name, int points) {
  return SSSetFont(sheet, name, points, font.bold, font.italic, font.underline, font.strikeout, font.colour,
                   font.outline, font.shadow);
}

void Inform(ProgramState& state, const std::string& text, const std::string& title) {
  state.ui.MessageBox(text, title, MsgIcon::Information, MsgButtons::Ok);
}

}  // namespace

// The list is built at the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<std::string>& FontSizeChoices() {
  static const std::vector<std::string> sizes = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                                 "20", "22", "24", "26", "28", "36", "48", "72"};
  return sizes;
}

void RefreshToolbar(ProgramState& state, const std::vector<std::string>& fontNames, ToolbarState& toolbar) {
  if (!HasActiveLexicon(state)) return;
  Sheet& sheet = ActiveSheetHandle(state);
  toolbar.reference = sheet.SelectionReference();

  SSFont font;
  ReportSheetError(state, SSGetFont(sheet, font));
  toolbar.cellFontName = font.name;
  // Dividing by 20.0 keeps half points: a stored 210 is shown as 10.5, where Points would give 11.
  toolbar.cellSizeText = WriteDecimal(font.size / 20.0, std::chars_format::general, 6);
  // The index is a position in fontNames, so the caller must pass the names in the order its font
  // box lists them.
  const auto found = std::find(fontNames.begin(), fontNames.end(), font.name);
  if (found != fontNames.end()) {
    toolbar.fontIndex = static_cast<int>(found - fontNames.begin());
    toolbar.sizeText = toolbar.cellSizeText;
  } else {
    toolbar.fontIndex = -1;
    toolbar.sizeText.clear();
  }
  toolbar.faceDown = {font.bold, font.italic, font.underline};

  // Cleared before the read, so that a failed one leaves no alignment button pressed.
  toolbar.alignDown = {};
  SSAlignment alignment;
  if (SSGetAlignment(sheet, alignment) != kSSOk) return;
  // The four codes differ, so at most one button is pressed; general alignment, 1, matches none of
  // them.
  for (std::size_t i = 0; i < 4; ++i) toolbar.alignDown[i] = alignment.horizontal == kAlignCodes[i];
}

void ToolbarTick(const ProgramState& state, ToolbarState& toolbar) {
  for (const auto& slot : state.documents)
    if (slot.window && slot.window->open) return;
  toolbar.faceDown = {};
  toolbar.alignDown = {};
}

// The steps the style and alignment buttons make, as Edit > Undo names them.
constexpr const char* kFaceSteps[] = {"Bold", "Italic", "Underline"};
// Indexed by align, like kAlignCodes and alignDown: the three must keep the same order, and align
// must be 0 to 3.
constexpr const char* kAlignSteps[] = {"Align Left", "Centre", "Align Right", "Centre Across Selection"};

void ApplyFontName(ProgramState& state, const std::string& name) {
  if (!HasActiveLexicon(state)) return;
  RecordStep(state, "Font", FormatScope(ActiveSheetHandle(state).Selection()), [&] {
    Sheet& sheet = ActiveSheetHandle(state);
    SSFont font;
    ReportSheetError(state, SSGetFont(sheet, font));
    // An empty name writes nothing. Otherwise the size goes back in whole points, so choosing a
    // face also rounds it: a stored 210 becomes (210 + 10) / 20 = 11 points.
    if (!name.empty()) ReportSheetError(state, WriteFont(sheet, font, name, Points(font)));
  });
}

void ApplyFontSize(ProgramState& state, const std::string& sizeText) {
  if (!HasActiveLexicon(state)) return;
  RecordStep(state, "Font Size", FormatScope(ActiveSheetHandle(state).Selection()), [&] {
    Sheet& sheet = ActiveSheetHandle(state);
    SSFont font;
    ReportSheetError(state, SSGetFont(sheet, font));
    // The box's numeric value: its leading digits, 0 when it starts with none.
    int points = 0;
    // For an empty or all-blank text the search gives npos; the min turns that into the text's
    // length, so substr returns an empty string instead of throwing.
    const std::string text = sizeText.substr(std::min(sizeText.find_first_not_of(' '), sizeText.size()));
    // Parsing stops at the first character that is no digit: " 12pt" gives 12 and "10.5" gives 10.
    // A number too large for an int leaves points at 0.
    std::from_chars(text.data(), text.data() + text.size(), points);
    const SSStatus status = WriteFont(sheet, font, font.name, points);
    if (status != kSSOk)
      state.ui.MessageBox("VTI Error #" + std::to_string(status), state.AppTitle, MsgIcon::None, MsgButtons::Ok);
  });
}

void ClickFaceButton(ProgramState& state, int face, ToolbarState& toolbar) {
  if (!HasActiveLexicon(state)) return;
  RecordStep(state, kFaceSteps[face], FormatScope(ActiveSheetHandle(state).Selection()), [&] {
    Sheet& sheet = ActiveSheetHandle(state);
    // The shown state decides: a raised Bold button sets bold even where the current cell is bold
    // already.
    const bool pressed = toolbar.faceDown[static_cast<std::size_t>(face)];
    SSFont font;
    SSStatus status = SSGetFont(sheet, font);
    if (status != kSSOk) {
      if (pressed) {
        ReportSheetError(state, status);
      } else {
        Inform(state, "Spreadsheet Error #" + std::to_string(status) + "SSGetFont Failed.", "Format Font");
      }
    }
    FaceOf(font, face) = !pressed;
    status = WriteFont(sheet, font, font.name, Points(font));
    if (status != kSSOk) {
      if (pressed) {
        ReportSheetError(state, status);
      } else {
        Inform(state, "Spreadsheet Error #" + std::to_string(status) + "SSSetFont Failed.", "Format Font");
      }
      // Leaves before the flip below, so after a failed write the button still shows its former
      // state.
      return;
    }
    toolbar.faceDown[static_cast<std::size_t>(face)] = !pressed;
  });
}

void ClickAlignButton(ProgramState& state, int align, ToolbarState& toolbar) {
  if (!HasActiveLexicon(state)) return;
  RecordStep(state, kAlignSteps[align], FormatScope(ActiveSheetHandle(state).Selection()), [&] {
    Sheet& sheet = ActiveSheetHandle(state);
    const bool pressed = toolbar.alignDown[static_cast<std::size_t>(align)];
    // The raised button's messages have two dashes, the pressed one's one dash, as they always had.
    const std::string getPrefix = pressed ? "Spreadsheet Error - " : "Spreadsheet Error --";
    const std::string setPrefix = pressed ? "Spreadsheet Error - " : "Spreadsheet Error -- ";
    // The alignments exclude each other, so the button pressed before must come up when another is
    // chosen.
    if (!pressed) toolbar.alignDown = {};
    SSAlignment alignment;
    SSStatus status = SSGetAlignment(sheet, alignment);
    const bool read = status == kSSOk;
    if (!read) Inform(state, getPrefix + std::to_string(status) + "\nCan't Get Alignment.", "Alignment");
    if (read || pressed) {
      // Only the horizontal code changes. A click on raised button 3 writes 7; a click on it while
      // pressed writes 1.
      alignment.horizontal = pressed ? kAlignGeneral : kAlignCodes[align];
      status = SSSetAlignment(sheet, alignment);
      if (status != kSSOk) Inform(state, setPrefix + std::to_string(status) + "\nAlignment Failed.", "Alignment");
    }
    toolbar.alignDown[static_cast<std::size_t>(align)] = !pressed;
  });
}

}  // namespace lf
