#pragma once
// The alphabet dialog (frmAlphabet, Lexicon > Alphabet): the lexicon's letters in order, one letter between
// blanks ("a b c ch d … n ŋ o"), a word on letters given twice, and the first words of the lexicon sorted by
// the letters as they are being typed. OK keeps the alphabet in the lexicon's record; Cancel changes nothing.

#include <string>
#include <vector>

#include "platform/sheet/sheet_forms.h"
#include "platform/ui/form_controls.h"

namespace lf {

class ProgramState;

inline constexpr const char* kAlphabetTitle = "Alphabet";
// How many words the preview sorts.
inline constexpr int kAlphabetPreviewWords = 20;

// The letters of alphabet given more than once, between blanks; empty when each is given once.
std::string RepeatedLetters(const std::string& alphabet);
// Why OK refuses an alphabet with repeated letters.
std::string RepeatedLettersMessage(const std::string& repeated);

// Keeps alphabet, in its stored form, as the document's alphabet and marks the lexicon changed when that is a
// change. The one place the alphabet is stored from the dialog.
void StoreAlphabet(ProgramState& state, int document, const std::string& alphabet);

class AlphabetForm : public SheetDialogForm {
 public:
  AlphabetForm(ProgramState& state, int document) : state_(state), document_(document) {}
  std::string FormName() const override { return "frmAlphabet"; }

  // The stored alphabet, and the preview's words: the first non-empty cells of the active sheet's current
  // column, or of column 1 when that column has none.
  void Form_Load();
  // The alphabet box changed: the preview and the word on repeated letters follow it.
  void txtAlphabet_Change();
  // Refused while a letter is given twice; otherwise stores the alphabet.
  bool cmdOK_Click();

  std::string txtAlphabet;
  std::string lblRepeated;  // the letters given twice, or "none"
  ListControl lstPreview;

 private:
  ProgramState& state_;
  int document_;
  std::vector<std::string> words_;  // in the sheet's order
};

// Lexicon > Alphabet: the dialog on the active lexicon; nothing without one.
void AlphabetCommand(ProgramState& state);

}  // namespace lf
