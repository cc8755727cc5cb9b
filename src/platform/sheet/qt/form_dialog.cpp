/*
 * Binds Qt widgets to the fields of a form through two lists of closures: readers_ copy the
 * controls into the form and showers_ copy the form back. The methods that make a control append
 * its closures, which hold the form's field by reference. A user's change goes through Run, which
 * reads the controls, runs the form's event and shows the form again, while showing_ keeps the
 * changes made by that showing from starting further events. Closing goes through done, which
 * reads the controls once more before asking the form's OK, or else runs its Cancel.
 */
#include "platform/sheet/qt/form_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/sheet/qt/sheet_table_model.h"
#include "platform/ui/qt/spoken_caption.h"

namespace lf {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Runs at each ShowForm, so the entries are rebuilt only where they differ from the form's. The
// index is set in either case, because an event may have moved the choice alone; -1 leaves nothing
// chosen.
void FillItems(QComboBox* combo, const ListControl& list) {
  QStringList items;
  for (const std::string& item : list.items) items << Q(item);
  QStringList now;
  for (int i = 0; i < combo->count(); ++i) now << combo->itemText(i);
  if (now != items) {
    combo->clear();
    combo->addItems(items);
  }
  combo->setCurrentIndex(list.ListIndex);
}

void FillItems(QListWidget* box, const ListControl& list) {
  QStringList items;
  for (const std::string& item : list.items) items << Q(item);
  QStringList now;
  for (int i = 0; i < box->count(); ++i) now << box->item(i)->text();
  if (now != items) {
    box->clear();
    box->addItems(items);
  }
  box->setCurrentRow(list.ListIndex);
}

// The style sheet wants the colour as #rrggbb, which name() gives: the form's 0x000000FF, red in
// the low byte, becomes #ff0000.
void PaintSwatch(QPushButton* button, std::uint32_t colour) {
  button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; min-width: 4em; }")
                            .arg(SheetColour(colour).name()));
}

// A box drawn by its dialog: a sample of what the dialog's choices give.
class SampleBox : public QWidget {
 public:
  SampleBox(std::function<void(QPainter&, const QRect&)> paint, QWidget* parent)
      : QWidget(parent), paint_(std::move(paint)) {
    setMinimumSize(120, 40);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so the box is
    // made one smaller: at 120 by 40 it is 119 by 39, and its right and bottom lines fall on the
    // widget's last pixels.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    paint_(painter, box);
    // The frame comes after the sample so that the sample can't cover it, and sets its own pen
    // because paint_ may have left another.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(box);
  }

 private:
  std::function<void(QPainter&, const QRect&)> paint_;
};

}  // namespace

// Red goes in the low byte and alpha is dropped: red 255, green 128, blue 0 gives 0x000080FF.
std::uint32_t FromQColor(const QColor& colour) {
  return static_cast<std::uint32_t>(colour.red()) | static_cast<std::uint32_t>(colour.green()) << 8 |
         static_cast<std::uint32_t>(colour.blue()) << 16;
}

FormDialog::FormDialog(SheetDialogForm& form, const QString& title, QWidget* parent)
    : QDialog(parent), form_(form), layout_(new QFormLayout), buttonRow_(new QWidget(this)) {
  setWindowTitle(title);
  setObjectName(Q(form.FormName()));
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(layout_);
  auto* row = new QHBoxLayout(buttonRow_);
  row->setContentsMargins(0, 0, 0, 0);
  // The stretch pushes OK and Cancel to the right; Button inserts at position 0, which puts its
  // buttons to the left of the stretch.
  row->addStretch();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);  // Enter is OK wherever the focus is
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
  // QDialog's accept and reject both end in done, where the form's own OK or Cancel is run.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  row->addWidget(buttons);
  outer->addWidget(buttonRow_);
}

void FormDialog::Add(const QString& label, QWidget* control, const QString& name) {
  control->setObjectName(name);
  control->setAccessibleName(SpokenCaption(label));
  auto* text = new QLabel(label, this);
  // The buddy is what lets the label's access key move the focus to the control.
  text->setBuddy(control);
  layout_->addRow(text, control);
}

