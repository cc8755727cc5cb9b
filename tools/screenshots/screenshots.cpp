// Makes the manual's pictures of the desktop program: builds the main window as the program does, with
// settings of its own in a temporary folder, plays the manual's examples through the program's commands
// and saves each scene as a PNG.
//   lexiforge-screenshots FOLDER [NAME...]   (default: every picture)
// Modal dialogs are met by a watcher that runs the scene's part on each one as it comes up; a dialog no
// scene expects is reported and cancelled, and a watchdog ends a run that waits for what never comes.
// Any fault is reported on stderr and makes the exit status 1.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <QTimer>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "columns/column_command.h"
#include "columns/qt/column_properties_dialog.h"
#include "document/program_state.h"
#include "document/startup.h"
#include "platform/sheet/qt/sheet_grid_view.h"
#include "shell/qt/desktop_program.h"
#include "shell/qt/main_window.h"
#include "util/file_util.h"
#include "util/version.h"

namespace lf {
namespace {

// The main window's size in the pictures: the manual's pictures stay within 1024 x 720.
constexpr int kWindowWidth = 1000;
constexpr int kWindowHeight = 700;
// A whole run takes a few seconds; past this something waits for what never comes.
constexpr int kWatchdogMs = 120000;

int failures = 0;

void Fail(const QString& message) {
  std::fprintf(stderr, "screenshots: %s\n", qPrintable(message));
  ++failures;
}

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Runs later, once the handler that asks for it has returned: a button that opens another dialog must
// not be pressed from inside the watcher, which would then never see that dialog.
void Later(QObject* context, std::function<void()> action) { QTimer::singleShot(0, context, std::move(action)); }

void Press(QAbstractButton* button) {
  if (button) Later(button, [button] { button->click(); });
}

template <typename W>
W* Find(QWidget* window, const char* name) {
  W* widget = window->findChild<W*>(QString::fromUtf8(name));
  if (!widget) Fail(QStringLiteral("%1 has no %2").arg(window->objectName(), QString::fromUtf8(name)));
  return widget;
}

void Choose(QComboBox* box, const QString& text) {
  if (!box) return;
  const int index = box->findText(text);
  if (index < 0) return Fail(QStringLiteral("%1 offers no %2").arg(box->objectName(), text));
  box->setCurrentIndex(index);
}

void Fill(QPlainTextEdit* box, const QString& text) {
  if (box) box->setPlainText(text);
}

void Fill(QLineEdit* box, const QString& text) {
  if (box) box->setText(text);
}

// Meets each modal dialog as it comes up with the next expected part of the scene.
class ModalWatcher {
 public:
  using Part = std::function<void(QWidget* dialog)>;

  ModalWatcher() {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
  }
  void Expect(Part part) { parts_.push_back(std::move(part)); }
  // Parts expected but never met: a command that should have asked did not.
  void CheckAllMet(const char* scene) {
    if (!parts_.empty()) Fail(QStringLiteral("%1: %2 dialog(s) did not come up").arg(scene).arg(parts_.size()));
    parts_.clear();
  }

 private:
  void Look() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == last_) return;
    last_ = modal;
    Settle();
    if (parts_.empty()) {
      QString text = modal->windowTitle();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) text += QStringLiteral(": ") + box->text();
      Fail(QStringLiteral("an unexpected dialog came up (%1)").arg(text));
      if (auto* dialog = qobject_cast<QDialog*>(modal)) Later(dialog, [dialog] { dialog->reject(); });
      return;
    }
    Part part = std::move(parts_.front());
    parts_.pop_front();
    part(modal);
  }

  QTimer timer_;
  QPointer<QWidget> last_;
  std::deque<Part> parts_;
};

class Scenes {
 public:
  Scenes(ProgramState& state, MainWindow& window, ModalWatcher& modals, QString folder, QStringList wanted,
         QString lexicons)
      : state_(state), window_(window), modals_(modals), folder_(std::move(folder)), wanted_(std::move(wanted)),
        lexicons_(std::move(lexicons)) {}

  void Run();
  QStringList Unmade() const {
    QStringList left;
    for (const QString& name : wanted_)
      if (!made_.contains(name)) left << name;
    return left;
  }

