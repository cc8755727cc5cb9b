/*
 * Shows frmColumnProperties as a Qt dialog and keeps the two in step. The boxes and lists start
 * from the form's fields and write each edit straight back to them. An edit also restarts one
 * timer, and when it runs out the preview is worked out anew from the form; a change of tab does
 * this at once. The buttons call the form's own event methods, and the dialog closes only when the
 * form is no longer Visible, so the form can refuse to close. The window's size is kept in the
 * settings file.
 */
#include "columns/qt/column_properties_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>

#include "columns/annotate_templates.h"
#include "columns/column_preview.h"
#include "columns/column_properties_form.h"
#include "document/program_state.h"
#include "platform/sheet/qt/cell_text.h"
#include "platform/ui/qt/qt_ui.h"
#include "platform/ui/qt/spoken_caption.h"
#include "platform/ui/qt/utf8_positions.h"
#include "util/settings.h"
#include "util/text_util.h"

namespace lf {

namespace {

// Where the dialog keeps the size the user gave it.
constexpr const char* kSizeSection = "Column Properties";
// Small enough for a screen of 1024 x 768.
constexpr int kDefaultWidth = 1000;
constexpr int kDefaultHeight = 660;

// The length is passed along, so the text need not end in a null character.
QString ToQt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
// Text the user typed or pasted, as the program keeps it.
std::string FromQt(const QString& text) { return Nfc(text.toStdString()); }

// A label whose access key moves to its control, and which names the control for a screen reader; the
// control keeps its design name as its object name.
QLabel* Label(const char* caption, QWidget* buddy) {
  // Made without a parent; it gets one through the layout the caller adds it to. The buddy must
  // already exist.
  auto* label = new QLabel(QString::fromUtf8(caption));
  label->setBuddy(buddy);
  buddy->setAccessibleName(SpokenCaption(QString::fromUtf8(caption)));
  return label;
}

// Puts the form's stored text (CR LF line breaks) into the box as one edit the box can undo; setPlainText
// would forget the box's undo history, and with it what the user typed before.
void RewriteBox(QPlainTextEdit* box, const std::string& stored) {
  // The edit block joins the removal of the old text and the insertion of the new into a single
  // undo step. The box's signals stay on here, so its textChanged handlers run; a caller that does
  // not want the field written back from the box has to block them first.
  QTextCursor all(box->document());
  all.beginEditBlock();
  all.select(QTextCursor::Document);
  all.insertText(ToQt(ReplaceAll(stored, kCrLf, "\n")));
  all.endEditBlock();
}

// Reads one side of the kept window size. A missing key gives the fallback, and so does a number
// outside 200 to 10000: a stored 150 is dropped for the default, while 1200 is used.
int StoredSize(const ProgramState& state, const char* key, int fallback) {
  const double value =
      LeadingNumber(GetIni(state.folders.config, state.SettingsFile, kSizeSection, key, std::to_string(fallback)));
  return value >= 200 && value <= 10000 ? static_cast<int>(value) : fallback;
}

}  // namespace

// The form has to be filled before this runs, because each control takes its starting text,
// entries or choice from it while it is being built. Fields changed later by other code do not
// reach the controls by themselves.
ColumnPropertiesDialog::ColumnPropertiesDialog(frmColumnProperties& form, ProgramState& state, QWidget* parent,
                                               std::function<void()> openIpaChart)
    : QDialog(parent), form_(form), state_(state) {
  setObjectName(QString::fromUtf8(kColumnPropertiesFormName));
  setWindowTitle(QString::fromUtf8(kColumnPropertiesCaption));
  setSizeGripEnabled(true);

  // Created before the controls, whose handlers call SchedulePreview and so need the timer to
  // exist.
  previewTimer_ = new QTimer(this);
  previewTimer_->setSingleShot(true);
  previewTimer_->setInterval(kPreviewDelayMs);
  connect(previewTimer_, &QTimer::timeout, this, &ColumnPropertiesDialog::UpdatePreview);

  auto* txtColName = AddLine("txtColName", form_.txtColName);
  // A selected heading is replaced by the first key typed; otherwise typing goes on at its end.
  // The caret position is counted in the box's own text, not in the bytes of the form's string.
  if (form_.txtColNameSelected) txtColName->selectAll();
  else txtColName->setCursorPosition(static_cast<int>(txtColName->text().size()));
  auto* lblName = Label("&Column Heading", txtColName);
  lblName->setObjectName(QStringLiteral("lblName"));
  auto* headingRow = new QHBoxLayout;
  headingRow->addWidget(lblName);
  headingRow->addWidget(txtColName, 1);

  tabs_ = new QTabWidget;
  tabs_->setObjectName(QStringLiteral("SSIndexTab1"));
  // The order of the pages is a rule: the tab index goes into the form as SSIndexTab1, where it
  // picks the operation, and it also indexes the captions here and the preview's headings.
  QWidget* pages[] = {BuildAnnotateTab(), BuildGenerateTab(), BuildTransformTab(), BuildFormulateTab()};
  for (int tab = 0; tab < 4; ++tab)
    tabs_->addTab(pages[tab], QString::fromUtf8(ColumnTabCaptions()[static_cast<std::size_t>(tab)]));

  auto* preview = new QGroupBox(QStringLiteral("Preview"));
  preview->setObjectName(QStringLiteral("grpPreview"));
  previewMessage_ = new QLabel;
  previewMessage_->setObjectName(QStringLiteral("lblPreviewMessage"));
  previewMessage_->setWordWrap(true);
  previewMessage_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  previewTable_ = new QTableWidget(0, 2);
  previewTable_->setObjectName(QStringLiteral("tblPreview"));
  previewTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The columns share the box, each on one line, so a long formula is cut (its tip shows it whole)
  // rather than pushing the value out of sight.
  previewTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  previewTable_->setWordWrap(false);
  previewTable_->verticalHeader()->setVisible(false);
  // Rows of one line of text, as in the sheet, so the preview shows as many words as it can.
  previewTable_->verticalHeader()->setDefaultSectionSize(previewTable_->fontMetrics().height() + 6);
  previewTable_->setAccessibleName(QStringLiteral("Preview"));
  previewText_ = new QPlainTextEdit;
  previewText_->setObjectName(QStringLiteral("txtPreview"));
  previewText_->setReadOnly(true);
  previewText_->setAccessibleName(QStringLiteral("Preview"));
  // Under Transform: the rules that changed the word of the row picked in the preview.
  previewTrace_ = new QLabel;
  previewTrace_->setObjectName(QStringLiteral("lblPreviewTrace"));
  previewTrace_->setWordWrap(true);
  previewTrace_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  previewTrace_->setAccessibleName(QStringLiteral("Rules that changed the word"));
  // The signal carries four numbers, of which only the first, the new current row, is taken. It is
  // -1 when no cell is current, which ShowTrace allows for.
  connect(previewTable_, &QTableWidget::currentCellChanged, this, [this](int row) { ShowTrace(row); });
  auto* previewLayout = new QVBoxLayout(preview);
  // The table and the text box share one place: UpdatePreview hides one of them, and the other
  // then gets all the stretch.
  previewLayout->addWidget(previewMessage_);
  previewLayout->addWidget(previewTable_, 1);
  previewLayout->addWidget(previewTrace_);
  previewLayout->addWidget(previewText_, 1);

  auto* middle = new QHBoxLayout;
  middle->addWidget(tabs_, 3);
  middle->addWidget(preview, 1);

  cmdOK_ = new QPushButton(ToQt(form_.cmdOK.Caption));
  cmdOK_->setObjectName(QStringLiteral("cmdOK"));
  auto* cmdSave = new QPushButton(QStringLiteral("&Save"));
  cmdSave->setObjectName(QStringLiteral("cmdSave"));
  auto* cmdCancel = new QPushButton(QStringLiteral("Cancel"));
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  // No button answers Enter: the multi-line boxes take it as a line break.
  for (QPushButton* button : {cmdOK_, cmdSave, cmdCancel}) {
    // A push button inside a QDialog is an auto-default button unless told otherwise, so clearing
    // the default alone would still let Enter press the one with the focus.
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  connect(cmdOK_, &QPushButton::clicked, this, &ColumnPropertiesDialog::OperationClicked);
  connect(cmdSave, &QPushButton::clicked, this, [this] { Close(&frmColumnProperties::cmdSave_Click); });
  connect(cmdCancel, &QPushButton::clicked, this, [this] { Close(&frmColumnProperties::cmdCancel_Click); });
  auto* buttons = new QHBoxLayout;
  // With an empty function there is nothing to open, so both the button and its shortcut are left
  // out.
  if (openIpaChart) {
    auto* cmdIpaChart = new QPushButton(QStringLiteral("IPA Chart..."));
    cmdIpaChart->setObjectName(QStringLiteral("cmdIpaChart"));
    cmdIpaChart->setToolTip(QStringLiteral("IPA Chart (Ctrl+Shift+I)"));
    cmdIpaChart->setAutoDefault(false);
    cmdIpaChart->setFocusPolicy(Qt::TabFocus);  // a click leaves the focus in the box the symbols go into
    connect(cmdIpaChart, &QPushButton::clicked, this, openIpaChart);
    auto* shortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+I")), this);
    connect(shortcut, &QShortcut::activated, this, openIpaChart);
    buttons->addWidget(cmdIpaChart);
  }
  buttons->addStretch(1);
  buttons->addWidget(cmdOK_);
  buttons->addWidget(cmdSave);
  buttons->addWidget(cmdCancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(headingRow);
  layout->addLayout(middle, 1);
  layout->addLayout(buttons);

  // Set before the signal is connected, so putting up the opening tab does not count as a click
  // for the form. The operation button already has its caption from the form, and the preview is
  // worked out once, at the end of the constructor.
  tabs_->setCurrentIndex(form_.SSIndexTab1);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
    // The form hears of the change first, because both the caption and the preview are then read
    // from it.
    form_.SSIndexTab1_Click(tab);
    cmdOK_->setText(ToQt(form_.cmdOK.Caption));
    UpdatePreview();
  });

  // The size the user left, within the screen the dialog opens on (a size kept from a larger screen would
  // put its buttons out of reach).
  const QSize room = screen()->availableGeometry().size() - QSize(16, 40);
  // For example, a kept width of 1600 on a screen with 1280 available gives min(1600, 1280 - 16) =
  // 1264.
  resize(std::min(StoredSize(state_, "Width", kDefaultWidth), room.width()),
         std::min(StoredSize(state_, "Height", kDefaultHeight), room.height()));
  // Called directly rather than through the timer, so the preview is already filled when the
  // dialog appears.
  UpdatePreview();
}

// Saves the size however the dialog was closed, also after Cancel.
ColumnPropertiesDialog::~ColumnPropertiesDialog() {
  WriteIniKeys(state_.folders.config, state_.SettingsFile, kSizeSection,
               {{"Width", std::to_string(width())}, {"Height", std::to_string(height())}});
}

// Makes a combo box for one list of the form. The handler keeps a reference to that list, so the
// list must live as long as the box.
QComboBox* ColumnPropertiesDialog::AddList(const char* name, ListControl& list) {
  auto* box = new QComboBox;
  box->setObjectName(QString::fromUtf8(name));
  for (const auto& item : list.items) box->addItem(ToQt(item));
  // Adding the first entry makes it current, so the form's choice is set after all entries are in;
  // -1 leaves none chosen. The handler is connected later still, so that filling the box is not
  // taken for a choice by the user.
  box->setCurrentIndex(list.ListIndex);
  connect(box, &QComboBox::currentIndexChanged, this, [this, box, &list](int index) {
    list.ListIndex = index;
    // The list is recognised by its address. The form may refuse the entry and put ListIndex back,
    // and the box then has to follow. That runs this handler once more with the index the form put
    // back, and the comparison ends it as soon as box and form agree.
    if (&list == &form_.cboXfmSource) {
      form_.cboXfmSource_Click();
      if (box->currentIndex() != list.ListIndex) box->setCurrentIndex(list.ListIndex);
    }
    SchedulePreview();
  });
  return box;
}

// Makes a multi-line box for a field. The stored CR LF becomes a single line feed for Qt, and the
// handler turns it back on each edit, so "a", break, "b" is three characters in the box and four
// in the field.
QPlainTextEdit* ColumnPropertiesDialog::AddTextBox(const char* name, std::string& field) {
  auto* box = new QPlainTextEdit(ToQt(ReplaceAll(field, kCrLf, "\n")));
  box->setObjectName(QString::fromUtf8(name));
  box->setFont(WithStandInFamily(box->font()));  // IPA with its marks in one font
  // Tab moves on to the next control instead of typing a tab character into the text.
  box->setTabChangesFocus(true);
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Stored texts break lines with CR LF.
  connect(box, &QPlainTextEdit::textChanged, this, [this, box, &field] {
    field = ReplaceAll(FromQt(box->toPlainText()), "\n", kCrLf);
    SchedulePreview();
  });
  return box;
}

// Makes a one-line box for a field. The field gets the text as normalised by FromQt while the box
// keeps what was typed, so the two can differ in how an accented letter is composed.
QLineEdit* ColumnPropertiesDialog::AddLine(const char* name, std::string& field) {
  auto* box = new QLineEdit(ToQt(field));
  box->setObjectName(QString::fromUtf8(name));
  box->setFont(WithStandInFamily(box->font()));
  connect(box, &QLineEdit::textChanged, this, [this, &field](const QString& text) {
    field = FromQt(text);
    SchedulePreview();
  });
  return box;
}

QWidget* ColumnPropertiesDialog::BuildAnnotateTab() {
  auto* page = new QWidget;
  txtAnnotate_ = AddTextBox("txtAnnotate", form_.txtAnnotate);
  // AddTextBox turns wrapping off; the annotation is wrapped to the width of its box instead. No
  // label stands beside it, so its name for a screen reader is set by hand.
  txtAnnotate_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  txtAnnotate_->setAccessibleName(QStringLiteral("Annotation"));
  auto* cmdTemplate = new QPushButton(QStringLiteral("Tem&plate"));
  cmdTemplate->setObjectName(QStringLiteral("cmdTemplate"));
  auto* cmdField = new QPushButton(QStringLiteral("&Field"));
  cmdField->setObjectName(QStringLiteral("cmdField"));
  for (QPushButton* button : {cmdTemplate, cmdField}) button->setAutoDefault(false);
  templateMenu_ = BuildMenu("mnuT", true);
  fieldMenu_ = BuildMenu("mnuF", false);
  connect(cmdTemplate, &QPushButton::clicked, this, [this] { PopUpMenu(templateMenu_); });
  connect(cmdField, &QPushButton::clicked, this, [this] { PopUpMenu(fieldMenu_); });
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdTemplate);
  buttons->addWidget(cmdField);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(page);
  layout->addWidget(txtAnnotate_, 1);
  layout->addLayout(buttons);
  return page;
}

