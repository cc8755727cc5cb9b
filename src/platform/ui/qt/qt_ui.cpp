/*
 * Carries out the program's Ui calls with Qt's own dialogs, clipboard and cursor. Requests come in
 * as UTF-8 strings and enums, are translated to Qt's types by the helpers at the top, and the
 * answers are translated back. Dialogs run modally and return when closed. Forms take another
 * path: the form's type picks a registered function that shows it. Override cursors form a stack
 * shared by the busy state and the input box, so each push needs its own pop.
 */
#include "platform/ui/qt/qt_ui.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>

#include <stdexcept>

#include "platform/ui/qt/clipboard_tables.h"
#include "platform/ui/qt/line_input_dialog.h"

namespace lf {

namespace {

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

// Stored texts break lines with CR LF, and some messages with a lone CR; Qt breaks them with LF.
QString DisplayText(const std::string& text) {
  QString shown = ToQt(text);
  // The pairs must go first: replacing lone CRs first would turn each CR LF into two line breaks.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QChar('\r'), QChar('\n'));
  return shown;
}

QMessageBox::Icon QtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Stop: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons QtButtons(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok: return QMessageBox::Ok;
    case MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
  }
  return QMessageBox::Ok;
}

// The default button of a box. It has to be one of those QtButtons gives for the same value, since
// Qt ignores a default button the box does not hold.
QMessageBox::StandardButton FirstButton(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return QMessageBox::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return QMessageBox::Yes;
    case MsgButtons::RetryCancel: return QMessageBox::Retry;
    case MsgButtons::AbortRetryIgnore: return QMessageBox::Abort;
  }
  return QMessageBox::Ok;
}

// Needs the button set as well as the button, because an answer that matches no case is chosen
// from what the box offered.
MsgAnswer FromQt(int button, MsgButtons buttons) {
  switch (button) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Retry: return MsgAnswer::Retry;
    case QMessageBox::Abort: return MsgAnswer::Abort;
    case QMessageBox::Ignore: return MsgAnswer::Ignore;
    default: break;
  }
  // The box was closed another way (Escape on a box without Cancel).
  return CautiousAnswer(buttons);
}

}  // namespace

