/*
 * Runs the alphabet dialog from the stored letters to the changed record. Loading gathers the
 * sample words once, and each change of the text sorts those same words again without reading the
 * sheet. OK checks for repeated letters before it stores, and the command wraps the whole dialog
 * in one recorded step.
 */
#include "shell/alphabet_form.h"

#include <algorithm>

#include "document/program_state.h"
#include "util/alphabet_order.h"

namespace lf {

namespace {

std::string RepeatedLetters(const AlphabetOrder& order) {
  std::string letters;
  for (const std::string& letter : order.Repeated()) letters += (letters.empty() ? "" : " ") + letter;
  return letters;
}

}  // namespace

std::string RepeatedLetters(const std::string& alphabet) { return RepeatedLetters(AlphabetOrder(alphabet)); }

std::string RepeatedLettersMessage(const std::string& repeated) {
  return "Each letter may be given only once.  Given twice: " + repeated + ".";
}

void StoreAlphabet(ProgramState& state, int document, const std::string& alphabet) {
  DocumentRecord& record = state.Document(document).record;
  const std::string stored = AlphabetOrder::Normalized(alphabet);
  // Both sides are in stored form, so an edit that Normalized evens out does not mark the lexicon
  // changed.
  if (record.Alphabet == stored) return;
  record.Alphabet = stored;
  SetDocumentState(state, document, kStateDirty);
}

void AlphabetForm::Form_Load() {
  txtAlphabet = state_.Document(document_).record.Alphabet;
  words_.clear();
  const Sheet& sheet = *state_.Document(document_).window->sheet;
  const int last = sheet.LastRow();
  for (int column : {sheet.CurrentCol(), 1}) {
    // The limit counts words found, not rows, so empty cells use none of it. A single word in the
    // current column is enough to keep column 1 out.
    for (int row = 1; row <= last && static_cast<int>(words_.size()) < kAlphabetPreviewWords; ++row)
      if (std::string text = sheet.DisplayText(row, column); !text.empty()) words_.push_back(std::move(text));
    if (!words_.empty()) break;
  }
  txtAlphabet_Change();
}

void AlphabetForm::txtAlphabet_Change() {
  const AlphabetOrder order(txtAlphabet);
  const std::string repeated = RepeatedLetters(order);
  lblRepeated = repeated.empty() ? "none" : repeated;
  // As Sort orders them by this alphabet: by its keys, ties in the sheet's order.
  std::vector<std::pair<std::string, const std::string*>> keyed;
  keyed.reserve(words_.size());
  for (const std::string& word : words_) keyed.emplace_back(order.Key(word), &word);
  // Compares keys only: comparing whole pairs would order ties by the address of the word, and the
  // stable sort keeps them in sheet order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  lstPreview.Clear();
  for (const auto& entry : keyed) lstPreview.AddItem(*entry.second);
}

bool AlphabetForm::cmdOK_Click() {
  if (const std::string repeated = RepeatedLetters(txtAlphabet); !repeated.empty())
    return Finish(RepeatedLettersMessage(repeated));
  StoreAlphabet(state_, document_, txtAlphabet);
  return Finish({});
}

void AlphabetCommand(ProgramState& state) {
  if (!HasActiveLexicon(state)) return;
  RecordStep(state, "Alphabet", DocumentScope(), [&] {
    // The form can live on the stack because ShowModal returns only when it was closed.
    AlphabetForm form(state, ActiveDocumentNumber(state));
    form.Form_Load();
    state.ui.ShowModal(form);
  });
}

}  // namespace lf
