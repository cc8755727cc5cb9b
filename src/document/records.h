#pragma once
// The records every part of the program shares: one DocumentRecord per lexicon, one ColumnPropertyRecord
// per column that has properties. Field order is the order of the LEX file; reserved fields are carried
// through reading and writing unchanged.

#include <array>
#include <cstdint>
#include <string>

namespace lf {

using int16 = std::int16_t;

struct WebPage {
  int16 New = 0;
  std::string Filename;
  std::string Title;
  std::array<int16, 6> Contents{};  // Contents[0] is the design's Contents(1): column numbers, 0 = none
  int16 ReservedInt = 0;
  std::string ReservedText;

  bool operator==(const WebPage&) const = default;
};

struct WebSettingsBlock {
  std::string Path;
  std::array<WebPage, 6> Pages{};  // Pages[0] is the design's Pages(1)
  int16 MaxRows = 0;

  bool operator==(const WebSettingsBlock&) const = default;
};

struct DocumentRecord {
  std::string State;  // "", "Dirty", "Not dirty", "Unloaded"
  std::string Notes;
  int16 ShowFirst = 0;
  WebSettingsBlock WebSettings;
  // The lexicon's alphabet, its letters between single blanks (util/alphabet_order.h); empty for none. Stored
  // in the text that follows MaxRows, which builds before it read and kept as a reserved field.
  std::string Alphabet;
  std::array<int16, 3> ReservedInt{};
  std::array<std::string, 3> ReservedText{};

  bool operator==(const DocumentRecord&) const = default;
};

inline constexpr const char* kStateDirty = "Dirty";
inline constexpr const char* kStateNotDirty = "Not dirty";
inline constexpr const char* kStateUnloaded = "Unloaded";

// ACTIVETAB values.
enum ColumnOperation : int16 { kAnnotate = 0, kGenerate = 1, kTransform = 2, kFormulate = 3 };

// GENSYM second index: 1 letter code, 2 variable name, 3 member list.
inline constexpr int kGensymLetter = 1;
inline constexpr int kGensymName = 2;
inline constexpr int kGensymMembers = 3;

struct ColumnPropertyRecord {
  int16 LOCATION = 0;
  int16 OwnerDocument = 0;
  std::string HEADING;
  int16 ACTIVETAB = 0;
  std::string ANNOTATION;
  std::string GENPATTERNS;
  // GENSYM[i][j] is the design's GENSYM(i, j + 1): i the variable 0..5, j 0 letter code, 1 name, 2 members.
  std::array<std::array<std::string, 3>, 6> GENSYM{};
  int16 GENWORDCNT = 0;
  int16 ExcludeDuplicates = 0;
  std::array<int16, 5> GenReservedInt{};
  std::array<std::string, 3> GenReservedText{};
  int16 XFMSOURCE = 0;
  std::string XFMITEMS;
  int16 WordBoundarySymbol = 0;
  int16 NullSymbol = 0;
  int16 OperatorSymbol = 0;
  int16 PhaseMarkerSymbol = 0;
  std::array<int16, 4> XfmReservedInt{};
  std::array<std::string, 2> XfmReservedText{};
  int16 FMLFORMULAS = 0;
  int16 FMLLABELS = 0;
  int16 FMLWORDS = 0;
  int16 ConcatSymbol = 0;
  int16 OriginSymbol = 0;
  int16 FMLPASTERESULTS = 0;
  std::array<int16, 5> FmlReservedInt{};
  std::array<std::string, 3> FmlReservedText{};

  bool operator==(const ColumnPropertyRecord&) const = default;
};

// A mark is stored as a position in the characters from "!" (code 33) on; MarkCodePoint (engine) turns it
// back into its character.
inline constexpr int kFirstMarkCode = 33;

// The marks NewColumnRecord gives a record: "#", "0", ">", "/", "+", "?".
inline constexpr int16 kDefaultWordBoundary = 2;
inline constexpr int16 kDefaultNull = 15;
inline constexpr int16 kDefaultOperator = 29;
inline constexpr int16 kDefaultPhaseMarker = 14;
inline constexpr int16 kDefaultConcat = 10;
inline constexpr int16 kDefaultOrigin = 30;

}  // namespace lf