// Builds the Template or the Field menu. The two differ only in title and entries; choosing an
// entry of either hands its text to InsertAnnotation.
QMenu* ColumnPropertiesDialog::BuildMenu(const char* name, bool templates) {
  auto* menu = new QMenu(this);
  menu->setObjectName(QString::fromUtf8(name));
  menu->setTitle(ToQt(templates ? kTemplateMenuCaption : kFieldMenuCaption));
  const auto add = [&](const AnnotateMenuItem& item) {
    QAction* action = menu->addAction(ToQt(item.caption));
    // Copied, because the handler keeps the text and runs long after this loop has ended.
    const std::string text(item.text);
    connect(action, &QAction::triggered, this, [this, text] { InsertAnnotation(text); });
  };
  if (templates) {
    for (const auto& item : AnnotateTemplates()) add(item);
  } else {
    for (const auto& item : AnnotateFields()) add(item);
  }
  // The focus goes back to the annotation however the menu closes.
  connect(menu, &QMenu::aboutToHide, this, [this] { txtAnnotate_->setFocus(Qt::PopupFocusReason); });
  return menu;
}

void ColumnPropertiesDialog::PopUpMenu(QMenu* menu) {
  // At the mouse, centred horizontally on it.
  const QPoint at = QCursor::pos() - QPoint(menu->sizeHint().width() / 2, 0);
  // With a menu 200 wide and the mouse at x = 500, the left edge goes to 400. The call returns at
  // once; the choice arrives later through the action's triggered signal.
  menu->popup(at);
}

