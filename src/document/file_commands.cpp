#include "document/file_commands.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <vector>

#include "document/document_window_form.h"
#include "document/error_codes.h"
#include "document/errors.h"
#include "document/lex_file.h"
#include "document/program_state.h"
#include "document/template_file.h"
#include "util/file_util.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/ss_api.h"
#include "platform/ui/ui.h"
#include "document/recent_files.h"

namespace lf {

namespace {

namespace fs = std::filesystem;

// The window made for a file being opened goes again, with any column records read for it, unless the
// open finished: whichever way OpenFile leaves, exceptions included, its number is then free for the next
// window and the previous window is active again.
class UnfinishedDocument {
 public:
  // To be made after CreateDocument but before any reader runs: the number of column records taken
  // here is the mark to which Discard cuts the list back.
  UnfinishedDocument(ProgramState& state, int document, int previousActive)
      : state_(state), document_(document), previousActive_(previousActive), columns_(state.columns.size()) {}
  ~UnfinishedDocument() { Discard(); }
  UnfinishedDocument(const UnfinishedDocument&) = delete;
  UnfinishedDocument& operator=(const UnfinishedDocument&) = delete;

  // From here on neither the destructor nor an explicit Discard removes anything.
  void Keep() { settled_ = true; }
  void Discard() {
    if (settled_) return;
    // Set before the work, so that the destructor does not repeat a Discard already made by a
    // failure path.
    settled_ = true;
    // The window is removed only while it is still the last one; otherwise pop_back would take
    // another document.
    if (state_.DocumentCount() == document_) state_.documents.pop_back();
    if (state_.columns.size() > columns_) state_.columns.resize(columns_);
    state_.activeDocument = previousActive_;
  }

