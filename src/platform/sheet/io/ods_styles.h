#pragma once
// The cell styles of an OpenDocument spreadsheet's automatic styles, read into the sheet's cell formats:
// fonts, alignment, borders, a solid fill, and the number format its data style says.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sheet/io/imported_sheet.h"
#include "platform/sheet/sheet.h"

namespace lf {

// The namespaces of the styles' elements and attributes.
enum class OdsStyleNs { Other, Style, Fo, Number };
// An attribute of the element being opened, empty (a null view) when it is not there.
using OdsAttribute = std::function<std::string_view(OdsStyleNs, std::string_view name)>;

// The room a file's styles may take: no more than kMaxFileStyles of a kind, nor more bytes of the texts
// they keep than kMaxSheetText in all, as a few bytes of markup make each and a file that lists more is
// made to fill memory.
class OdsStyleRoom {
 public:
  // Whether one more style can be kept beside kept others of its kind, with texts bytes long; its bytes
  // are counted when it can.
  bool Take(std::size_t kept, std::size_t bytes) {
    if (kept >= kMaxFileStyles || bytes > kMaxSheetText - bytes_) return false;
    bytes_ += bytes;
    return true;
  }

 private:
  std::size_t bytes_ = 0;
};

class OdsCellStyles {
 public:
  // The elements inside office:automatic-styles, as the reader meets them, and their character data.
  void Open(OdsStyleNs ns, std::string_view name, const OdsAttribute& attribute);
  void Close(OdsStyleNs ns, std::string_view name);
  void Characters(std::string_view text);

  // The index in formats of the cell style of that name, its format added on first use (formats[0] is the
  // sheet's plain format); 0 for no style or one that is not a cell style.
  int FormatIndex(std::string_view styleName, std::vector<CellFormat>& formats);
  // Whether a style used named a parent style or a data style that the format could not say.
  bool NamedStylesUsed() const { return namedStylesUsed_; }
  bool NumberFormatsLost() const { return numberFormatsLost_; }
  // Whether cell styles were left out, as the file listed more than the styles keep (Room).
  bool CellStylesLeftOut() const { return cellStylesLeftOut_; }

  // Whether one more style can be kept beside kept others of its kind, with texts (its name and those it
  // names) bytes long, in the room all the automatic styles share.
  bool Room(std::size_t kept, std::size_t bytes) { return room_.Take(kept, bytes); }

 private:
  struct DataStyle {
    std::string family, code;  // one section's code
    std::vector<std::pair<std::string, std::string>> maps;  // condition, the section's style
    bool expressible = true;
  };
  struct CellStyle {
    CellFormat format;
    std::string dataStyle, parent;
  };

  void OpenCellStyleProperty(OdsStyleNs ns, std::string_view name, const OdsAttribute& attribute);
  void OpenDataStyleItem(OdsStyleNs ns, std::string_view name, const OdsAttribute& attribute);
  std::optional<std::string> NumberFormat(const std::string& dataStyle, int depth) const;
  void Literal(std::string_view text);

  struct PendingNumber {
    int integerZeros = 0;
    bool grouping = false;
    int decimals = 0, minDecimals = 0, commas = 0;
    std::vector<std::pair<int, std::string>> embedded;  // texts by their place from the right
  };

  std::map<std::string, CellStyle, std::less<>> cellStyles_;
  std::map<std::string, DataStyle, std::less<>> dataStyles_;
  std::map<std::string, int, std::less<>> indexes_;
  CellStyle* cellStyle_ = nullptr;
  DataStyle* dataStyle_ = nullptr;
  std::string* text_ = nullptr;  // the character data of a literal being read
  std::string pendingText_;
  std::optional<PendingNumber> number_;  // the number being read, finished when it closes
  int embeddedPosition_ = 0;
  OdsStyleRoom room_;
  bool elapsed_ = false, namedStylesUsed_ = false, numberFormatsLost_ = false, cellStylesLeftOut_ = false;
};

}  // namespace lf