// Lets the form do the insertion, since it holds the rules for the selection, and then shows its
// result in the box. The selection has to be translated both ways, because the box counts UTF-16
// units and the form bytes of UTF-8.
void ColumnPropertiesDialog::InsertAnnotation(const std::string& text) {
  const QTextCursor cursor = txtAnnotate_->textCursor();
  const QString shown = txtAnnotate_->toPlainText();
  // The form counts in the stored text, whose line breaks are two characters.
  const auto stored = [&](int position) { return ReplaceAll(FromQt(shown.left(position)), "\n", kCrLf).size(); };
  // Each position is found by converting the text before it and taking its size. With "é", a break
  // and "ab" in the box and "a" selected, the box says 2 to 3; the stored text has 2 bytes for "é"
  // and 2 for the break, so the start is 4, the end 5 and the length 1.
  form_.txtAnnotateSelStart = stored(cursor.selectionStart());
  form_.txtAnnotateSelLength = stored(cursor.selectionEnd()) - form_.txtAnnotateSelStart;
  form_.InsertIntoAnnotation(text);
  // The way back: the form's selection start is now where the caret belongs. The text before it
  // loses its CRs, and QtPosition turns the remaining bytes into a position in the box.
  const std::string before = ReplaceAll(form_.txtAnnotate.substr(0, form_.txtAnnotateSelStart), kCrLf, "\n");
  // The form already holds the new text, so the box must not write it back through its textChanged
  // handler. The signals stay blocked to the end of the method, which is why the preview is
  // scheduled by hand below.
  QSignalBlocker quiet(txtAnnotate_);
  RewriteBox(txtAnnotate_, form_.txtAnnotate);
  QTextCursor caret = txtAnnotate_->textCursor();
  caret.setPosition(QtPosition(before, before.size()));
  txtAnnotate_->setTextCursor(caret);
  txtAnnotate_->setFocus(Qt::OtherFocusReason);
  SchedulePreview();
}

