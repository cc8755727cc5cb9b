// The component's file functions: the sheet block in an open file, files by path, and the choice of
// reader by a file's content.

#include "platform/sheet/io/ss_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

#include "util/file_util.h"
#include "util/text_util.h"
#include "platform/sheet/io/byte_io.h"
#include "platform/sheet/io/code_page.h"
#include "platform/sheet/io/imported_sheet.h"
#include "platform/sheet/io/lookup_arguments.h"
#include "platform/sheet/io/package_reader.h"
#include "platform/sheet/io/sheet_block.h"
#include "platform/sheet/io/text_sheet_reader.h"
#include "platform/sheet/io/xls_reader.h"
#include "platform/sheet/io/xls_writer.h"
#include "platform/sheet/io/xlsx_writer.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_api.h"
#include "platform/sheet/ss_status.h"

namespace lf {

namespace {

// A file larger than this is refused before it is read.
constexpr std::uintmax_t kMaxFileSize = 512u << 20;

// A file's bytes made by encode (which gives the system's reason when it fails, 0 for none), then written
// over path at once.
template <typename Encode>
SSStatus WriteEncoded(const std::string& path, int* systemError, Encode encode) {
  std::string bytes;
  if (int error = 0; !encode(bytes, error)) {
    if (systemError) *systemError = error;
    return kSSFileWriteFailed;
  }
  return WriteFileAtomically(path, bytes, nullptr, systemError) ? kSSOk : static_cast<SSStatus>(kSSFileWriteFailed);
}

}  // namespace

bool CutCellText(std::string& text) {
  if (text.size() <= kMaxCellCharacters) return false;
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A character starts at every byte that is not a continuation of the one before.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (characters++ == kMaxCellCharacters) {
      text.resize(at);
      return true;
    }
  }
  return false;
}

bool AppendCellText(std::string& text, std::string_view more) {
  // An escape of seven bytes ("_x0041_") is the most any character takes in a file.
  constexpr std::size_t kMostBytes = 8 * kMaxCellCharacters;
  if (text.size() + more.size() <= kMostBytes) {
    text += more;
    return false;
  }
  text += more.substr(0, kMostBytes - std::min(text.size(), kMostBytes));
  return true;
}

// A sheet the cells go into as they are read, so that the old one stays as it was until everything is
// in; and what they lost on the way.
struct ImportedSheet::Staged {
  Sheet sheet;
  std::vector<std::pair<std::pair<int, int>, int>> formats;  // a cell's place and its index into formats
  ImportedLosses losses;

  Staged() { sheet.SetAutoRecalc(false); }

