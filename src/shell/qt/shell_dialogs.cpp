/*
 * Builds the view text, about and notes dialogs with Qt widgets and ties their form types, and the
 * alphabet form, to functions that run them modally. RegisterShellDialogs must run before the QtUi
 * can show these forms through it. The two Make functions only build a dialog from a form and hand
 * it back unshown, so a caller may also show it without blocking. The notes dialog is the one here
 * that writes back: it loads its fields, lets the user edit them and stores them on OK.
 */
#include "shell/qt/shell_dialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStringTokenizer>
#include <QVBoxLayout>

#include "platform/ui/qt/center_form.h"
#include "platform/ui/qt/qt_ui.h"
#include "document/document_window_form.h"
#include "platform/sheet/qt/form_dialog.h"
#include "shell/about_form.h"
#include "shell/alphabet_form.h"
#include "shell/qt/alphabet_dialog.h"
#include "shell/notes_window.h"
#include "shell/view_text_form.h"
#include "util/text_util.h"

#include <algorithm>
#include <memory>

namespace lf {

namespace {

void ShowViewText(ViewTextForm& form, QWidget* parent) {
  // The parent would keep a closed dialog until it goes itself; the unique_ptr deletes it as soon
  // as exec returns, and Qt then takes it off the parent's child list.
  std::unique_ptr<QDialog> dialog(MakeViewTextDialog(form, parent));
  dialog->exec();
}

// The index only names the label; its place comes from the order of the calls. The version text
// has index 5 and becomes Label1_5, yet stands second. The label is returned so that the caller
// can change its font.
QLabel* AboutLabel(QDialog& dialog, QVBoxLayout* layout, int index, const std::string& text) {
  auto* label = new QLabel(QString::fromStdString(text), &dialog);
  label->setObjectName(QStringLiteral("Label1_%1").arg(index));
  label->setAlignment(Qt::AlignHCenter);
  layout->addWidget(label);
  return label;
}

void ShowAbout(AboutBoxForm& form, QWidget* parent) {
  std::unique_ptr<QDialog> dialog(MakeAboutDialog(form, parent));
  dialog->exec();
}

// In the notes box Tab moves on to the next control, as everywhere in a dialog; Ctrl+Tab types a tab.
class TabTyper : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* text = qobject_cast<QPlainTextEdit*>(watched);
    if (text && event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      // The modifiers must be Ctrl alone: Ctrl+Shift+Tab goes on to the box.
      if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
        // Inserting at the cursor replaces a selection, as typing would.
        text->insertPlainText(QStringLiteral("\t"));
        // True ends the event here, so the box doesn't handle the same key press again.
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

void ShowNotes(DocumentWindowForm& form, QWidget* parent) {
  NotesFields fields = LoadNotes(form.state, form.document);
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("frmDocument"));
  dialog.setWindowTitle(QString::fromStdString(fields.title));
  auto* layout = new QVBoxLayout(&dialog);
  // The box breaks lines with LF; the notes are stored with CR LF.
  const QString shown = QString::fromStdString(fields.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  auto* text = new QPlainTextEdit(shown, &dialog);
  text->setObjectName(QStringLiteral("Text1"));
  text->setAccessibleName(QStringLiteral("Notes"));
  text->setTabChangesFocus(true);
  // Installing a filter doesn't pass ownership; the box as parent deletes it.
  text->installEventFilter(new TabTyper(text));
  layout->addWidget(text);
  auto* showFirst = new QCheckBox(QStringLiteral("&Show First After Opening File"), &dialog);
  showFirst->setObjectName(QStringLiteral("chkShowFirst"));
  showFirst->setChecked(fields.showFirst);
  layout->addWidget(showFirst);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("cmdOK"));
  buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cmdCancel"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(520, 380);
  // Cancel, Esc and closing the window end here, so neither the text nor the check box is stored.
  if (dialog.exec() != QDialog::Accepted) return;
  // Typed text is composed as the rest of the lexicon is; notes left as they were stay as stored, so an OK
  // that changed nothing changes nothing.
  if (text->toPlainText() != shown) fields.text = Nfc(text->toPlainText().toStdString());
  fields.showFirst = showFirst->isChecked();
  StoreNotes(form.state, form.document, fields);
}

}  // namespace

// The texts are copied into labels, so the form isn't needed after the return and later changes to
// it don't show. The caller deletes the dialog unless a parent does.
QDialog* MakeAboutDialog(const AboutBoxForm& form, QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName(QStringLiteral("frmAboutBox"));
  dialog->setWindowTitle(QString::fromStdString(form.caption));
  auto* layout = new QVBoxLayout(dialog);
  auto* picture = new QLabel(dialog);
  picture->setObjectName(QStringLiteral("Picture1"));
  picture->setPixmap(dialog->windowIcon().pixmap(48, 48));  // the main window's, when it is the parent
  picture->setAlignment(Qt::AlignHCenter);
  layout->addWidget(picture);
  QFont big = dialog->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  AboutLabel(*dialog, layout, 0, form.title)->setFont(big);
  AboutLabel(*dialog, layout, 5, form.version);
  AboutLabel(*dialog, layout, 1, form.rights);
  auto* line1 = new QFrame(dialog);
  line1->setObjectName(QStringLiteral("Line1"));
  line1->setFrameShape(QFrame::HLine);
  layout->addWidget(line1);
  AboutLabel(*dialog, layout, 2, form.mode);
  AboutLabel(*dialog, layout, 6, "Memory: " + form.memory);
  AboutLabel(*dialog, layout, 7, "System Resources: " + form.resources);
  auto* line2 = new QFrame(dialog);
  line2->setObjectName(QStringLiteral("Line2"));
  line2->setFrameShape(QFrame::HLine);
  layout->addWidget(line2);
  AboutLabel(*dialog, layout, 10, "Corvane.");
  QFont slanted = dialog->font();
  slanted.setItalic(true);
  AboutLabel(*dialog, layout, 9, form.slogan)->setFont(slanted);
  AboutLabel(*dialog, layout, 11, "Good products, bad slogans.");
  // A splash gets no button; otherwise OK accepts the dialog, which ends the exec in ShowAbout.
  if (!form.splash) {
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
  }
  dialog->setMinimumWidth(380);
  CenterForm(*dialog);
  return dialog;
}

// Sizes the window from its text: the longest line gives a column count, the fixed font turns it
// into pixels, and the screen caps the result. The font must be set before the measuring.
QDialog* MakeViewTextDialog(const ViewTextForm& form, QWidget* parent) {
  auto* dialog = new QDialog(parent);
  dialog->setObjectName(QStringLiteral("frmViewText"));
  dialog->setWindowTitle(QString::fromStdString(form.caption));
  auto* layout = new QVBoxLayout(dialog);
  const QString content = QString::fromStdString(form.text);
  auto* text = new QPlainTextEdit(content, dialog);
  text->setObjectName(QStringLiteral("Text1"));
  text->setAccessibleName(QString::fromStdString(form.caption));
  text->setReadOnly(true);
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // With the bar always shown, the width added for it below is right for short texts too.
  text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Wide enough for the lines a plain text file is laid out in (up to 100 columns), so that they wrap only
  // where the screen is too narrow for them.
  qsizetype columns = 60;
  // The line views point into content, which must outlive the loop. Empty text still counts as 60
  // columns.
  for (const QStringView line : QStringTokenizer(content, u'\n')) columns = std::max(columns, line.size());
  // A longest line of 80 gives 80 columns, one of 140 gives 100 and wraps.
  columns = std::min<qsizetype>(columns, 100);
  const int textWidth = text->fontMetrics().horizontalAdvance(QString(columns, QLatin1Char('0')));
  // Frame and margin count on both sides, plus 4 pixels to spare: a frame of 1 and a margin of 4
  // give 2 * 5 + 4 = 14.
  const int frame = 2 * (text->frameWidth() + static_cast<int>(text->document()->documentMargin())) + 4;
  int width = textWidth + frame + text->verticalScrollBar()->sizeHint().width();
  // The parent's screen counts, as the dialog opens over it; a screen with 1366 usable pixels
  // allows at most 1318. With no screen the width stays as computed.
  if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
    width = std::min(width, screen->availableGeometry().width() - 48);  // room for the window's frame
  text->setMinimumWidth(width);
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(dialog);
  QPushButton* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("Command1"));
  ok->setDefault(true);  // Enter closes; Esc does as in every dialog
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  layout->addWidget(buttons);
  // The size hint already includes the text box's minimum width, so only the height is fixed here.
  dialog->resize(dialog->sizeHint().width(), 480);
  return dialog;
}

// The form's type picks the function, and each one returns only after its dialog has closed.
void RegisterShellDialogs(QtUi& ui) {
  ui.RegisterForm<ViewTextForm>(&ShowViewText);
  ui.RegisterForm<AboutBoxForm>(&ShowAbout);
  ui.RegisterForm<DocumentWindowForm>(&ShowNotes);
  ui.RegisterForm<AlphabetForm>([](AlphabetForm& form, QWidget* parent) { MakeAlphabetDialog(form, parent)->exec(); });
}

}  // namespace lf