QWidget* ColumnPropertiesDialog::BuildGenerateTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("picGenerate"));
  auto* txtPatterns = AddTextBox("txtPatterns", form_.txtPatterns);
  // The label "Variables" stands over the six columns of variables and leads to the first of them. On a
  // narrow screen their area scrolls sideways rather than widen the dialog past the screen.
  auto* picVariables = new QWidget;
  picVariables->setObjectName(QStringLiteral("picVariables"));
  auto* variables = new QGridLayout(picVariables);
  variables->setContentsMargins(0, 0, 0, 0);
  QWidget* firstVariable = nullptr;
  for (int i = 0; i < kVariableColumns; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const std::string suffix = "[" + std::to_string(i) + "]";
    // The index is part of the object name, so the third column's list is "cboSymbol[2]". The
    // joined string lasts only for the call, which is enough because AddList copies it.
    auto* letter = AddList(("cboSymbol" + suffix).c_str(), form_.cboSymbol[k]);
    auto* name = AddLine(("txtSymbolName" + suffix).c_str(), form_.txtSymbolName[k]);
    auto* members = AddTextBox(("txtSymbol" + suffix).c_str(), form_.txtSymbol[k]);
    members->setMinimumWidth(90);
    // The six variables stand in columns under one label; each control says which variable it is.
    const QString variable = QStringLiteral("Variable %1 ").arg(i + 1);
    letter->setAccessibleName(variable + QStringLiteral("letter"));
    name->setAccessibleName(variable + QStringLiteral("name"));
    members->setAccessibleName(variable + QStringLiteral("members"));
    variables->addWidget(letter, 0, i);
    variables->addWidget(name, 1, i);
    variables->addWidget(members, 2, i);
    if (i == 0) firstVariable = letter;
  }
  variables->setRowStretch(2, 1);
  auto* txtWordCount = AddLine("txtWordCount", form_.txtWordCount);
  txtWordCount->setMaximumWidth(90);
  auto* chkGenExclDup = new QCheckBox(QStringLiteral("E&xclude Duplicates"));
  chkGenExclDup->setObjectName(QStringLiteral("chkGenExclDup"));
  chkGenExclDup->setChecked(form_.chkGenExclDup);
  connect(chkGenExclDup, &QCheckBox::toggled, this, [this](bool on) {
    form_.chkGenExclDup = on;
    SchedulePreview();
  });
  auto* countRow = new QHBoxLayout;
  countRow->addWidget(Label("&Word Count:", txtWordCount));
  countRow->addWidget(txtWordCount);
  countRow->addSpacing(20);
  countRow->addWidget(chkGenExclDup);
  countRow->addStretch(1);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(Label("&Patterns", txtPatterns));
  layout->addWidget(txtPatterns, 2);
  // The access key reaches it, and Tab its lists alone. The policy goes first: set with a proxy in place,
  // it would pass to the first list, which Tab would then skip.
  picVariables->setFocusPolicy(Qt::ClickFocus);
  picVariables->setFocusProxy(firstVariable);
  auto* lblVariables = new QLabel(QStringLiteral("&Variables"));
  lblVariables->setBuddy(picVariables);
  layout->addWidget(lblVariables);
  auto* variablesScroll = new QScrollArea;
  variablesScroll->setWidget(picVariables);
  // The grid grows with the area when there is room and keeps its minimum width when there is not;
  // only then does the sideways scroll bar come up.
  variablesScroll->setWidgetResizable(true);
  variablesScroll->setFrameShape(QFrame::NoFrame);
  // The area itself takes no focus, so Tab does not stop on it on the way to the lists.
  variablesScroll->setFocusPolicy(Qt::NoFocus);
  variablesScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  variablesScroll->setMinimumWidth(300);
  layout->addWidget(variablesScroll, 3);
  layout->addLayout(countRow);
  return page;
}