  // A file can give one place a format again and again. Once there are more than the sheet has cells,
  // only the last of each place is kept, so that they never take much more room than a full sheet's.
  void Format(std::pair<int, int> place, int xf) {
    if (formats.size() == keepLastAt_) {
      std::stable_sort(formats.begin(), formats.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      auto kept = formats.begin();
      for (auto at = formats.begin(); at != formats.end(); ++at)
        if (std::next(at) == formats.end() || std::next(at)->first != at->first) *kept++ = *at;
      formats.erase(kept, formats.end());
      keepLastAt_ = std::max(kMaxCells, 2 * formats.size());
    }
    formats.push_back({place, xf});
  }

  void Take(std::vector<ImportedCell>& cells) {
    auto setValue = [this](const ImportedCell& c, ImportedCell::Kind kind) {
      switch (kind) {
        case ImportedCell::Kind::Text: sheet.SetText(c.row, c.col, Nfc(c.text)); break;
        case ImportedCell::Kind::Number: sheet.SetNumber(c.row, c.col, c.number); break;
        case ImportedCell::Kind::Boolean: sheet.SetLogical(c.row, c.col, c.number != 0); break;
        case ImportedCell::Kind::Error: {
          CellError e = CellErrorFromText(c.text);
          sheet.SetError(c.row, c.col, e == CellError::None ? CellError::NA : e);
          break;
        }
        case ImportedCell::Kind::Formula:
        case ImportedCell::Kind::Blank: break;
      }
    };
    for (ImportedCell& c : cells) {
      if (!Sheet::ValidCell(c.row, c.col)) continue;
      // Only a text the cell keeps counts as cut, not a formula's result, which is computed again.
      const bool cut = CutCellText(c.text) || c.textCut;
      if (c.kind == ImportedCell::Kind::Formula) {
        // A formula the sheet cannot parse keeps the value the file had cached for it.
        if (sheet.SetFormula(c.row, c.col, Nfc(WithoutExactLookupArgument(c.formula))) != 0) {
          setValue(c, c.cachedKind);
          ++losses.formulasAsValues;
          if (cut) ++losses.textsCut;
        }
      } else {
        setValue(c, c.kind);
        if (c.formulaKeptAsValue) ++losses.formulasAsValues;
        if (cut && c.kind == ImportedCell::Kind::Text) ++losses.textsCut;
      }
      if (c.xf >= 0) Format({c.row, c.col}, c.xf);
    }
    cells.clear();
  }

 private:
  static constexpr std::size_t kMaxCells = static_cast<std::size_t>(Sheet::kMaxRows) * Sheet::kMaxCols;
  std::size_t keepLastAt_ = kMaxCells;
};

void HandOnCells(ImportedSheet& in) {
  constexpr std::size_t kManyCells = 1u << 16;
  if (in.cells.size() < kManyCells) return;
  if (!in.staged) in.staged = std::make_shared<ImportedSheet::Staged>();
  in.staged->Take(in.cells);
}

int ApplyImportedSheet(ImportedSheet& in, Sheet& sheet, ImportedLosses* losses) {
  if (!in.staged) in.staged = std::make_shared<ImportedSheet::Staged>();
  ImportedSheet::Staged& staged = *in.staged;
  staged.Take(in.cells);
  Sheet& fresh = staged.sheet;
  // Only formats that differ from the default, so a file's plain cells stay plain.
  const CellFormat plain;
  std::vector<int> formatIndex(in.formats.size(), 0);
  for (std::size_t k = 0; k < in.formats.size(); ++k)
    if (!(in.formats[k] == plain)) formatIndex[k] = fresh.AddFormat(in.formats[k]);
  for (const auto& [place, xf] : staged.formats)
    if (static_cast<std::size_t>(xf) < formatIndex.size() && formatIndex[static_cast<std::size_t>(xf)] != 0)
      fresh.SetFormatIndex(place.first, place.second, formatIndex[static_cast<std::size_t>(xf)]);
  for (const auto& [col, width] : in.columnWidths)
    if (col >= 1 && col <= Sheet::kMaxCols) fresh.SetColumnWidth(col, static_cast<int>(width * 256 + 0.5));
  for (const auto& [row, height] : in.rowHeights)
    if (row >= 1 && row <= Sheet::kMaxRows) fresh.SetRowHeight(row, height);
  if (in.page) fresh.SetPage(*in.page);
  if (in.gridlines) {
    SheetView view = fresh.View();
    view.gridlines = *in.gridlines;
    fresh.SetView(view);
  }
  fresh.SetAutoRecalc(sheet.AutoRecalc());
  fresh.Recalculate();
  sheet.SwapContents(fresh);
  const ImportedLosses lost = staged.losses;
  in.staged.reset();
  if (losses) *losses = lost;
  return lost.formulasAsValues;
}

SSStatus SSWriteToStream(const Sheet& sheet, std::ostream& out) {
  std::string bytes;
  EncodeSheetBlock(sheet, bytes);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return out.good() ? kSSOk : static_cast<SSStatus>(kSSFileWriteFailed);
}

// Takes just one block from the stream, so after success the position is right behind it and the
// caller can read on. After a failure the error state is cleared and the position goes back to the
// start, if the stream could report one.
SSStatus SSReadFromStream(Sheet& sheet, std::istream& in) {
  const std::istream::pos_type start = in.tellg();
  auto fail = [&](SSStatus status) {
    // The clear must come before seekg, which does nothing on a stream in a failed state.
    in.clear();
    if (start != std::istream::pos_type(-1)) in.seekg(start);
    return status;
  };
  std::string bytes(kSheetBlockHeader, '\0');
  // No bytes at all is a failed read; one to nine bytes are a block cut short.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(kSheetBlockHeader)))
    return fail(in.gcount() == 0 ? kSSFileReadFailed : kSSFileDamaged);
  ByteReader header(bytes);
  // The reads follow the header's layout: 4 bytes of magic, 2 of version and 4 of length make the
  // 10 of kSheetBlockHeader. Older versions pass on to the decoder.
  if (header.Bytes(4) != kSheetBlockMagic) return fail(kSSFileUnknownFormat);
  if (header.U16() > kSheetBlockVersion) return fail(kSSFileNewerVersion);
  const std::uint32_t length = header.U32();
  if (length > kSheetBlockMaxPayload) return fail(kSSFileDamaged);
  // The length is the file's word: read it in pieces, so that a false one costs no more memory than the
  // bytes that are really there.
  constexpr std::size_t kPiece = 1u << 20;
  // A length of 1 GiB with 3 MiB really there stops at the fourth piece, with bytes grown to only
  // a little over 4 MiB.
  std::size_t left = length;
  while (left > 0) {
    std::size_t piece = std::min(left, kPiece);
    std::size_t at = bytes.size();
    bytes.resize(at + piece);
    in.read(bytes.data() + at, static_cast<std::streamsize>(piece));
    if (static_cast<std::size_t>(in.gcount()) != piece) return fail(kSSFileDamaged);
    left -= piece;
  }
  // The decoder expects a whole block, which is why the payload was appended to the header in the
  // same buffer.
  SSStatus status = DecodeSheetBlock(bytes, sheet);
  if (status != kSSOk) return fail(status);
  return kSSOk;
}

SSStatus SSReadFile(Sheet& sheet, const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return kSSFileOpenFailed;
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) return kSSFileOpenFailed;
  if (size > kMaxFileSize) return kSSFileTooLarge;
  std::ifstream file(path, std::ios::binary);
  if (!file) return kSSFileOpenFailed;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (size > 0 && !file.read(bytes.data(), static_cast<std::streamsize>(size))) return kSSFileReadFailed;

