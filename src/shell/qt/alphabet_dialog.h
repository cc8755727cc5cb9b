#pragma once
// The alphabet dialog's widgets, bound to its form: the letters, the word on letters given twice, and the
// preview of the lexicon's first words sorted by the letters as they are typed.

#include <memory>

class QWidget;

namespace lf {

class AlphabetForm;
class FormDialog;

std::unique_ptr<FormDialog> MakeAlphabetDialog(AlphabetForm& form, QWidget* parent);

}  // namespace lf