QWidget* ColumnPropertiesDialog::BuildTransformTab() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("picTransform"));
  auto* cboXfmSource = AddList("cboXfmSource", form_.cboXfmSource);
  auto* txtXfmItem = AddTextBox("txtXfmItem", form_.txtXfmItem);
  auto* symbols = new QGroupBox(QStringLiteral("S&ymbols"));
  auto* symbolsLayout = new QGridLayout(symbols);
  // The array is gone when this method returns, but its list members refer to the form's own
  // fields, so the references AddList keeps stay valid.
  const struct {
    const char* name;
    const char* caption;
    ListControl& list;
  } marks[] = {{"cboXfmChaWord", "&Word Boundary", form_.cboXfmChaWord},
               {"cboXfmChaNull", "&Null", form_.cboXfmChaNull},
               {"cboXfmChaPhase", "&Phase Marker", form_.cboXfmChaPhase},
               {"cboXfmChaOp", "&Operator", form_.cboXfmChaOp}};
  int row = 0;
  for (const auto& mark : marks) {
    auto* box = AddList(mark.name, mark.list);
    // The group box hands the focus it is given to its first list.
    if (row == 0) symbols->setFocusProxy(box);
    symbolsLayout->addWidget(Label(mark.caption, box), row, 0);
    symbolsLayout->addWidget(box, row, 1);
    ++row;
  }
  // After the loop row is 4, an empty row that takes the spare height and keeps the lists together
  // at the top.
  symbolsLayout->setRowStretch(row, 1);
  auto* left = new QVBoxLayout;
  auto* sourceRow = new QHBoxLayout;
  sourceRow->addWidget(Label("&Source", cboXfmSource));
  sourceRow->addWidget(cboXfmSource, 1);
  left->addLayout(sourceRow);
  left->addWidget(Label("&Transformations", txtXfmItem));
  left->addWidget(txtXfmItem, 1);
  auto* chkXfmContext = new QCheckBox(QStringLiteral("Conte&xt notation (categories and environments)"));
  chkXfmContext->setObjectName(QStringLiteral("chkXfmContext"));
  // Works out the tick from the first line of the rules before the check box reads it, so the two
  // agree from the start.
  form_.txtXfmItem_Change();
  chkXfmContext->setChecked(form_.chkXfmContext);
  // The box and the first line of the rules follow each other.
  connect(chkXfmContext, &QCheckBox::clicked, this, [this, chkXfmContext, txtXfmItem](bool ticked) {
    // Qt has already changed the tick when this runs, so the form's answer is put back into the
    // box at the end, which undoes a refused tick. The signal is clicked, which setChecked does
    // not send, so that does not come back here.
    form_.chkXfmContext_Click(state_.ui, ticked);
    // The box's text is normalised as the field was, so a mere difference in composition does not
    // count as a change. When the form did add or remove the first line, rewriting the box runs
    // its textChanged handlers, which also schedule the preview.
    if (FromQt(txtXfmItem->toPlainText()) != ReplaceAll(form_.txtXfmItem, kCrLf, "\n"))
      RewriteBox(txtXfmItem, form_.txtXfmItem);
    chkXfmContext->setChecked(form_.chkXfmContext);
  });
  // Handlers of one signal run in the order they were connected. The one from AddTextBox comes
  // first and stores the text in the field, so the form looks at the new rules here, not at those
  // before the edit.
  connect(txtXfmItem, &QPlainTextEdit::textChanged, this, [this, chkXfmContext] {
    form_.txtXfmItem_Change();
    QSignalBlocker quiet(chkXfmContext);
    chkXfmContext->setChecked(form_.chkXfmContext);
  });
  left->addWidget(chkXfmContext);
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addWidget(symbols);
  return page;
}

