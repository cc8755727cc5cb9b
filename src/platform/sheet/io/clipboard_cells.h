#pragma once
// Cells on their way through the clipboard: what a copy offers (the shown values as text and as an HTML
// table with their look, and the program's own copy with formulas, values and formats) and how a paste
// takes it back, from this program or from any other. The facade's SSEditCut, SSEditCopy, SSEditPaste and
// SSEditPasteValues (ss_api.h) are made of these.

#include <optional>
#include <string>
#include <string_view>

#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_status.h"
#include "platform/ui/ui.h"

namespace lf {

ClipboardCells CopyCells(const Sheet& sheet, const CellRange& range);

// Pastes with the first cell at (row, col). The own copy, when it reads, brings its formulas (relative
// references moved by the distance) and its formats, or with valuesOnly the values its cells had; any other
// clipboard gives its text. Returns 0 or a status code; nothing changes on failure.
int PasteCells(Sheet& sheet, int row, int col, const ClipboardCells& cells, bool valuesOnly);
// PasteCells at the selection of cells read from the clipboard (nullopt: it could not be read), as
// SSEditPaste and SSEditPasteValues paste; a caller that read the clipboard already passes what it read.
SSStatus PasteAtSelection(Sheet& sheet, const std::optional<ClipboardCells>& cells, bool valuesOnly);

// The range as an HTML table: each cell's shown text with its font, alignment, fill and borders.
std::string CellsHtml(const Sheet& sheet, const CellRange& range);

}  // namespace lf