 private:
  void Save(const QString& name, const QImage& picture);
  // The main window as its half-second timer leaves it: titles with their changed markers, the tool strips
  // in line with the current cell. Without this a picture shows either, as the timer happened to run.
  QImage MainWindowPicture();
  // A dialog with the title bar a user sees above it, drawn by the style as it draws the lexicon windows'.
  void ShootDialog(const QString& name, QWidget* dialog);
  void ShootMenu(const QString& name, QMenu* menu);
  void MenuBarMenu(const QString& name, QMenu* menu);
  void Trigger(const char* action);
  Sheet& Active() { return ActiveSheetHandle(state_); }
  // Typed into cells as the grid hands a finished edit to its sheet.
  void Type(int col, const std::vector<const char*>& words);
  void Heading(int col, const char* heading);
  void ColumnDialog(int command, int col, const std::function<void(QWidget*)>& fill, const char* picture);
  void AnswerNewLanguage(QMessageBox::StandardButton answer, const char* picture = nullptr);

  void FirstLexicon();
  void SecondLexicon();
  void EarlierLexicons();
  void Menus();
  void Dialogs();

  ProgramState& state_;
  MainWindow& window_;
  ModalWatcher& modals_;
  QString folder_;
  QStringList wanted_;
  QStringList made_;
  QString lexicons_;  // where the lexicons of the recent-file list are saved
};

void Scenes::Save(const QString& name, const QImage& picture) {
  if (!wanted_.isEmpty() && !wanted_.contains(name)) return;
  if (picture.isNull()) return Fail(name + QStringLiteral(": nothing to picture"));
  if (picture.devicePixelRatio() != 1.0) return Fail(name + QStringLiteral(": drawn at a scale other than 1"));
  QImage image = picture.convertToFormat(QImage::Format_RGB32);
  const QString path = folder_ + QStringLiteral("/") + name + QStringLiteral(".png");
  // Quality 0 is PNG's strongest compression.
  if (!image.save(path, "PNG", 0)) return Fail(QStringLiteral("cannot write ") + path);
  made_ << name;
  std::printf("screenshots: %s\n", qPrintable(path));
}

QImage Scenes::MainWindowPicture() {
  window_.RefreshWindowTitles();
  window_.RefreshToolbar();
  Settle();
  return window_.grab().toImage();
}

void Scenes::ShootDialog(const QString& name, QWidget* dialog) {
  const QPixmap inside = dialog->grab();
  if (inside.devicePixelRatio() != 1.0) return Fail(name + QStringLiteral(": drawn at a scale other than 1"));
  QStyleOptionTitleBar bar;
  bar.initFrom(dialog);
  bar.text = dialog->windowTitle();
  bar.icon = dialog->windowIcon();
  bar.titleBarFlags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  bar.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarCloseButton;
  bar.titleBarState = Qt::WindowActive;
  bar.state |= QStyle::State_Active;
  const int border = 1;
  const int height = dialog->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, dialog);
  QImage picture(inside.width() + 2 * border, inside.height() + height + border, QImage::Format_RGB32);
  picture.fill(dialog->palette().color(QPalette::Dark));
  QPainter painter(&picture);
  bar.rect = QRect(0, 0, picture.width(), height);
  dialog->style()->drawComplexControl(QStyle::CC_TitleBar, &bar, &painter, dialog);
  painter.drawPixmap(border, height, inside);
  painter.end();
  Save(name, picture);
}

void Scenes::Trigger(const char* name) {
  QAction* action = window_.Action(QString::fromLatin1(name));
  if (!action) return Fail(QStringLiteral("the main window has no command %1").arg(QString::fromLatin1(name)));
  action->trigger();
  Settle();
}

void Scenes::Type(int col, const std::vector<const char*>& words) {
  Sheet& sheet = Active();
  for (std::size_t i = 0; i < words.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    if (!*words[i]) continue;
    sheet.SetCurrentCell(row, col);
    if (sheet.CommitEdit(row, col, words[i]) != 0) Fail(QStringLiteral("the sheet refused %1").arg(words[i]));
  }
}

void Scenes::Heading(int col, const char* heading) {
  Active().SetCurrentCell(1, col);
  modals_.Expect([heading](QWidget* modal) {
    auto* input = modal->objectName() == QLatin1String("frmLineInputBox") ? qobject_cast<QDialog*>(modal) : nullptr;
    auto* text = input ? input->findChild<QLineEdit*>(QStringLiteral("Text1")) : nullptr;
    if (!text) return Fail(QStringLiteral("Format Heading asked with no input box"));
    text->setText(QString::fromUtf8(heading));
    Later(input, [input] { input->accept(); });
  });
  Trigger("FormatHeading");
  modals_.CheckAllMet("Format Heading");
}