QWidget* ColumnPropertiesDialog::BuildFormulateTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  auto* formulas = AddList("cboFmlFormulas", form_.cboFmlFormulas);
  auto* labels = AddList("cboFmlLabels", form_.cboFmlLabels);
  auto* concat = AddList("cboFmlChaConcat", form_.cboFmlChaConcat);
  auto* words = AddList("cboFmlWords", form_.cboFmlWords);
  auto* origin = AddList("cboFmlChaOrig", form_.cboFmlChaOrig);
  auto* paste = AddList("cboFmlPasteWhat", form_.cboFmlPasteWhat);
  // Columns 0 and 1 hold a label and its list; rows 1 and 2 add a second pair in columns 2 and 3
  // for the mark that belongs to the column chosen on the left.
  grid->addWidget(Label("&Formulate from", formulas), 0, 0);
  grid->addWidget(formulas, 0, 1);
  grid->addWidget(Label("&Referencing labels from", labels), 1, 0);
  grid->addWidget(labels, 1, 1);
  grid->addWidget(Label("&using", concat), 1, 2);
  grid->addWidget(concat, 1, 3);
  grid->addWidget(Label("&Originating words from", words), 2, 0);
  grid->addWidget(words, 2, 1);
  grid->addWidget(Label("&where marked by", origin), 2, 2);
  grid->addWidget(origin, 2, 3);
  grid->addWidget(Label("&Paste", paste), 3, 0);
  grid->addWidget(paste, 3, 1);
  // Column 1 takes the spare width, and the empty row 4 the spare height.
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(4, 1);
  return page;
}

