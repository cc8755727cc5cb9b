/*
 * Builds a window of symbol buttons and types the clicked symbol into a text box elsewhere in the
 * program. Focus changes outside the window feed SetTarget, which remembers the last widget that
 * takes text; each button's click ends in Insert. Insert hands the box's text and selection to the
 * form's Click, applies the edit it returns, then saves the form, redraws the recent row and gives
 * the focus back. The form must be loaded before ShowRecent first runs, since that row is drawn
 * from its recent list.
 */
#include "shell/qt/ipa_chart_window.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstring>

#include "platform/sheet/qt/cell_text.h"
#include "platform/sheet/qt/sheet_grid_view.h"
#include "platform/ui/qt/utf8_positions.h"
#include "shell/ipa_chart.h"

namespace lf {

namespace {

QString ToQt(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// A box the user types words into: an editable line or text box, not the line of a drop-down list.
bool TakesText(QWidget* widget) {
  if (auto* line = qobject_cast<QLineEdit*>(widget))
    return !line->isReadOnly() && !qobject_cast<QComboBox*>(line->parentWidget());
  if (auto* box = qobject_cast<QPlainTextEdit*>(widget)) return !box->isReadOnly();
  // The sheet grid counts although it holds no text itself: Insert opens its cell editor.
  return qobject_cast<SheetGridView*>(widget) != nullptr;
}

// A button's face, tip and spoken name for its symbol.
void ShowSymbol(QToolButton* button, const IpaSymbol& symbol) {
  button->setText(ToQt(IpaButtonText(symbol)));
  button->setToolTip(ToQt(symbol.name));
  button->setAccessibleName(ToQt(symbol.name));
  // Starts from the application's font, not the button's own, because ShowRecent calls this again
  // on the same buttons and the factor would pile up. With a 10 point font a mark gets 18 and
  // another symbol 13, however often it is shown.
  QFont font = WithStandInFamily(QApplication::font(button));
  // Marks are small beside their dotted circle: larger, so a user sees which is which.
  font.setPointSizeF(font.pointSizeF() * (IsAttachingMark(symbol) ? 1.8 : 1.3));
  button->setFont(font);
}

}  // namespace

IpaChartWindow::IpaChartWindow(IpaChartForm& form, ProgramState& state, QWidget* parent)
    : QWidget(parent, Qt::Tool), form_(form), state_(state) {
  setObjectName(QString::fromLatin1(form.FormName().c_str()));
  setWindowTitle(QString::fromLatin1(IpaChartForm::kCaption));
  // Closing only hides the window, so it can be shown again with its target and recent row intact.
  setAttribute(Qt::WA_DeleteOnClose, false);
  // The grid's cell editor stays open while the focus is here, so the symbols go into it.
  setProperty(kTypesIntoCellEditorProperty, true);

  auto* recentRow = new QHBoxLayout;
  auto* lblRecent = new QLabel(QStringLiteral("&Recent:"));
  lblRecent->setObjectName(QStringLiteral("lblRecent"));
  recentRow->addWidget(lblRecent);
  noRecent_ = new QLabel(QStringLiteral("(the symbols you use)"));
  noRecent_->setEnabled(false);
  recentRow->addWidget(noRecent_);
  // The buttons are made once and look their symbol up by position at the click, so ShowRecent can
  // change what they show without connecting them anew.
  for (std::size_t i = 0; i < kIpaRecentCount; ++i) {
    auto* button = new QToolButton;
    button->setObjectName(QStringLiteral("cmdRecent[%1]").arg(i));
    button->setFocusPolicy(Qt::TabFocus);
    button->setMinimumSize(26, 26);
    connect(button, &QToolButton::clicked, this, [this, i] {
      if (i < form_.recent.size()) Insert(*form_.recent[i]);
    });
    recentRow->addWidget(button);
    recent_.push_back(button);
  }
  lblRecent->setBuddy(recent_.front());
  recentRow->addStretch(1);

  auto* tabs = new QTabWidget;
  tabs->setObjectName(QStringLiteral("tabSections"));
  tabs->setAccessibleName(QStringLiteral("Sections"));
  for (int section = 0; section < static_cast<int>(IpaChart().size()); ++section)
    tabs->addTab(SectionPage(section), ToQt(IpaChart()[static_cast<std::size_t>(section)].title));

  auto* hint = new QLabel(QStringLiteral(
      "A click types the symbol into the box or cell you were typing in; a diacritic goes on the letter before the cursor."));
  hint->setWordWrap(true);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(recentRow);
  layout->addWidget(tabs, 1);
  layout->addWidget(hint);

  // The new widget is null when the program loses the focus, and moving among the chart's own tabs
  // and buttons must not replace the target either.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now && now->window() != this) SetTarget(now);
  });
  form_.Load(state_);
  ShowRecent();
}

QToolButton* IpaChartWindow::SymbolButton(const IpaSymbol& symbol) {
  auto* button = new QToolButton;
  // A click leaves the focus where it was; Tab still reaches every symbol.
  button->setFocusPolicy(Qt::TabFocus);
  ShowSymbol(button, symbol);
  button->setMinimumSize(26, 26);
  // The handler keeps a reference, so the symbol must outlive the button; SectionPage passes
  // entries of the chart's own list, not copies.
  connect(button, &QToolButton::clicked, this, [this, &symbol] { Insert(symbol); });
  return button;
}