 private:
  ProgramState& state_;
  const int document_;
  const int previousActive_;
  const std::size_t columns_;
  bool settled_ = false;
};

constexpr const char* kLexBackupPrefix = "LX";

// For a LEX file that could not be read: its newest backup, when there is one, as a sentence of advice.
std::string NewestBackupAdvice(const std::string& path) {
  const std::string newest = BackupPath(path, kLexBackupPrefix, 1);
  if (!FileExists(newest)) return {};
  return "Its last backup, " + FileNamePart(newest) + ", may still be whole.";
}

// Shifts the backups of a LEX file that was just read whole, so that the newest backup is the file as it
// lay on disk at this open; a file that cannot be read never pushes a good backup out. When the backups
// cannot be shifted the lexicon stays open, and this gives what the user is told: that no backup was
// made, and why. Empty when the backup was made.
std::string BackUpAfterOpening(const std::string& path) {
  int errorNumber = 0;
  if (RotateBackups(path, kLexBackupPrefix, BackupFileOps::System(), &errorNumber)) return {};
  return "The file " + path + " was opened, but no backup of it was made: the backups beside it (" +
         FileNamePart(BackupPath(path, kLexBackupPrefix, 1)) + " and on) could not be shifted.  " +
         WithFinalPoint(std::strerror(errorNumber)) + "  The backups are as they were.";
}

std::string Counted(std::uint64_t count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string Counted(int count, const std::string& one, const std::string& many) {
  return Counted(static_cast<std::uint64_t>(count), one, many);
}

// The items as a list in words: "a", "a and b", "a, b and c".
std::string InWords(const std::vector<std::string>& items) {
  std::string list;
  for (std::size_t k = 0; k < items.size(); ++k) list += (k == 0 ? "" : k + 1 == items.size() ? " and " : ", ") + items[k];
  return list;
}

// What the file just read into sheet could not keep as the file had it, as the sentences of the note
// after the open; empty when it kept everything.
std::string ReadLossesNote(const Sheet& sheet) {
  std::vector<std::string> sentences;
  if (const int asValues = SSLastReadFormulasAsValues(sheet); asValues > 0)
    sentences.push_back(asValues == 1 ? std::string("1 formula in it could not be read as a formula; its cell holds the value "
                                                    "the file had stored for it.")
                                      : std::to_string(asValues) +
                                            " formulas in it could not be read as formulas; their cells hold the values "
                                            "the file had stored for them.");
  if (const int cut = SSLastReadTextsCut(sheet); cut > 0)
    sentences.push_back(Counted(cut, "cell's text was", "cells' texts were") +
                        " longer than the 32,767 characters a cell holds; " + (cut == 1 ? "it was" : "they were") +
                        " cut there.");
  if (const std::uint64_t out = SSLastReadCellsLeftOut(sheet); out > 0)
    sentences.push_back(Counted(out, "cell lies", "cells lie") + " beyond the sheet's 16,384 rows and 256 columns; " +
                        (out == 1 ? "it was" : "they were") + " left out.");
  if (const std::vector<std::string>& leftOut = SSLastReadLeftOut(sheet); !leftOut.empty()) {
    sentences.push_back("its " + InWords(leftOut) + " could not be read; they were left out.");
  }
  std::string note;
  for (std::size_t i = 0; i < sentences.size(); ++i) note += (i > 0 ? "  Also, " : "") + sentences[i];
  return note;
}

// What a worksheet file just written could not keep of lexicon d, as the sentences of the note after the
// save; empty when it kept everything. kind names the format ("an Excel 4.0 worksheet"), ext is its
// extension; only an Excel 4.0 worksheet loses characters and formulas, the workbooks keep both, and an
// Excel workbook cuts the texts longer than its cells hold.
std::string SheetFileLosses(ProgramState& state, const Sheet& sheet, int d, const std::string& kind,
                            const std::string& ext) {
  const bool excel4 = ext == "XLS";
  std::vector<std::string> sentences;
  if (const int cut = ext == "XLSX" ? SSLongTextCells(sheet) : 0; cut > 0) {
    sentences.push_back(Counted(cut, "cell holds a text", "cells hold texts") +
                        " longer than the 32,767 characters a cell of an Excel workbook holds; " +
                        (cut == 1 ? "it was" : "they were") + " cut there.  ");
  }
  if (const int lossy = excel4 ? SSLastExcelLossyCells(sheet) : 0; lossy > 0) {
    sentences.push_back(Counted(lossy, "cell holds", "cells hold") +
                        " characters that an Excel 4.0 worksheet cannot store; they were written there as \"?\".  ");
  }
  if (const int asValues = excel4 ? SSLastExcelFormulasAsValues(sheet) : 0; asValues > 0) {
    sentences.push_back(asValues == 1 ? "1 formula cannot be expressed in an Excel 4.0 worksheet; it was written there "
                                        "as its value.  "
                                      : std::to_string(asValues) +
                                            " formulas cannot be expressed in an Excel 4.0 worksheet; they were "
                                            "written there as their values.  ");
  }

  // The worksheet has cells only: what the lexicon keeps beside them stays in the lexicon alone.
  int headings = 0;
  for (int col = 1; col <= Sheet::kMaxCols; ++col)
    if (!sheet.ColumnLabel(col).empty()) ++headings;
  int withProperties = 0;
  for (const ColumnPropertyRecord& record : state.columns)
    if (record.OwnerDocument == d && record.LOCATION != 0) ++withProperties;
  std::vector<std::string> leftOut;
  if (headings > 0) leftOut.push_back(Counted(headings, "column heading", "column headings"));
  if (withProperties > 0) leftOut.push_back("the column properties of " + Counted(withProperties, "column", "columns"));
  if (!state.Document(d).record.Notes.empty()) leftOut.push_back("the lexicon's notes");
  const bool alphabet = !state.Document(d).record.Alphabet.empty();
  if (alphabet) leftOut.push_back("the lexicon's alphabet");
  if (!leftOut.empty()) {
    const std::string things = InWords(leftOut);
    const bool one = leftOut.size() == 1 && (headings == 1 || alphabet);
    sentences.push_back(kind + " has no place for " + things + "; " + (one ? "it was" : "they were") +
                        " left out.  ");
  }

  std::string note;
  for (std::size_t i = 0; i < sentences.size(); ++i) note += (i > 0 ? "Also, " : "") + sentences[i];
  return note;
}

// The open lexicon window, other than document except, that shows that file (its caption, exact text);
// 0 when there is none.
int WindowShowing(ProgramState& state, const std::string& path, int except = 0) {
  for (int i = 1; i <= state.DocumentCount(); ++i) {
    const DocumentSlot& slot = state.Document(i);
    if (i != except && slot.window && slot.window->open && slot.record.State != kStateUnloaded &&
        slot.window->caption == path)
      return i;
  }
  return 0;
}

// A worksheet that cannot be written is told with the system's reason, as a LEX file is; the component's
// own text serves only when the system gave none.
void ReportSheetWriteFailure(ProgramState& state, SSStatus status, int systemError, const std::string& action) {
  if (systemError != 0)
    ReportFileError(state, systemError, std::strerror(systemError), action);
  else
    ReportError(state, status, SSErrorNumberToText(status), action);
}

}  // namespace

bool IsLexExtension(const std::string& ext) {
  if (ext == "LEX") return true;
  // Takes LX1 to LX9 only: LX0, LXA and LX10 are refused. The comparison is with capitals, so the
  // extension must already be in upper case.
  return ext.size() == 3 && ext[0] == 'L' && ext[1] == 'X' && ext[2] >= '1' && ext[2] <= '9';
}

std::string ShowFileDialog(ProgramState& state, int kind, const std::string& initialName) {
  FileDialogRequest request;
  // Any kind other than kSaveFileDialog gives the Open dialog.
  request.save = kind == kSaveFileDialog;
  request.title = request.save ? "Save As" : "Open";
  request.filter = request.save ? kSaveFilter : kOpenFilter;
  request.filterIndex = 1;
  request.defaultExtension = "LEX";
  request.fileName = initialName;
  request.flags = request.save ? kSaveDialogFlags : kOpenDialogFlags;
  std::optional<FileDialogAnswer> answer = state.ui.FileDialog(request);
  // Cancelling gives an empty path, which the menu commands take as a request to do nothing.
  if (!answer) return {};
  return answer->path;
}

bool OpenFile(ProgramState& state, const std::string& path, const OpenFileOptions& options) {
  if (const int showing = WindowShowing(state, path); showing != 0) {
    state.activeDocument = showing;
    state.windows.ShowLexiconWindow(showing);
    return true;
  }

  if (!FileExists(path)) {
    state.ui.MessageBox("Could not find the file " + path +
                            " to open.  You may have changed its name, moved it or deleted it, or the drive it is "
                            "stored on may not be available.",
                        "File Open", MsgIcon::Information, MsgButtons::Ok);
    return false;
  }

  const int previousActive = state.activeDocument;
  if (!CreateDocument(state)) return false;
  const int d = state.DocumentCount();
  state.activeDocument = d;
  BusyPointer busy(state.ui);
  const std::string action = "trying to open " + path;
  const std::string ext = FileExtension(path);
  UnfinishedDocument document(state, d, previousActive);
  auto fail = [&](int number, const std::string& text) {
    document.Discard();
    busy.Off();
    ReportError(state, number, text, action);
    return false;
  };
  // What every successfully read lexicon gets; the caption only when the file is the lexicon's own.
  auto shown = [&](bool titled) {
    LexiconWindow& window = *state.Document(d).window;
    if (titled) window.caption = path;
    window.sheet->SetChanged(false);
    window.sheetVisible = true;
    state.windows.ShowLexiconWindow(d);
    if (titled) state.windows.CaptionChanged(d);
  };
  auto showFirstIfAsked = [&] {
    if (state.Document(d).record.ShowFirst == 0) return;
    busy.Off();
    // The lexicon is read and shown by now: a notes window that fails is reported and leaves it open.
    try {
      // What the user changes in the notes now is the first step after the opening.
      RecordStep(state, "Notes", DocumentScope(), [&] {
        DocumentWindowForm form(state, d);
        state.ui.ShowModal(form);
      });
    } catch (const std::exception& failure) {
      ReportError(state, kErrInvalidArgument, failure.what(), action);
    }
    busy.On();
  };

  try {
    if (IsLexExtension(ext)) {
      const bool lex = ext == "LEX";
      if (!ReadLex(state, path, lex ? NewestBackupAdvice(path) : std::string())) return false;
      shown(true);
      if (const std::string noBackup = lex && options.rotateBackups ? BackUpAfterOpening(path) : std::string();
          !noBackup.empty()) {
        busy.Off();
        state.ui.MessageBox(noBackup, "File Open", MsgIcon::Exclamation, MsgButtons::Ok);
        busy.On();
      }
      showFirstIfAsked();
      if (options.addToRecentFiles) AddRecentFile(state, path);
      document.Keep();
      return true;
    }

    if (ext == "LMT") {
      // A template's window stays even when the template could not be read whole.
      document.Keep();
      bool read = ReadLmt(state, path);
      // What was read is the state an undo comes back to unchanged; reading it was no step. A file read into
      // the sheet empties the history by itself (the sheet's reset); a template fills it cell by cell.
      if (LexiconHistory* history = state.Document(d).window->history.get()) history->Clear();
      shown(false);
      if (read) showFirstIfAsked();
      return read;
    }

    std::string readPath = path;
    // The converted copy of a comma-separated file, made only for this import and gone afterwards.
    std::optional<ScratchFile> import;
    if (ext == "CSV") {
      import.emplace(state.folders.temp, "lexiforge-import");
      if (import->path().empty()) {
        int number = ErrorFromErrno(import->error());
        return fail(number, "No temporary file for the import could be made in " + state.folders.temp);
      }
      int errorNumber = 0;
      if (!CsvToTabText(path, import->path(), &errorNumber)) {
        int number = ErrorFromErrno(errorNumber);
        return fail(number, ErrorText(number));
      }
      readPath = import->path();
    }
    Sheet& sheet = *state.Document(d).window->sheet;
    SSStatus status = SSReadFile(sheet, readPath);
    import.reset();
    if (status != kSSOk) return fail(status, SSErrorNumberToText(status));
    sheet.SetFileName(path);
    shown(true);
    if (options.addToRecentFiles) AddRecentFile(state, path);
    document.Keep();
    if (const std::string note = ReadLossesNote(sheet); !note.empty()) {
      busy.Off();
      state.ui.MessageBox("The file " + path + " was opened, but " + note, "File Open", MsgIcon::Information,
                          MsgButtons::Ok);
    }
    return true;
  } catch (const std::bad_alloc&) {
    document.Discard();
    busy.Off();
    ReportError(state, kErrOutOfMemory, ErrorText(kErrOutOfMemory), action);
  } catch (const std::exception& failure) {
    document.Discard();
    busy.Off();
    ReportError(state, kErrInvalidArgument, failure.what(), action);
  }
  return false;
}

bool SaveFile(ProgramState& state, const std::string& path) {
  if (!HasActiveLexicon(state)) return false;
  const std::string action = "trying to save " + path;
  const std::string ext = FileExtension(path);
  const int d = ActiveDocumentNumber(state);
  if (WindowShowing(state, path, d) != 0) {
    // Two windows under one file would each save over the other's words, and opening it would show the
    // older one.
    state.ui.MessageBox("The file " + path +
                            " is open in another window.  Close that window first, or save this lexicon under "
                            "another name.",
                        "Save As", MsgIcon::Information, MsgButtons::Ok);
    return false;
  }
  try {
    Sheet& sheet = ActiveSheetHandle(state);
    if (ext == "XLS" || ext == "XLSX" || ext == "ODS") {
      int systemError = 0;
      SSStatus status = ext == "XLS"    ? SSWriteExcel4(sheet, path, &systemError)
                        : ext == "XLSX" ? SSWriteXlsx(sheet, path, &systemError)
                                        : SSWriteOds(sheet, path, &systemError);
      if (status != kSSOk) {
        ReportSheetWriteFailure(state, status, systemError, action);
        return false;
      }
      const std::string kind = ext == "XLS"    ? "an Excel 4.0 worksheet"
                               : ext == "XLSX" ? "an Excel workbook"
                                               : "an OpenDocument spreadsheet";
      const std::string lost = SheetFileLosses(state, sheet, d, kind, ext);
      AddRecentFile(state, path);
      if (!lost.empty()) {
        // What the file could not hold is still only in the lexicon: it stays changed, so that closing it
        // asks to save it where everything fits.
        ShowStatus(state, "Saved file " + path);
        state.ui.MessageBox("The file " + path + " was saved, but " + lost +
                                "The lexicon's own file was not written; save it as a LEX file to keep everything.",
                            "Save As", MsgIcon::Information, MsgButtons::Ok);
        return true;
      }
    } else if (ext == "VTS") {
      int systemError = 0;
      SSStatus status = SSWriteFile(sheet, path, &systemError);
      if (status != kSSOk) {
        ReportSheetWriteFailure(state, status, systemError, action);
        return false;
      }
      sheet.SetFileName(path);
      AddRecentFile(state, path);
    } else if (IsLexExtension(ext)) {
      if (!SaveLex(state, path)) return false;
      AddRecentFile(state, path);
    } else if (ext == "LMT") {
      if (!SaveLmt(state, path)) return false;
    } else if (ext == "TXT") {
      state.ui.MessageBox("You cannot save files in TXT format.  If you want to keep using this file within " +
                              state.AppTitle +
                              ", then Save As a filename ending in LEX.  Otherwise, copy the columns you want to "
                              "the clipboard and paste into a word processor or text editor.",
                          "Save As", MsgIcon::Information, MsgButtons::Ok);
      return false;
    } else {
      state.ui.MessageBox("That extension is for an unrecognized file format.  If you want to keep using this file "
                          "within " +
                              state.AppTitle + ", then Save As a filename ending in LEX.",
                          "Save As", MsgIcon::Information, MsgButtons::Ok);
      return false;
    }
    ShowStatus(state, "Saved file " + path);
    SetDocumentState(state, d, kStateNotDirty);
    state.Document(d).window->sheet->SetChanged(false);  // what is on screen is on disk
    if (LexiconHistory* history = state.Document(d).window->history.get()) history->MarkSaved();
    return true;
  } catch (const std::bad_alloc&) {
    ReportError(state, kErrOutOfMemory, ErrorText(kErrOutOfMemory), action);
  } catch (const std::exception& failure) {
    ReportError(state, kErrInvalidArgument, failure.what(), action);
  }
  return false;
}

void OpenCommand(ProgramState& state) {
  std::string path = ShowFileDialog(state, kOpenFileDialog, "");
  if (!path.empty()) OpenFile(state, path);
}

void SaveCommand(ProgramState& state) {
  // SaveFile reports its own exceptions, so what arrives here comes from finding the window or
  // from the dialog of SaveAsCommand.
  try {
    if (!HasActiveLexicon(state)) return;
    const LexiconWindow& window = *state.Document(state.activeDocument).window;
    if (window.Untitled()) {
      SaveAsCommand(state);
    } else {
      // The caption serves as the path, so its extension chooses the format again: a window opened
      // from list.xlsx is saved as a workbook, while one opened from list.csv gets the message
      // about an unrecognized format.
      SaveFile(state, window.caption);
    }
  } catch (const std::bad_alloc&) {
    ReportUnexpectedError(state, kErrOutOfMemory, ErrorText(kErrOutOfMemory), "C_Save_Error");
  } catch (const std::exception& failure) {
    ReportUnexpectedError(state, kErrInvalidArgument, failure.what(), "C_Save_Error");
  }
}

void SaveAsCommand(ProgramState& state) {
  // The dialog starts with no name, even for a lexicon that already has a file.
  std::string path = ShowFileDialog(state, kSaveFileDialog, "");
  if (!path.empty()) SaveFile(state, path);
}

}  // namespace lf
