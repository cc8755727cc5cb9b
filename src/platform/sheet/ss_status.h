#pragma once
// The spreadsheet component's status codes. Their texts are in ss_status.cpp, the one table that
// SSErrorNumberToText reads.

#include <cstdint>
#include <string>

namespace lf {

using SSStatus = std::int16_t;

inline constexpr SSStatus kSSOk = 0;
inline constexpr SSStatus kSSCancelled = 23;

// The texts of the codes below live in ss_status.cpp; this reads them.
std::string SSErrorNumberToText(SSStatus status);

enum SSStatusCode : std::int16_t {
  kSSInvalidCell = 1,
  kSSInvalidRange = 2,
  kSSFormulaSyntax = 3,
  kSSOutOfMemory = 4,
  kSSClipboardEmpty = 5,
  kSSClipboardUnavailable = 6,
  kSSPasteDoesNotFit = 7,
  kSSInsertPushesOff = 8,
  kSSInvalidName = 9,
  kSSNameNotDefined = 10,
  kSSInvalidReference = 11,
  kSSBadSelection = 12,
  kSSNothingToSort = 13,
  kSSNotShown = 14,
  kSSNothingToPrint = 15,
  kSSPrintFailed = 16,
  kSSNoChosenPages = 17,
  kSSDialogCancelled = 23,
  // Files: 60 on.
  kSSFileOpenFailed = 60,
  kSSFileReadFailed = 61,
  kSSFileWriteFailed = 62,
  kSSFileUnknownFormat = 63,
  kSSFileDamaged = 64,
  kSSFileNewerVersion = 65,
  kSSFileEncrypted = 66,
  kSSFileTooLarge = 67,
};

}  // namespace lf
