#pragma once
// LEX files: a whole lexicon, cells and properties, in one binary file.
//
// Layout (every integer a signed 16-bit little-endian number; a text is a 16-bit little-endian byte
// count L, 0 to 65,535, and L bytes of UTF-8, with no terminator):
//   1. the sheet block, written and read by the spreadsheet component (the program never looks inside)
//   2. the format version (2; 1 in old files, with the short document record)
//   3. the DocumentRecord, every field in the order of records.h; in version 1: a text (ignored), Notes,
//      ShowFirst
//   4. the record count n
//   5. n ColumnPropertyRecords, every field in the order of records.h; GENSYM as 18 texts with the
//      variable (first index) varying fastest
// Whatever follows the last record is ignored. A file that ends before its last record is damaged: the
// fields beyond the end read as 0 and as empty texts, and the records that have not begun by then are
// not made.

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "document/records.h"

namespace lf {

class ProgramState;

inline constexpr int16 kLexFormatVersion = 2;
// A text's byte count is an unsigned 16-bit number.
inline constexpr std::size_t kMaxLexTextBytes = 65535;
// Where the "New File Format" message sends the user for a newer version.
inline constexpr const char* kDownloadLocation = "https://lexiforge.invalid/download";

// Reads path into the lexicon window created last (slot DocumentCount): the sheet, the document record
// and the column records, which are appended to the list with that slot as their owner. True when the
// sheet was read (also when only the sheet could be used, for a file of a newer format). Every failure is
// reported to the user here, with the file's name and afterFailure (a sentence of advice, or empty) after
// the reason; a failed read leaves the column list as it was.
bool ReadLex(ProgramState& state, const std::string& path, const std::string& afterFailure = {});

// Writes the active lexicon to path: its sheet, document record and the column records it owns that have
// a column (LOCATION not 0), in list order. The file is written beside path and renamed over it, so a
// failed save leaves the old file. On success the active window's caption becomes path. Every failure is
// reported to the user here.
bool SaveLex(ProgramState& state, const std::string& path);

// The part of a LEX file behind the sheet block, apart from files and windows.
struct LexProperties {
  int16 version = 0;
  bool hasDocument = false;  // version 1 or 2: `document` holds what the file gave
  DocumentRecord document;   // in a version 1 file only Notes and ShowFirst
  std::vector<ColumnPropertyRecord> columns;
  bool corrupted = false;  // one or more column records could not be read whole, or the file ended early
};

enum class LexReadOutcome { Read, NewerFormat, Failed };

struct LexReadResult {
  LexReadOutcome outcome = LexReadOutcome::Read;
  int errorNumber = 0;  // when Failed: the program's error number and a text for the user
  std::string errorText;
};

// Reads the properties from in's position on. maxRecords is how many column records the list can still
// take; a file that holds more fails. A file of a newer format is not read beyond its version.
LexReadResult ReadLexProperties(std::istream& in, LexProperties& out, int maxRecords = 32767);

// Appends format version 2, document, the count and the records to out. False when a text is longer than
// a LEX file can hold; tooLong then says which text and how long it is, and out is unchanged.
bool WriteLexProperties(std::string& out, const DocumentRecord& document,
                        const std::vector<const ColumnPropertyRecord*>& columns, std::string* tooLong);

}  // namespace lf