void Scenes::ColumnDialog(int command, int col, const std::function<void(QWidget*)>& fill, const char* picture) {
  Active().SetCurrentCell(1, col);
  modals_.Expect([this, fill, picture](QWidget* dialog) {
    fill(dialog);
    if (auto* properties = dynamic_cast<ColumnPropertiesDialog*>(dialog)) properties->UpdatePreview();
    Settle();
    ShootDialog(QString::fromLatin1(picture), dialog);
    Press(Find<QPushButton>(dialog, "cmdOK"));
  });
  RunColumnCommand(state_, command);
  Settle();
  modals_.CheckAllMet(picture);
}

void Scenes::AnswerNewLanguage(QMessageBox::StandardButton answer, const char* picture) {
  modals_.Expect([this, answer, picture](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return Fail(QStringLiteral("File New asked no question"));
    if (picture) ShootDialog(QString::fromLatin1(picture), box);
    Press(box->button(answer));
  });
}

// The walk-through of getting started: glosses typed, a generated root column and its spelling.
void Scenes::FirstLexicon() {
  Type(1, {"water", "stone", "sun", "moon", "tree"});
  Heading(1, "Gloss");
  ColumnDialog(kColumnGenerate, 2, [](QWidget* dialog) {
    Fill(Find<QLineEdit>(dialog, "txtColName"), QStringLiteral("Root"));
    Fill(Find<QPlainTextEdit>(dialog, "txtPatterns"), QStringLiteral("CV\nCVC 40%"));
    Choose(Find<QComboBox>(dialog, "cboSymbol[0]"), QStringLiteral("C"));
    Fill(Find<QLineEdit>(dialog, "txtSymbolName[0]"), QStringLiteral("consonants"));
    Fill(Find<QPlainTextEdit>(dialog, "txtSymbol[0]"), QStringLiteral("p\nt\nk\ns\nm\nn"));
    Choose(Find<QComboBox>(dialog, "cboSymbol[1]"), QStringLiteral("V"));
    Fill(Find<QLineEdit>(dialog, "txtSymbolName[1]"), QStringLiteral("vowels"));
    Fill(Find<QPlainTextEdit>(dialog, "txtSymbol[1]"), QStringLiteral("a\ni\nu"));
    Fill(Find<QLineEdit>(dialog, "txtWordCount"), QStringLiteral("5"));
    if (auto* exclude = Find<QCheckBox>(dialog, "chkGenExclDup")) exclude->setChecked(true);
  }, "column-generate");
  ColumnDialog(kColumnTransform, 3, [](QWidget* dialog) {
    Fill(Find<QLineEdit>(dialog, "txtColName"), QStringLiteral("Spelling"));
    Choose(Find<QComboBox>(dialog, "cboXfmSource"), QStringLiteral("Root"));
    Fill(Find<QPlainTextEdit>(dialog, "txtXfmItem"), QStringLiteral("k>c\ns#>ss#"));
  }, "column-transform");
  ColumnDialog(kColumnAnnotate, 2, [](QWidget* dialog) {
    Fill(Find<QPlainTextEdit>(dialog, "txtAnnotate"),
         QStringLiteral("&Column words all follow one of these common patterns:\n&Patterns\n"
                        "where the capital letters represent the following:\n&Variables"));
  }, "column-annotate");
}

// The worked example of compounds: glosses, roots and recipes, and the formulated compounds.
void Scenes::SecondLexicon() {
  AnswerNewLanguage(QMessageBox::No);
  Trigger("FileNew");
  modals_.CheckAllMet("File New");
  Type(1, {"big", "ness", "greatness", "elder"});
  Type(2, {"mor", "ita", "", "sel"});
  Type(3, {"", "", "big+ness", "?+ness"});
  Heading(1, "Gloss");
  Heading(2, "Root");
  Heading(3, "Recipe");
  ColumnDialog(kColumnFormulate, 4, [](QWidget* dialog) {
    Fill(Find<QLineEdit>(dialog, "txtColName"), QStringLiteral("Compound"));
    Choose(Find<QComboBox>(dialog, "cboFmlFormulas"), QStringLiteral("Recipe"));
    Choose(Find<QComboBox>(dialog, "cboFmlLabels"), QStringLiteral("Gloss"));
    Choose(Find<QComboBox>(dialog, "cboFmlWords"), QStringLiteral("Root"));
  }, "column-formulate");
  // The compounds selected, as the right click below finds them.
  Active().SetSelection(CellRange{3, 4, 4, 4}, 3, 4);
  Trigger("WindowTileHorizontal");
  Save(QStringLiteral("main-window"), MainWindowPicture());
}