QComboBox* FormDialog::List(const QString& label, const QString& name, ListControl& list) {
  auto* combo = new QComboBox(this);
  Add(label, combo, name);
  // A list the user may type into (SearchByTyping) gives the entry its text names.
  readers_.push_back([combo, &list] {
    // While the user types, an editable combo's current index can still be the old entry, so the
    // text is looked up instead, ignoring case; text that matches no entry gives -1. Editability
    // is asked at each read because SearchByTyping is applied after List has returned.
    list.ListIndex = combo->isEditable() ? combo->findText(combo->currentText(), Qt::MatchFixedString)
                                         : combo->currentIndex();
  });
  showers_.push_back([combo, &list] { FillItems(combo, list); });
  FillItems(combo, list);
  return combo;
}

QListWidget* FormDialog::ListBox(const QString& label, const QString& name, ListControl& list) {
  auto* box = new QListWidget(this);
  box->setMaximumHeight(120);
  Add(label, box, name);
  readers_.push_back([box, &list] { list.ListIndex = box->currentRow(); });
  showers_.push_back([box, &list] { FillItems(box, list); });
  FillItems(box, list);
  return box;
}

QLineEdit* FormDialog::Text(const QString& label, const QString& name, std::string& text) {
  auto* edit = new QLineEdit(Q(text), this);
  Add(label, edit, name);
  readers_.push_back([edit, &text] { text = edit->text().toStdString(); });
  showers_.push_back([edit, &text] {
    // setText moves the cursor to the end, so it is skipped where the text already agrees;
    // otherwise a line edit with an OnChange event would lose the user's place at each key typed
    // in the middle.
    if (edit->text().toStdString() != text) edit->setText(Q(text));
  });
  return edit;
}

QCheckBox* FormDialog::Check(const QString& label, const QString& name, bool& value) {
  auto* box = new QCheckBox(label, this);
  box->setObjectName(name);
  box->setAccessibleName(SpokenCaption(label));
  box->setChecked(value);
  // The caption is on the box itself, so the row's label stays empty and the box lines up with the
  // other fields.
  layout_->addRow(QString(), box);
  readers_.push_back([box, &value] { value = box->isChecked(); });
  showers_.push_back([box, &value] { box->setChecked(value); });
  return box;
}

QPushButton* FormDialog::Colour(const QString& label, const QString& name, std::uint32_t& colour,
                                std::function<void()> chosen) {
  auto* button = new QPushButton(this);
  button->setAutoDefault(false);  // after a colour was picked, Enter is still OK
  Add(label, button, name);
  PaintSwatch(button, colour);
  showers_.push_back([button, &colour] { PaintSwatch(button, colour); });
  // A swatch has no reader: the colour goes into the form here, before chosen runs, so that event
  // already sees it. Cancelling the colour dialog gives an invalid colour and leaves the field as
  // it was. The swatch is painted here too, since without chosen no ShowForm follows.
  connect(button, &QPushButton::clicked, this, [this, button, label, &colour, chosen = std::move(chosen)] {
    const QColor picked = QColorDialog::getColor(SheetColour(colour), this, SpokenCaption(label));
    if (!picked.isValid()) return;
    colour = FromQColor(picked);
    PaintSwatch(button, colour);
    if (chosen) EventRunner(chosen)();
  });
  return button;
}

void FormDialog::SearchByTyping(QComboBox* list) {
  // This has to come first: a combo has a completer only once it is editable. NoInsert keeps Enter
  // from adding the typed text as a new entry.
  list->setEditable(true);
  list->setInsertPolicy(QComboBox::NoInsert);
  list->completer()->setCompletionMode(QCompleter::InlineCompletion);
  list->completer()->setCaseSensitivity(Qt::CaseInsensitive);
}

QWidget* FormDialog::Sample(const QString& label, const QString& name, std::function<void(QPainter&, const QRect&)> paint) {
  auto* sample = new SampleBox(std::move(paint), this);
  Add(label, sample, name);
  sample->setFocusPolicy(Qt::NoFocus);
  // Asking for a repaint is enough, as paint is called again at each paint and can take the form's
  // values then.
  showers_.push_back([sample] { sample->update(); });
  return sample;
}

QLabel* FormDialog::Shown(const QString& label, const QString& name, const std::string& text) {
  auto* shown = new QLabel(Q(text), this);
  // Plain text keeps characters such as < in the form's text from being read as markup.
  shown->setTextFormat(Qt::PlainText);
  Add(label, shown, name);
  showers_.push_back([shown, &text] { shown->setText(Q(text)); });
  return shown;
}

