/*
 * Builds one dialog for each of the sheet's forms and registers them with the program's UI. A
 * maker binds controls to the form's fields in the order they appear, which is also their tab
 * order, and connects the events that need an answer before OK. Values come back through the form
 * itself, so it has to outlive its dialog. Fields without an event are read when OK is pressed, or
 * along with any other control's event.
 */
#include "platform/sheet/qt/sheet_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>

#include "platform/sheet/qt/cell_painter.h"
#include "platform/sheet/qt/sheet_print.h"
#include "platform/ui/qt/qt_ui.h"

namespace lf {

namespace {

// F is deduced from the maker's parameter, so passing the maker is enough to register its form
// type. exec returns once the dialog is closed, and the dialog is destroyed while the form still
// exists. Its result can be dropped because FormDialog::done has by then run the form's OK or
// Cancel.
template <typename F>
void Register(QtUi& ui, std::unique_ptr<FormDialog> (*make)(F&, QWidget*)) {
  ui.RegisterForm<F>([make](F& form, QWidget* parent) {
    auto dialog = make(form, parent);
    dialog->exec();
  });
}

}  // namespace

std::unique_ptr<FormDialog> MakeSortDialog(SortForm& form, QWidget* parent) {
  auto dialog = NewFormDialog(form, QStringLiteral("Sort"), parent);
  const char* keyLabels[] = {"&Sort by:", "&Then by:", "Then b&y:"};
  const char* orderLabels[] = {"&Descending", "Desce&nding", "Descend&ing"};
  for (int i = 0; i < 3; ++i) {
    const auto k = static_cast<std::size_t>(i);
    dialog->List(QString::fromUtf8(keyLabels[i]), QStringLiteral("Keys%1").arg(i), form.Keys[k]);
    dialog->Check(QString::fromUtf8(orderLabels[i]), QStringLiteral("Descending%1").arg(i), form.Descending[k]);
  }
  return dialog;
}

std::unique_ptr<FormDialog> MakeGotoDialog(GotoForm& form, QWidget* parent) {
  auto dialog = NewFormDialog(form, QStringLiteral("Go To"), parent);
  QListWidget* names = dialog->ListBox(QStringLiteral("&Names:"), QStringLiteral("Names"), form.Names);
  QLineEdit* reference = dialog->Text(QStringLiteral("&Reference:"), QStringLiteral("Reference"), form.Reference);
  // The chosen row is read into form.Names before lstNames_Click runs, and the form is shown
  // afterwards, so whatever the click puts in Reference appears in its box.
  dialog->OnChange(names, [&form] { form.lstNames_Click(); });
  reference->setFocus();  // a reference is typed more often than a name is chosen
  return dialog;
}

std::unique_ptr<FormDialog> MakeDefinedNameDialog(DefinedNameForm& form, QWidget* parent) {
  auto dialog = NewFormDialog(form, QStringLiteral("Define Name"), parent);
  dialog->Text(QStringLiteral("&Name:"), QStringLiteral("NameText"), form.NameText);
  QListWidget* names = dialog->ListBox(QStringLiteral("Names in &sheet:"), QStringLiteral("Names"), form.Names);
  dialog->Text(QStringLiteral("&Refers to:"), QStringLiteral("RefersTo"), form.RefersTo);
  dialog->OnChange(names, [&form] { form.lstNames_Click(); });
  // Button puts each new one in front, so adding Delete and then Add shows Add to the left of
  // Delete. Either one returning false shows the form's message, and the dialog stays open.
  dialog->Button(QStringLiteral("&Delete"), QStringLiteral("cmdDelete"), [&form] { return form.cmdDelete_Click(); });
  dialog->Button(QStringLiteral("&Add"), QStringLiteral("cmdAdd"), [&form] { return form.cmdAdd_Click(); });
  return dialog;
}

std::unique_ptr<FormDialog> MakeColWidthDialog(ColWidthForm& form, QWidget* parent) {
  auto dialog = NewFormDialog(form, QStringLiteral("Column Width"), parent);
  // The width is passed on as the text typed; if cmdOK_Click returns false, the dialog stays open
  // with the form's message.
  dialog->Text(QStringLiteral("&Column width (characters):"), QStringLiteral("Value"), form.Value);
  return dialog;
}

std::unique_ptr<FormDialog> MakeRowHeightDialog(RowHeightForm& form, QWidget* parent) {
  auto dialog = NewFormDialog(form, QStringLiteral("Row Height"), parent);
  dialog->Text(QStringLiteral("&Row height (points):"), QStringLiteral("Value"), form.Value);
  return dialog;
}

std::unique_ptr<FormDialog> MakeFontDialog(FontForm& form, QWidget* parent) {
  std::vector<std::string> families;
  for (const QString& family : QFontDatabase::families()) families.push_back(family.toStdString());
  // The families must be loaded before the controls are made: List fills its combo from form.Face
  // at once, and opening the dialog doesn't fill it again.
  form.Form_Load(families);
  auto dialog = NewFormDialog(form, QStringLiteral("Font"), parent);
  FormDialog::SearchByTyping(dialog->List(QStringLiteral("&Font:"), QStringLiteral("Face"), form.Face));
  dialog->Text(QStringLiteral("&Size:"), QStringLiteral("Size"), form.Size);
  dialog->Check(QStringLiteral("&Bold"), QStringLiteral("Bold"), form.Bold);
  dialog->Check(QStringLiteral("&Italic"), QStringLiteral("Italic"), form.Italic);
  dialog->Check(QStringLiteral("&Underline"), QStringLiteral("Underline"), form.Underline);
  dialog->Check(QStringLiteral("Stri&keout"), QStringLiteral("Strikeout"), form.Strikeout);
  dialog->Colour(QStringLiteral("&Colour:"), QStringLiteral("Colour"), form.Colour);
  return dialog;
}

std::unique_ptr<FormDialog> MakeAlignmentDialog(AlignmentForm& form, QWidget* parent) {
  auto dialog = NewFormDialog(form, QStringLiteral("Alignment"), parent);
  // No control here has an event, so the form's fields keep their old values until OK reads them
  // all.
  dialog->List(QStringLiteral("&Horizontal:"), QStringLiteral("Horizontal"), form.Horizontal);
  dialog->Check(QStringLiteral("&Wrap text"), QStringLiteral("WrapText"), form.WrapText);
  dialog->List(QStringLiteral("&Vertical:"), QStringLiteral("Vertical"), form.Vertical);
  dialog->List(QStringLiteral("&Orientation:"), QStringLiteral("Orientation"), form.Orientation);
  return dialog;
}

std::unique_ptr<FormDialog> MakeBorderDialog(BorderForm& form, QWidget* parent) {
  auto dialog = NewFormDialog(form, QStringLiteral("Border"), parent);
  // The outline and the four sides are separate flags, and ticking one changes no other box in the
  // dialog.
  dialog->Check(QStringLiteral("&Outline"), QStringLiteral("Outline"), form.Outline);
  dialog->Check(QStringLiteral("&Left"), QStringLiteral("Left"), form.Left);
  dialog->Check(QStringLiteral("&Right"), QStringLiteral("Right"), form.Right);
  dialog->Check(QStringLiteral("&Top"), QStringLiteral("Top"), form.Top);
  dialog->Check(QStringLiteral("&Bottom"), QStringLiteral("Bottom"), form.Bottom);
  dialog->List(QStringLiteral("&Style:"), QStringLiteral("LineStyle"), form.LineStyle);
  dialog->Colour(QStringLiteral("&Colour:"), QStringLiteral("Colour"), form.Colour);
  return dialog;
}

std::unique_ptr<FormDialog> MakePatternDialog(PatternForm& form, QWidget* parent) {
  auto dialog = NewFormDialog(form, QStringLiteral("Patterns"), parent);
  QComboBox* patterns = dialog->List(QStringLiteral("&Pattern:"), QStringLiteral("Patterns"), form.Patterns);
  // The picked colour is already in the form when Foreground_Change runs, and the pattern list has
  // been read too. The form is then shown again, which repaints both swatches and the sample.
  dialog->Colour(QStringLiteral("&Foreground:"), QStringLiteral("Foreground"), form.Foreground,
                 [&form] { form.Foreground_Change(); });
  dialog->Colour(QStringLiteral("&Background:"), QStringLiteral("Background"), form.Background,
                 [&form] { form.Background_Change(); });
  // The cell as the choices would fill it, drawn as the sheet draws it.
  dialog->Sample(QStringLiteral("Sample:"), QStringLiteral("Sample"), [&form](QPainter& painter, const QRect& box) {
    // White goes down first, so that parts the pattern leaves unpainted show as white and not as
    // the dialog's background. The 1.0 is the scale in pixels per point, where the grid passes its
    // view's own.
    painter.fillRect(box, Qt::white);
    CellPainter(painter, 1.0).Fill(box, form.Pattern());
  });
  // The empty event is still needed: running it reads the chosen pattern into the form and shows
  // the form again, which repaints the sample.
  dialog->OnChange(patterns, [] {});
  return dialog;
}

std::unique_ptr<FormDialog> MakeNumberFormatDialog(NumberFormatForm& form, QWidget* parent) {
  auto dialog = NewFormDialog(form, QStringLiteral("Number Format"), parent);
  QListWidget* formats = dialog->ListBox(QStringLiteral("&Formats:"), QStringLiteral("Formats"), form.Formats);
  QLineEdit* code = dialog->Text(QStringLiteral("&Code:"), QStringLiteral("Code"), form.Code);
  dialog->Shown(QStringLiteral("Sample:"), QStringLiteral("Preview"), form.Preview);
  // The list and the code box can each change the other without a loop: a row moved by ShowForm is
  // ignored through showing_, and a code set by it raises no textEdited. Preview is shown anew
  // after either event.
  dialog->OnChange(formats, [&form] { form.lstFormats_Click(); });
  dialog->OnChange(code, [&form] { form.txtCode_Change(); });
  return dialog;
}

// Each maker's form type decides what it is registered for, so a form type should appear here with
// one maker.
void RegisterSheetDialogs(QtUi& ui) {
  Register(ui, &MakeSortDialog);
  Register(ui, &MakeGotoDialog);
  Register(ui, &MakeDefinedNameDialog);
  Register(ui, &MakeColWidthDialog);
  Register(ui, &MakeRowHeightDialog);
  Register(ui, &MakeFontDialog);
  Register(ui, &MakeAlignmentDialog);
  Register(ui, &MakeBorderDialog);
  Register(ui, &MakePatternDialog);
  Register(ui, &MakeNumberFormatDialog);
  RegisterSheetPrinting(ui);
}

}  // namespace lf