// Lexicons saved and closed before the menus are pictured, so that the recent-file items and the quick-open
// menu list them; the two lexicon windows stay as the main window's picture shows them.
void Scenes::EarlierLexicons() {
  for (const char* name : {"hills.lex", "firstlang.lex"}) {
    Trigger("imgNew");
    Type(1, {"water"});
    const QString path = lexicons_ + QStringLiteral("/") + QString::fromLatin1(name);
    modals_.Expect([this, name](QWidget* modal) {
      auto* files = qobject_cast<QFileDialog*>(modal);
      if (!files) return Fail(QStringLiteral("Save As asked with no file dialog"));
      // The folder, then the name typed into the dialog's name box, as a user does.
      files->setDirectory(lexicons_);
      auto* box = Find<QLineEdit>(files, "fileNameEdit");
      if (!box) return;
      box->setText(QString::fromLatin1(name));
      Later(files, [files] { static_cast<QDialog*>(files)->accept(); });  // the file dialog's own accept
    });
    Trigger("FileSaveAs");
    modals_.CheckAllMet("Save As");
    if (!FileExists(path.toStdString())) Fail(QStringLiteral("Save As wrote no ") + path);
    Trigger("FileClose");
  }
  if (QMdiSubWindow* second = window_.WindowOf(2)) window_.Area()->setActiveSubWindow(second);
  Trigger("WindowTileHorizontal");
  // The compounds selected again, as the main window's picture has them; a move of the selection also
  // clears the status bar's "Saved file" notice, as it does for a user.
  Active().SetSelection(CellRange{3, 4, 3, 4}, 3, 4);
  Active().SetSelection(CellRange{3, 4, 4, 4}, 3, 4);
}

// The menu drawn onto the main window's picture where it stands, as a user sees it open.
void Scenes::ShootMenu(const QString& name, QMenu* menu) {
  Settle();
  if (!menu->isVisible()) return Fail(name + QStringLiteral(": the menu did not open"));
  QImage picture = MainWindowPicture();
  const QRect place = menu->geometry().translated(-window_.mapToGlobal(QPoint(0, 0)));
  if (!picture.rect().contains(place)) Fail(name + QStringLiteral(": the menu reaches out of the window's picture"));
  QPainter painter(&picture);
  painter.drawPixmap(place.topLeft(), menu->grab());
  painter.end();
  Save(name, picture);
  menu->hide();
  Settle();
}

void Scenes::MenuBarMenu(const QString& name, QMenu* menu) {
  QMenuBar* bar = window_.menuBar();
  bar->setActiveAction(menu->menuAction());
  Settle();
  ShootMenu(name, menu);
  bar->setActiveAction(nullptr);
  Settle();
}

void Scenes::Menus() {
  const struct {
    const char* object;
    const char* picture;
  } menus[] = {{"mnuFilename", "menu-quick-open"}, {"File", "menu-file"},     {"mnuE", "menu-edit"},
               {"mnuFO", "menu-format"},           {"mnuL", "menu-lexicon"},  {"Window", "menu-window"},
               {"mnuH", "menu-help"}};
  for (const auto& entry : menus) {
    auto* menu = window_.menuBar()->findChild<QMenu*>(QString::fromLatin1(entry.object));
    if (!menu) menu = window_.findChild<QMenu*>(QString::fromLatin1(entry.object));
    if (!menu) {
      Fail(QStringLiteral("the menu bar has no menu %1").arg(QString::fromLatin1(entry.object)));
      continue;
    }
    MenuBarMenu(QString::fromLatin1(entry.picture), menu);
  }

  // A right click on the compounds of the active lexicon, through the sheet's own event.
  QMdiSubWindow* active = window_.WindowOf(state_.activeDocument);
  auto* grid = active ? qobject_cast<SheetGridView*>(active->widget()) : nullptr;
  if (!grid) return Fail(QStringLiteral("the active lexicon's window has no grid"));
  Sheet& sheet = Active();
  const QRect place = grid->visualRect(grid->model()->index(2, 3));
  QCursor::setPos(grid->viewport()->mapToGlobal(place.center()));
  sheet.RaiseRightClick(3, 4);
  ShootMenu(QStringLiteral("menu-popup"), window_.Popup());
}