QPushButton* FormDialog::Button(const QString& text, const QString& name, std::function<bool()> click) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(name);
  button->setAccessibleName(SpokenCaption(text));
  button->setAutoDefault(false);
  // Each new button goes in front of the earlier ones, so the last one added stands leftmost. The
  // cast holds because the constructor gives buttonRow_ a QHBoxLayout.
  static_cast<QHBoxLayout*>(buttonRow_->layout())->insertWidget(0, button);
  connect(button, &QPushButton::clicked, this, [this, click = std::move(click)] { Run(click); });
  return button;
}

std::function<void()> FormDialog::EventRunner(std::function<void()> event) {
  return [this, event = std::move(event)] {
    Run([&] {
      event();
      return true;
    });
  };
}

void FormDialog::OnChange(QComboBox* control, std::function<void()> event) {
  // This signal also comes when ShowForm sets the index, and Run drops it then by showing_.
  connect(control, &QComboBox::currentIndexChanged, this, EventRunner(std::move(event)));
}

void FormDialog::OnChange(QListWidget* control, std::function<void()> event) {
  connect(control, &QListWidget::currentRowChanged, this, EventRunner(std::move(event)));
}

void FormDialog::OnChange(QLineEdit* control, std::function<void()> event) {
  // textEdited comes from the user's typing and not from setText, so showing the form doesn't
  // raise it.
  connect(control, &QLineEdit::textEdited, this, EventRunner(std::move(event)));
}

void FormDialog::ReadControls() {
  for (const auto& read : readers_) read();
}

void FormDialog::ShowForm() {
  // Without the flag, the first control to change would start an event whose ReadControls puts the
  // old values of controls not yet shown back into the form.
  showing_ = true;
  for (const auto& show : showers_) show();
  showing_ = false;
}

void FormDialog::Run(const std::function<bool()>& event) {
  if (showing_) return;  // a control changed because the form was being shown, not by the user
  ReadControls();
  const bool done = event();
  ShowForm();
  // The message waits until the form is shown, so the controls behind it already hold what the
  // event left. An event that fails without a message passes silently.
  if (!done && !form_.Message.empty()) QMessageBox::warning(this, windowTitle(), Q(form_.Message));
}

// Tab goes through the controls top to bottom and then the buttons left to right, and the dialog opens at
// its first control. OK and Cancel are made before the controls, so the order the widgets were made in
// would start at OK.
void FormDialog::showEvent(QShowEvent* event) {
  std::vector<QWidget*> order;
  for (int row = 0; row < layout_->rowCount(); ++row)
    if (QLayoutItem* item = layout_->itemAt(row, QFormLayout::FieldRole); item && item->widget())
      order.push_back(item->widget());
  QLayout* buttons = buttonRow_->layout();
  for (int i = 0; i < buttons->count(); ++i) {
    QWidget* widget = buttons->itemAt(i)->widget();
    // The row's stretch is a layout item without a widget.
    if (!widget) continue;
    // The button box is a single item in the row, so its own layout is walked to reach OK and
    // Cancel in the order they stand on this platform.
    if (auto* box = qobject_cast<QDialogButtonBox*>(widget)) {
      for (int j = 0; j < box->layout()->count(); ++j)
        if (QWidget* button = box->layout()->itemAt(j)->widget()) order.push_back(button);
    } else {
      order.push_back(widget);
    }
  }
  for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
  // A maker may have set the focus before the dialog is shown, as MakeGotoDialog does; that choice
  // is kept.
  if (!focusWidget() && !order.empty()) order.front()->setFocus();
  QDialog::showEvent(event);
}

// Returning before QDialog::done is what keeps the dialog open when the form refuses; the form is
// shown again first, since its OK may have changed fields. Without an ok_ the dialog simply
// closes. Any result other than Accepted runs the form's Cancel without reading the controls.
void FormDialog::done(int result) {
  if (result == QDialog::Accepted) {
    ReadControls();
    if (ok_ && !ok_()) {
      ShowForm();
      QMessageBox::warning(this, windowTitle(), Q(form_.Message));
      return;
    }
  } else {
    form_.cmdCancel_Click();
  }
  QDialog::done(result);
}

}  // namespace lf