  SSStatus status;
  ReadLosses lost;
  if (std::string_view(bytes).substr(0, 4) == kSheetBlockMagic) {
    status = DecodeSheetBlock(bytes, sheet);
  } else {
    ImportedSheet imported;
    status = LooksLikeXls(bytes)       ? ReadXls(bytes, imported)
             : LooksLikePackage(bytes) ? ReadPackageSheet(bytes, imported)
                                       : ReadTextSheet(bytes, imported);
    if (status == kSSOk) {
      ImportedLosses losses;
      ApplyImportedSheet(imported, sheet, &losses);
      lost = {losses.formulasAsValues, losses.textsCut, imported.cellsLeftOut, std::move(imported.leftOut)};
    }
  }
  if (status != kSSOk) return status;
  sheet.SetLastReadLosses(lost);
  sheet.SetFileName(path);
  sheet.SetChanged(false);
  return kSSOk;
}

// Unlike SSReadFile, this sets neither the sheet's file name nor its changed flag.
SSStatus SSWriteFile(Sheet& sheet, const std::string& path, int* systemError) {
  std::string bytes;
  EncodeSheetBlock(sheet, bytes);
  return WriteFileAtomically(path, bytes, nullptr, systemError) ? kSSOk : static_cast<SSStatus>(kSSFileWriteFailed);
}

SSStatus SSWriteExcel4(Sheet& sheet, const std::string& path, int* systemError) {
  std::string bytes;
  int lossy = 0, asValue = 0;
  EncodeExcel4(sheet, bytes, lossy, asValue);
  if (!WriteFileAtomically(path, bytes, nullptr, systemError)) return kSSFileWriteFailed;
  // Recorded only once the file is written, so after a failed write the counts of the earlier
  // export remain.
  sheet.SetLastExcelLosses({lossy, asValue});
  return kSSOk;
}

SSStatus SSWriteXlsx(const Sheet& sheet, const std::string& path, int* systemError) {
  return WriteEncoded(path, systemError,
                      [&](std::string& bytes, int& error) { return EncodeXlsx(sheet, path, bytes, &error); });
}

SSStatus SSWriteOds(const Sheet& sheet, const std::string& path, int* systemError) {
  return WriteEncoded(path, systemError, [&](std::string& bytes, int&) { return EncodeOds(sheet, bytes); });
}

int SSLastExcelLossyCells(const Sheet& sheet) { return sheet.LastExcelLosses().lossyCells; }

int SSLastExcelFormulasAsValues(const Sheet& sheet) { return sheet.LastExcelLosses().formulasAsValues; }

int SSLastReadFormulasAsValues(const Sheet& sheet) { return sheet.LastReadLosses().formulasAsValues; }

int SSLastReadTextsCut(const Sheet& sheet) { return sheet.LastReadLosses().textsCut; }

std::uint64_t SSLastReadCellsLeftOut(const Sheet& sheet) { return sheet.LastReadLosses().cellsLeftOut; }

const std::vector<std::string>& SSLastReadLeftOut(const Sheet& sheet) { return sheet.LastReadLosses().leftOut; }

int SSLongTextCells(const Sheet& sheet) {
  int count = 0;
  sheet.ForEachCell([&count](const CellView& c) {
    if (c.type != CellType::Text || !c.formula.empty()) return;
    // Only a long text, or one with a run to escape, can grow past what a cell holds: no copy of the others.
    if (c.text.size() <= kMaxCellCharacters && c.text.find("_x") == std::string_view::npos) return;
    std::string text;
    if (XlsxCellText(c.text, text)) ++count;
  });
  return count;
}

}  // namespace lf