QWidget* IpaChartWindow::SectionPage(int index) {
  const IpaSection& section = IpaChart()[static_cast<std::size_t>(index)];
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->setHorizontalSpacing(2);
  grid->setVerticalSpacing(2);
  const bool table = !section.columns.empty();
  // A table's place has two grid columns, its left and its right symbol; a row of a kind runs from column 1.
  for (std::size_t col = 0; col < section.columns.size(); ++col) {
    // The long place names break at their hyphen or after their prefix, so the table fits a small screen.
    QString heading = ToQt(section.columns[col]);
    // "Labiodental" becomes "Labio-" above "dental", while a heading of nine letters or fewer,
    // such as "Retroflex", stays whole.
    for (const char* prefix : {"Labio", "Post", "Retro", "Pharyn"})
      if (heading.startsWith(QLatin1String(prefix)) && heading.size() > 9)
        heading.insert(static_cast<qsizetype>(std::strlen(prefix)), QStringLiteral("-\n"));
    auto* label = new QLabel(heading);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    grid->addWidget(label, 0, 2 * static_cast<int>(col) + 1, 1, 2);
  }
  for (std::size_t row = 0; row < section.rows.size(); ++row) {
    QString heading = ToQt(section.rows[row]);
    if (table) heading.replace(QLatin1String("Lateral "), QLatin1String("Lateral\n"));
    grid->addWidget(new QLabel(heading), static_cast<int>(row) + 1, 0);
  }
  for (const IpaSymbol& symbol : section.symbols) {
    // Row 0 and column 0 hold the headings, hence the added ones. In a table, place 2 with side 1
    // lands in grid column 6, under the heading that spans 5 and 6; in a plain section, column 2
    // lands in 3.
    const int col = table ? 2 * symbol.col + 1 + symbol.side : symbol.col + 1;
    grid->addWidget(SymbolButton(symbol), symbol.row + 1, col);
  }
  // The counts are one past the last cell used, so an empty column and row take the spare space
  // and the buttons stay packed at the top left.
  grid->setColumnStretch(grid->columnCount(), 1);
  grid->setRowStretch(grid->rowCount(), 1);
  return page;
}

void IpaChartWindow::SetTarget(QWidget* widget) {
  if (widget && widget->window() != this && TakesText(widget)) target_ = widget;
}

void IpaChartWindow::Insert(const IpaSymbol& symbol) {
  // The grid without an open editor: its current cell opens for editing, behind what it holds.
  if (auto* grid = qobject_cast<SheetGridView*>(target_.data())) {
    // If no editor opens, the target remains the grid, neither text branch below matches, and the
    // click ends in the beep.
    if (!grid->CellEditor()) static_cast<QAbstractItemView*>(grid)->edit(grid->currentIndex());
    if (grid->CellEditor()) target_ = grid->CellEditor();
  }
  if (auto* line = qobject_cast<QLineEdit*>(target_.data())) {
    const QString shown = line->text();
    const std::string text = shown.toStdString();
    const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
    const int end = line->hasSelectedText() ? start + static_cast<int>(line->selectedText().size()) : start;
    // The form counts in UTF-8 bytes and Qt in UTF-16 units: a cursor after a single "ə" is at 1
    // for Qt but at 2 for the form. Positions are converted on the way in and back.
    const IpaInsertion edit = form_.Click(text, Utf8Offset(shown, start), Utf8Offset(shown, end), symbol);
    const int from = QtPosition(text, edit.from), to = QtPosition(text, edit.to);
    if (to > from) line->setSelection(from, to - from);
    else line->setCursorPosition(from);
    // insert replaces the selection just made and keeps the box's undo history, which setText
    // would clear.
    line->insert(ToQt(edit.text));
    // The caret is an offset into the edited text, so that text is rebuilt here to convert it.
    std::string after = text;
    after.replace(edit.from, edit.to - edit.from, edit.text);
    line->setCursorPosition(QtPosition(after, edit.caret));
  } else if (auto* box = qobject_cast<QPlainTextEdit*>(target_.data())) {
    const QString shown = box->toPlainText();
    const std::string text = shown.toStdString();
    QTextCursor cursor = box->textCursor();
    const IpaInsertion edit = form_.Click(text, Utf8Offset(shown, cursor.selectionStart()),
                                          Utf8Offset(shown, cursor.selectionEnd()), symbol);
    cursor.setPosition(QtPosition(text, edit.from));
    cursor.setPosition(QtPosition(text, edit.to), QTextCursor::KeepAnchor);
    cursor.insertText(ToQt(edit.text));
    // textCursor gave a copy, so the box's own cursor moves only when it is set back.
    box->setTextCursor(cursor);
  } else {
    QApplication::beep();  // nothing to type into
    return;
  }
  // Reached only after a symbol was typed, so the target is not null below.
  form_.Save(state_);
  ShowRecent();
  // Back to the box, to go on typing.
  target_->window()->activateWindow();
  target_->setFocus(Qt::OtherFocusReason);
}

void IpaChartWindow::ShowRecent() {
  for (std::size_t i = 0; i < recent_.size(); ++i) {
    QToolButton* button = recent_[i];
    const bool used = i < form_.recent.size();
    button->setVisible(used);
    if (!used) continue;
    ShowSymbol(button, *form_.recent[i]);
  }
  noRecent_->setVisible(form_.recent.empty());
}

void IpaChartWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace lf
