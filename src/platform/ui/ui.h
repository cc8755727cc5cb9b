#pragma once
// What the program's logic asks of the windowing system. The desktop program implements it with Qt;
// tests use ScriptedUi, which records every call and answers from a script; the command line prints.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lf {

enum class MsgIcon { None, Stop, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

const char* ToString(MsgIcon icon);
const char* ToString(MsgButtons buttons);
const char* ToString(MsgAnswer answer);

// The answer a cautious user gives to a box with these buttons: the one that changes nothing. It stands
// wherever no user answered (a box closed another way, the command line, a test without a script step).
MsgAnswer CautiousAnswer(MsgButtons buttons);

// One request for the open or save file dialog. `filter` is the design's filter text
// ("Lexicon Files (*.lex)|*.lex|..."), `filterIndex` 1-based.
struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::string filter;
  int filterIndex = 1;
  std::string defaultExtension;
  std::string fileName;    // the name shown at first, may be empty
  std::uint32_t flags = 0; // the design's dialog flags, carried as data
};

struct FileDialogAnswer {
  std::string path;
  int filterIndex = 1;
};

// Cells on the clipboard: what they show, as tab-separated text (rows ending in CR LF) for every program and
// as an HTML table with their look for programs that take tables, and the program's own copy (formulas,
// values and formats, in a form only this program reads) so that a paste here keeps everything.
struct ClipboardCells {
  std::string text;
  std::string html;
  std::string own;
};

// A dialog's behaviour as a plain object. The Qt dialog binds widgets to it; the test double hands it to a
// script step. `FormName` is the design's window name ("frmColumnProperties").
class Form {
 public:
  virtual ~Form() = default;
  virtual std::string FormName() const = 0;
};

class Ui {
 public:
  virtual ~Ui() = default;

  virtual MsgAnswer MessageBox(const std::string& text, const std::string& title, MsgIcon icon,
                               MsgButtons buttons) = 0;
  // Empty when the user cancelled.
  virtual std::optional<FileDialogAnswer> FileDialog(const FileDialogRequest& request) = 0;
  // The typed text; empty when cancelled.
  virtual std::string LineInputBox(const std::string& prompt, const std::string& title,
                                   const std::string& defaultText) = 0;
  // Shows the form modally and returns when it was closed; the form carries its own result.
  virtual void ShowModal(Form& form) = 0;

  virtual void SetBusy(bool busy) = 0;
  virtual void Beep() = 0;
  // False when the clipboard could not be opened.
  virtual bool SetClipboardText(const std::string& text) = 0;
  virtual std::optional<std::string> ClipboardText() = 0;
  // Cells for the clipboard, and what a paste reads back: the own copy when the clipboard holds one, and
  // the text (plain, or taken from an HTML table). A Ui without a clipboard of kinds keeps the text only.
  virtual bool SetClipboardCells(const ClipboardCells& cells) { return SetClipboardText(cells.text); }
  virtual std::optional<ClipboardCells> ReadClipboardCells();
  virtual void ProcessEvents() = 0;
  // The main window's status bar label; ignored while there is none.
  virtual void SetStatusText(const std::string& text) = 0;
};

// The busy pointer from construction to destruction, on every path out of a command; On and Off let a
// command lift it while a modal window is up.
class BusyPointer {
 public:
  explicit BusyPointer(Ui& ui) : ui_(ui) { On(); }
  ~BusyPointer() { Off(); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

  void On() {
    if (!on_) ui_.SetBusy(true);
    on_ = true;
  }
  void Off() {
    if (on_) ui_.SetBusy(false);
    on_ = false;
  }

 private:
  Ui& ui_;
  bool on_ = false;
};

}  // namespace lf