void Scenes::Dialogs() {
  modals_.Expect([this](QWidget* about) {
    ShootDialog(QStringLiteral("about"), about);
    if (auto* dialog = qobject_cast<QDialog*>(about)) Later(dialog, [dialog] { dialog->accept(); });
  });
  Trigger("mnuHAboutLexiforge");
  modals_.CheckAllMet("About");

  modals_.Expect([this](QWidget* notes) {
    Fill(Find<QPlainTextEdit>(notes, "Text1"),
         QStringLiteral("Compounds of the hill language.\n\nEach compound joins the roots of the glosses in its recipe."));
    Settle();
    ShootDialog(QStringLiteral("notes"), notes);
    Press(Find<QPushButton>(notes, "cmdCancel"));
  });
  Trigger("mnuLDocument");
  modals_.CheckAllMet("Document");

  Active().SetCurrentCell(1, 1);
  modals_.Expect([this](QWidget* alphabet) {
    if (auto* letters = Find<QLineEdit>(alphabet, "txtAlphabet")) {
      // As typed: the preview follows the box's edits, not a text set from outside.
      letters->setText(QStringLiteral("a b d e g h i k l m n \u014b o p r s \u0283 t u"));
      Q_EMIT letters->textEdited(letters->text());
    }
    Settle();
    ShootDialog(QStringLiteral("alphabet"), alphabet);
    Press(Find<QPushButton>(alphabet, "cmdCancel"));
  });
  Trigger("mnuLAlphabet");
  modals_.CheckAllMet("Alphabet");

  Trigger("EditFind");
  if (QDialog* find = window_.findChild<QDialog*>(QStringLiteral("FindDlg"))) {
    Fill(Find<QLineEdit>(find, "FindText"), QStringLiteral("ta"));
    Settle();
    ShootDialog(QStringLiteral("find"), find);
    find->reject();
  } else {
    Fail(QStringLiteral("Edit Find showed no dialog"));
  }

  Trigger("ViewShow");
  if (QDialog* options = window_.findChild<QDialog*>(QStringLiteral("ShowOptions"))) {
    ShootDialog(QStringLiteral("view-options"), options);
    options->reject();
  } else {
    Fail(QStringLiteral("Format Options showed no dialog"));
  }
  Settle();

  // The IPA chart after a few symbols typed with it into the edit bar, which its recent row then shows.
  Trigger("mnuLIpaChart");
  if (IpaChartWindow* chart = window_.ChartWindow()) {
    chart->SetTarget(window_.findChild<QLineEdit*>(QStringLiteral("SSEdit1")));
    for (const char* symbol : {"ŋ", "a", "ʃ", "ɛ", "\u0303"})
      if (const IpaSymbol* found = FindIpaSymbol(symbol)) chart->Insert(*found);
    Settle();
    ShootDialog(QStringLiteral("ipa-chart"), chart);
    chart->close();
  } else {
    Fail(QStringLiteral("Lexicon IPA Chart showed no window"));
  }
  Settle();

  modals_.Expect([this](QWidget* web) {
    Fill(Find<QLineEdit>(web, "txtPath"), QStringLiteral("/home/you/public_html/hills"));
    Fill(Find<QLineEdit>(web, "txtTitle1"), QStringLiteral("The Hill Language"));
    Fill(Find<QLineEdit>(web, "txtFilename1"), QStringLiteral("hills.htm"));
    Fill(Find<QLineEdit>(web, "txtTitle2"), QStringLiteral("Compounds"));
    Choose(Find<QComboBox>(web, "cboColumn0"), QStringLiteral("Gloss"));
    Choose(Find<QComboBox>(web, "cboColumn1"), QStringLiteral("Root"));
    Choose(Find<QComboBox>(web, "cboColumn2"), QStringLiteral("Compound"));
    Settle();
    ShootDialog(QStringLiteral("web-export"), web);
    Press(Find<QPushButton>(web, "cmdCancel"));
  });
  Trigger("mnuFWebWizard");
  modals_.CheckAllMet("Web Wizard");

  // The wizard's first page, reached as File > New offers it.
  AnswerNewLanguage(QMessageBox::Yes, "new-language-question");
  modals_.Expect([this](QWidget* wizard) {
    ShootDialog(QStringLiteral("wizard"), wizard);
    Press(Find<QPushButton>(wizard, "cmdCancel"));
  });
  Trigger("FileNew");
  modals_.CheckAllMet("New Language Wizard");

  // Finished with its first answers, the wizard's lexicon opens and offers to be filled.
  AnswerNewLanguage(QMessageBox::Yes);
  modals_.Expect([](QWidget* wizard) {
    Fill(Find<QLineEdit>(wizard, "txtOneAnswer"), QStringLiteral("Elvish"));
    // Next opens no dialog, so it is pressed at once, each question with its first choice.
    if (auto* next = Find<QPushButton>(wizard, "cmdNext"))
      while (next->isEnabled()) next->click();
    Press(Find<QPushButton>(wizard, "cmdFinish"));
  });
  modals_.Expect([this](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) return Fail(QStringLiteral("the wizard's lexicon was not offered to be filled"));
    ShootDialog(QStringLiteral("fill-lexicon-question"), box);
    Press(box->button(QMessageBox::Yes));
  });
  Trigger("FileNew");
  modals_.CheckAllMet("filling the wizard's lexicon");
}