// Runs one of the form's closing events and then follows the form: while it is still Visible the
// dialog stays open. The exit code comes from the form's Result, so Qt's answer and the form's Tag
// cannot disagree.
void ColumnPropertiesDialog::Close(void (frmColumnProperties::*event)()) {
  (form_.*event)();
  if (!form_.Visible) done(form_.Result().button == ColumnDialogButton::Cancel ? QDialog::Rejected : QDialog::Accepted);
}

// Separate from Close because this event needs the Ui for its messages. On Formulate the form can
// refuse the chosen columns; it then stays Visible, and the dialog remains open with everything
// the user entered.
void ColumnPropertiesDialog::OperationClicked() {
  form_.cmdOK_Click(state_.ui);
  if (!form_.Visible) done(QDialog::Accepted);
}

// Qt calls this for Esc and for the window's close button, so both go the same way as the Cancel
// button. Close ends in done, which does not call reject, so there is no loop.
void ColumnPropertiesDialog::reject() { Close(&frmColumnProperties::cmdCancel_Click); }

// Starting a running timer begins its interval anew, so a burst of typing leads to one preview,
// kPreviewDelayMs after the last edit.
void ColumnPropertiesDialog::SchedulePreview() { previewTimer_->start(); }

// Works out the preview from the form's present values and shows it as text for Annotate and as a
// table for the other tabs. A pending timer run is dropped, since it would only repeat this one.
void ColumnPropertiesDialog::UpdatePreview() {
  previewTimer_->stop();
  // The preview draws from its own generator, set anew from the program's each time. Previews
  // therefore start from the same point, and editing one setting does not shuffle the words for no
  // reason.
  previewRandom_ = state_.random;
  const ColumnPreview preview = PreviewColumn(state_, form_, previewRandom_);
  previewMessage_->setText(ToQt(ReplaceAll(preview.message, kCrLf, "\n")));
  previewMessage_->setVisible(!preview.message.empty());
  // Kept for ShowTrace, which needs them after this method ends. They are replaced before the
  // table is refilled, because removing rows can change the current cell and so call ShowTrace.
  traces_ = preview.traces;
  previewTrace_->clear();
  previewTrace_->setVisible(form_.SSIndexTab1 == kTransform && !traces_.empty());
  const bool annotate = form_.SSIndexTab1 == kAnnotate;
  previewText_->setVisible(annotate);
  previewTable_->setVisible(!annotate);
  if (annotate) {
    previewText_->setPlainText(ToQt(ReplaceAll(preview.text, kCrLf, "\n")));
    return;
  }
  static const QStringList kHeads[] = {{}, {"Word"}, {"Source", "Result"}, {"Recipe", "Formula", "Value"}};
  // The number of headings sets the number of columns: one for Generate, two for Transform, three
  // for Formulate. The first entry is empty because Annotate has already returned, and the clamp
  // keeps the index within the array.
  const QStringList& heads = kHeads[std::clamp(form_.SSIndexTab1, 0, 3)];
  previewTable_->setColumnCount(static_cast<int>(heads.size()));
  previewTable_->setHorizontalHeaderLabels(heads);
  previewTable_->setRowCount(static_cast<int>(preview.rows.size()));
  for (int row = 0; row < previewTable_->rowCount(); ++row) {
    const auto k = static_cast<std::size_t>(row);
    // Three texts are prepared for each row, but only as many as there are columns are shown. A
    // row without a value gets an empty third text.
    const std::string cells[] = {preview.rows[k].first, preview.rows[k].second,
                                 k < preview.values.size() ? preview.values[k] : std::string()};
    for (int col = 0; col < previewTable_->columnCount(); ++col) {
      auto* item = new QTableWidgetItem(ToQt(cells[col]));
      item->setToolTip(item->text());  // a long formula is cut in the cell
      // The table takes ownership of the item and deletes the one that was in the cell.
      previewTable_->setItem(row, col, item);
    }
  }
}

void ColumnPropertiesDialog::ShowTrace(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= traces_.size()) {
    previewTrace_->clear();
    return;
  }
  const auto& steps = traces_[static_cast<std::size_t>(row)];
  QString text = steps.empty() ? QStringLiteral("No rule changes this word.") : QString();
  for (const auto& [line, word] : steps) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    // The word is filled in last, so a "%1" within it is left as it is.
    text += QStringLiteral("Line %1: %2").arg(line).arg(ToQt(word));
  }
  previewTrace_->setText(text);
}

// Tells the Ui how to show this form. The state is held by reference and must outlive the
// registration; the chart function is copied. exec returns when the dialog is closed, and its
// result is not used, because the caller reads the outcome from the form.
void RegisterColumnPropertiesDialog(QtUi& ui, ProgramState& state, std::function<void()> openIpaChart) {
  ui.RegisterForm<frmColumnProperties>([&state, openIpaChart](frmColumnProperties& form, QWidget* parent) {
    ColumnPropertiesDialog dialog(form, state, parent, openIpaChart);
    dialog.exec();
  });
}

}  // namespace lf