// Reads the text as pairs of name and patterns split at "|"; a last part without a partner is
// dropped. "Lexicon Files (*.lex)|*.lex|All Files (*.*)|*.*" gives "Lexicon Files (*.lex)" and
// "All Files (*)".
QStringList QtNameFilters(const std::string& filter) {
  QStringList parts = ToQt(filter).split(QChar('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i].trimmed();
    int paren = name.indexOf(QChar('('));
    // The patterns in the name's own parentheses are cut off, as Qt takes the patterns from the
    // parentheses added below and separates them with spaces, not semicolons. A name that begins
    // with a parenthesis is kept whole.
    if (paren > 0) name = name.left(paren).trimmed();
    QStringList patterns = parts[i + 1].split(QChar(';'), Qt::SkipEmptyParts);
    for (QString& pattern : patterns) {
      pattern = pattern.trimmed();
      if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");  // also names without a point
    }
    filters << name + QStringLiteral(" (") + patterns.join(QChar(' ')) + QStringLiteral(")");
  }
  return filters;
}

MsgAnswer QtUi::MessageBox(const std::string& text, const std::string& title, MsgIcon icon, MsgButtons buttons) {
  QMessageBox box(QtIcon(icon), ToQt(title), DisplayText(text), QtButtons(buttons), parent_);
  // Without this Qt guesses the format, and a message containing tags could be shown as rich text.
  box.setTextFormat(Qt::PlainText);
  // The first button (Yes, OK, Retry, Abort) answers Enter, wherever the style puts it.
  box.setDefaultButton(FirstButton(buttons));
  return FromQt(box.exec(), buttons);
}

// Returns nothing when the user cancels. Filter indexes count from 1 in both the request and the
// answer, while the Qt list counts from 0.
std::optional<FileDialogAnswer> QtUi::FileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(parent_, ToQt(request.title));
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  QStringList filters = QtNameFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // An index outside the list falls back to the first filter: with two filters, 0 and 3 both
    // become 1.
    int index = request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex : 1;
    dialog.selectNameFilter(filters[index - 1]);
  }
  // Qt appends this suffix to a typed name that has none.
  if (!request.defaultExtension.empty()) dialog.setDefaultSuffix(ToQt(request.defaultExtension));
  if (!request.fileName.empty()) dialog.selectFile(ToQt(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileDialogAnswer answer;
  answer.path = dialog.selectedFiles().front().toStdString();
  // indexOf gives -1 for a filter not in the list, as when the request had no filters; that
  // becomes 0 here and 1 on the next line.
  answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (answer.filterIndex < 1) answer.filterIndex = 1;
  return answer;
}

std::string QtUi::LineInputBox(const std::string& prompt, const std::string& title, const std::string& defaultText) {
  LineInputDialog dialog(DisplayText(prompt), ToQt(title), ToQt(defaultText), parent_);
  // The normal pointer while the box waits for the user, whatever the program was showing.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  dialog.exec();
  // Pops only the arrow pushed above, so a wait cursor set earlier by SetBusy shows again.
  QApplication::restoreOverrideCursor();
  return dialog.Result().toStdString();
}

// The lookup uses the form's exact type: a class derived from a registered one needs a
// registration of its own. The call returns once the registered function does, and the form then
// holds whatever that function left in it.
void QtUi::ShowModal(Form& form) {
  auto found = forms_.find(std::type_index(typeid(form)));
  if (found == forms_.end()) throw std::logic_error("No window is registered for the form " + form.FormName());
  found->second(form, parent_);
}

// Calls nest: after two calls with true, the wait cursor goes away at the second call with false.
// A false without a matching true does nothing, so it cannot pop a cursor that someone else
// pushed.
void QtUi::SetBusy(bool busy) {
  if (busy) {
    ++busyDepth_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busyDepth_ > 0) {
    --busyDepth_;
    QApplication::restoreOverrideCursor();
  }
}

void QtUi::Beep() { QApplication::beep(); }

bool QtUi::SetClipboardText(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  // Plain tab-separated text for every program, and the same cells as a table for worksheet programs.
  auto* data = new QMimeData;
  const QString cells = ToQt(text);
  data->setText(cells);
  data->setHtml(TabTextToHtmlTable(cells));
  // The clipboard takes ownership of the data object, so it must not be deleted here.
  clipboard->setMimeData(data);
  return true;
}

// Nothing is returned when the clipboard offers neither text nor HTML, a picture for instance; an
// empty text on offer comes back as an empty string.
std::optional<std::string> QtUi::ClipboardText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return std::nullopt;
  const QMimeData* data = clipboard->mimeData();
  if (!data || (!data->hasText() && !data->hasHtml())) return std::nullopt;
  return CellsFromMime(*data).toStdString();
}

// Offers the same cells in three forms at once. Unlike SetClipboardText, it takes the HTML from
// the caller instead of deriving it from the text.
bool QtUi::SetClipboardCells(const ClipboardCells& cells) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  auto* data = new QMimeData;
  data->setText(ToQt(cells.text));
  data->setHtml(ToQt(cells.html));
  // The length is passed explicitly because the program's own form may hold zero bytes, at which a
  // plain C string would end.
  data->setData(kOwnCellsMime, QByteArray(cells.own.data(), static_cast<qsizetype>(cells.own.size())));
  clipboard->setMimeData(data);
  return true;
}

// Fills text and own but leaves html empty, since an HTML table has already been turned into the
// text. The own form alone is not enough: without text or HTML on offer, nothing is returned.
std::optional<ClipboardCells> QtUi::ReadClipboardCells() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return std::nullopt;
  const QMimeData* data = clipboard->mimeData();
  if (!data || (!data->hasText() && !data->hasHtml())) return std::nullopt;
  ClipboardCells cells;
  cells.text = CellsFromMime(*data).toStdString();
  // Gives an empty array when another program filled the clipboard, so an empty own means that
  // only the text can be used.
  const QByteArray own = data->data(kOwnCellsMime);
  cells.own.assign(own.constData(), static_cast<std::size_t>(own.size()));
  return cells;
}

void QtUi::ProcessEvents() { QCoreApplication::processEvents(); }

void QtUi::SetStatusText(const std::string& text) {
  // The label is held by a QPointer, which turns null when the label is destroyed, so late status
  // texts are dropped.
  if (statusLabel_) statusLabel_->setText(ToQt(text));
}

}  // namespace lf