void Scenes::Run() {
  // The about box shown at startup stays for some seconds; the pictures are of the window behind it.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QLatin1String("frmAboutBox") && top->isVisible()) top->close();
  Settle();
  if (!HasActiveLexicon(state_)) return Fail(QStringLiteral("the program started without a lexicon"));
  FirstLexicon();
  SecondLexicon();
  EarlierLexicons();
  Menus();
  Dialogs();
}

}  // namespace
}  // namespace lf

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fputs("usage: lexiforge-screenshots FOLDER [NAME...]\n", stderr);
    return 2;
  }
  // The same pictures on every machine: scale 1, one resolution, one style, no animations or blinking.
  qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
  qputenv("QT_SCALE_FACTOR", "1");
  qputenv("QT_FONT_DPI", "96");
  lf::IgnoreFileSizeSignal();
  // Qt's own file dialog, which takes a name from the program; a desktop's dialog in its place would not.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setApplicationName(QStringLiteral("Lexiforge"));
  QApplication::setStyle(QStringLiteral("Fusion"));
  QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false);
  QApplication::setEffectEnabled(Qt::UI_FadeMenu, false);
  QApplication::setCursorFlashTime(0);

  const QString folder = QString::fromLocal8Bit(argv[1]);
  QStringList wanted;
  for (int i = 2; i < argc; ++i) wanted << QString::fromLocal8Bit(argv[i]);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "screenshots: cannot make the folder %s\n", argv[1]);
    return 1;
  }
  QTemporaryDir home;
  if (!home.isValid()) {
    std::fputs("screenshots: no temporary folder for the settings\n", stderr);
    return 1;
  }

  lf::ProgramFolders folders =
      lf::ProgramFolders::FromEnvironment(QCoreApplication::applicationFilePath().toStdString());
  // Settings and templates of its own: no recent files, no answers counted from earlier runs.
  folders.config = (home.path() + QStringLiteral("/config")).toStdString();
  folders.userData = (home.path() + QStringLiteral("/data")).toStdString();
  folders.temp = home.path().toStdString();

  lf::DesktopProgram program(std::move(folders));
  lf::ProgramState& state = program.state;
  lf::MainWindow& window = program.window;
  window.setGeometry(0, 0, lf::kWindowWidth, lf::kWindowHeight);
  // The same words each run.
  state.random.Seed(3);

  lf::ModalWatcher modals;
  QTimer::singleShot(lf::kWatchdogMs, [] {
    std::fputs("screenshots: timed out\n", stderr);
    std::_Exit(3);
  });
  // Startup asks whether to run the wizard; the walk-through answers No and gets an empty lexicon.
  modals.Expect([](QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (QAbstractButton* no = box->button(QMessageBox::No)) QTimer::singleShot(0, no, [no] { no->click(); });
    }
  });
  lf::RunStartup(state, lf::kVersionLabel, "");
  // The offer comes when the splash has gone, which the walk-through does not wait five seconds for.
  if (auto* splash = window.findChild<QDialog*>(QStringLiteral("frmAboutBox"))) splash->close();
  modals.CheckAllMet("startup");
  window.setGeometry(0, 0, lf::kWindowWidth, lf::kWindowHeight);

  const QString lexicons = home.path() + QStringLiteral("/lexicons");
  QDir().mkpath(lexicons);
  lf::Scenes scenes(state, window, modals, folder, wanted, lexicons);
  QTimer::singleShot(0, &window, [&] {
    scenes.Run();
    for (const QString& name : scenes.Unmade()) lf::Fail(name + QStringLiteral(" is no picture of this program"));
    QApplication::exit(0);
  });
  QApplication::exec();
  return lf::failures == 0 ? 0 : 1;
}
