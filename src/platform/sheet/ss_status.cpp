/*
 * Turns a spreadsheet status code into an English sentence. One constant table pairs codes with
 * texts, and the lookup walks it from the top, so the order of the rows carries no meaning.
 */
#include "platform/sheet/ss_status.h"

namespace lf {

namespace {
struct StatusText {
  SSStatus status;
  const char* text;
};
// A code added to the enum needs a row here too, or it falls through to the "Unknown" text.
// kSSCancelled and kSSDialogCancelled are both 23, so the one row for 23 answers for both.
constexpr StatusText kStatusTexts[] = {
    {kSSOk, "No error"},
    {kSSInvalidCell, "The row or column is outside the sheet"},
    {kSSInvalidRange, "The range is not valid"},
    {kSSFormulaSyntax, "The formula contains an error"},
    {kSSOutOfMemory, "Not enough memory for this operation"},
    {kSSClipboardEmpty, "The clipboard holds no text to paste"},
    {kSSClipboardUnavailable, "The clipboard cannot be opened"},
    {kSSPasteDoesNotFit, "The pasted cells do not fit on the sheet"},
    {kSSInsertPushesOff, "Cells that are not empty would be pushed off the sheet"},
    {kSSInvalidName, "The name is not valid"},
    {kSSNameNotDefined, "The name is not defined"},
    {kSSInvalidReference, "The reference is not valid"},
    {kSSBadSelection, "This command cannot be used on the current selection"},
    {kSSNothingToSort, "There is nothing to sort"},
    {kSSNotShown, "The sheet is not shown in a window"},
    {kSSNothingToPrint, "There is nothing to print"},
    {kSSPrintFailed, "The sheet could not be printed"},
    {kSSNoChosenPages, "The pages chosen lie beyond the last page of the sheet"},
    {kSSDialogCancelled, "The dialog was cancelled"},
    {kSSFileOpenFailed, "The file cannot be opened"},
    {kSSFileReadFailed, "The file cannot be read"},
    {kSSFileWriteFailed, "The file cannot be written"},
    {kSSFileUnknownFormat, "The file is not in a format the spreadsheet can read"},
    {kSSFileDamaged, "The file is damaged or incomplete"},
    {kSSFileNewerVersion, "The file was written by a newer version of the spreadsheet"},
    {kSSFileEncrypted, "The file is protected by a password"},
    {kSSFileTooLarge, "The file holds more than the sheet can take"},
};
}  // namespace

// Works for any value: 0 gives "No error", and a number without a row, such as 18, gives "Unknown
// spreadsheet error 18" rather than an empty text.
std::string SSErrorNumberToText(SSStatus status) {
  for (const auto& entry : kStatusTexts)
    if (entry.status == status) return entry.text;
  return "Unknown spreadsheet error " + std::to_string(status);
}

}  // namespace lf
