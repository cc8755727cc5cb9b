// What a screen reader says for each control of every window the desktop program opens: the text of the
// control's label (or its own caption), never the design name the code finds it by.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "document/startup.h"
#include "gui/gui_test_support.h"
#include "shell/qt/desktop_program.h"
#include "shell/ipa_chart.h"
#include "shell/qt/find_dialog.h"
#include "shell/qt/ipa_chart_window.h"
#include "support/temp_folder.h"
#include "support/test_state.h"

namespace lf {
namespace {

bool IsControl(QWidget* widget) {
  // The parts of a list or table (its headers, its corner) and the line edit inside a drop-down list or a
  // number box are spoken as part of it.
  QWidget* parent = widget->parentWidget();
  if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent) ||
      qobject_cast<QAbstractItemView*>(parent))
    return false;
  return qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
         qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
         qobject_cast<QTextEdit*>(widget) || qobject_cast<QAbstractItemView*>(widget) ||
         qobject_cast<QAbstractButton*>(widget);
}

// A caption as it is spoken: without the access key's "&", a closing ":" or "...", and the arrows of
// "< Back" and "> Next".
QString Spoken(QString caption) {
  caption.remove(QLatin1Char('&'));
  for (const char* arrow : {"< ", "> "})
    if (caption.startsWith(QLatin1String(arrow))) caption.remove(0, 2);
  for (const char* end : {":", "..."})
    if (caption.endsWith(QLatin1String(end))) caption.chop(static_cast<qsizetype>(std::strlen(end)));
  return caption.trimmed();
}

// The text that names a control on screen: its own caption, or the label whose buddy it is.
QString LabelOf(QWidget& window, QWidget* control) {
  if (auto* button = qobject_cast<QAbstractButton*>(control); button && !button->text().isEmpty()) {
    // A button that shows a symbol (the IPA chart's) is spoken by the name its tip gives.
    if (!button->toolTip().isEmpty() && button->toolTip() == button->accessibleName()) return {};
    return Spoken(button->text());
  }
  for (QLabel* label : window.findChildren<QLabel*>())
    if (label->buddy() == control) return Spoken(label->text());
  return {};
}

// What a screen reader announces a control by: its accessible name, or, without one, what Qt makes of
// it (a buddy label's text for a text box, but the chosen entry for a drop-down list).
QString SpokenName(QWidget* control) {
  if (!control->accessibleName().isEmpty()) return control->accessibleName();
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(control);
  return spoken ? spoken->text(QAccessible::Name) : QString();
}

// Each visible control of window is spoken by its label (which a name may go on from, as "Title, page 1"
// does), or, without a label, by a name of its own that is not its object name.
void ExpectSpokenNames(QWidget& window, const std::string& where) {
  SCOPED_TRACE(where);
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (!widget->isVisibleTo(&window) || !IsControl(widget)) continue;
    const QString object = widget->objectName();
    const std::string what = object.toStdString() + " (" + widget->metaObject()->className() + ")";
    const QString name = SpokenName(widget);
    EXPECT_FALSE(name.contains(QLatin1Char('&'))) << what << ": " << name.toStdString();
    if (const QString label = LabelOf(window, widget); !label.isEmpty()) {
      EXPECT_TRUE(Spoken(name).startsWith(label)) << what << " is spoken as \"" << name.toStdString()
                                                 << "\", not by its label \"" << label.toStdString() << "\"";
    } else {
      EXPECT_FALSE(name.isEmpty()) << what << " has no spoken name";
      EXPECT_NE(name, object) << what << " is spoken as its object name";
    }
  }
}

class AccessibleNames : public ::testing::Test {
 protected:
  AccessibleNames() {
    root.Write("data/README.TXT", "Read me.\n");
    program.window.show();
    NewLanguagePrompt(program.state, false, false);
  }
  // Runs a command that opens a modal window: the window is looked at as soon as it waits for the user,
  // then cancelled (Esc), and so is every window it opens in its turn.
  void LookAtModal(const char* command) {
    LookAtModal(command, [&] {
      QAction* action = program.window.Action(QString::fromLatin1(command));
      ASSERT_NE(action, nullptr) << command;
      action->trigger();
    });
  }
  void LookAtModal(const char* what, const std::function<void()>& open) {
    const char* command = what;
    std::vector<std::string> seen;
    std::function<void()> look = [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      seen.push_back(modal->objectName().toStdString());
      // Qt's own dialogs (the printer's) carry no design name and are Qt's to name.
      if (!seen.back().empty()) ExpectSpokenNames(*modal, std::string(command) + " " + seen.back());
      QTimer::singleShot(0, modal, look);
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    };
    QTimer::singleShot(0, &program.window, look);
    open();
    QApplication::processEvents();
    EXPECT_FALSE(seen.empty()) << command << " showed no window";
  }

  WithApp app;
  TempFolder root{"lexiforge-gui"};
  DesktopProgram program{FoldersIn(root.path())};
};

TEST_F(AccessibleNames, EveryWindowSpeaksItsControlsByTheirLabels) {
  for (const char* command :
       {"mnuLProperties", "mnuLGenerate", "mnuLTransform", "mnuLFormulate", "mnuLAnnotate", "mnuLDocument",
        "mnuLAlphabet", "mnuFWebWizard", "FormatHeading", "EditGoto", "DefineName", "Sort", "FormatFont",
        "FormatAlignment", "FormatBorder", "FormatPattern", "FormatCustomNumber", "FormatColumnWidth", "FormatRowHeight",
        "FilePageSetup", "FilePrint", "FilePrintSetup", "mnuHAboutLexiforge", "mnuHReadMe"})
    LookAtModal(command);
  // The New Language Wizard's first page, from the shipped script.
  program.state.WizardScriptPath = std::string(LEXIFORGE_SOURCE_DATA) + "/NEWLANG.WZD";
  program.state.WizardTemplatePath = root / "NEWLANG.LMT";
  LookAtModal("the wizard", [&] { program.window.RunNewLanguageWizard(); });

  // The two windows that stay open beside the lexicons.
  program.window.Action(QStringLiteral("EditFind"))->trigger();
  ASSERT_NE(program.window.Find(), nullptr);
  ExpectSpokenNames(*program.window.Find(), "EditFind");
  program.window.Action(QStringLiteral("ViewShow"))->trigger();
  auto* options = program.window.findChild<QDialog*>(QStringLiteral("ShowOptions"));
  ASSERT_NE(options, nullptr);
  ExpectSpokenNames(*options, "ViewShow");
  // The IPA chart, a page at a time, with a symbol in its recent row.
  program.window.Action(QStringLiteral("mnuLIpaChart"))->trigger();
  IpaChartWindow* chart = program.window.ChartWindow();
  ASSERT_NE(chart, nullptr);
  chart->SetTarget(program.window.findChild<QLineEdit*>(QStringLiteral("SSEdit1")));
  chart->Insert(IpaChart()[0].symbols.front());
  auto* sections = chart->findChild<QTabWidget*>(QStringLiteral("tabSections"));
  ASSERT_NE(sections, nullptr);
  for (int tab = 0; tab < sections->count(); ++tab) {
    sections->setCurrentIndex(tab);
    ExpectSpokenNames(*chart, "mnuLIpaChart " + sections->tabText(tab).toStdString());
  }
  QStringList spoken;
  for (QAbstractButton* button : chart->findChildren<QAbstractButton*>())
    if (button->text() == QString::fromUtf8("ʃ"))
      spoken << QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
  EXPECT_EQ(spoken, QStringList{QStringLiteral("voiceless postalveolar fricative")});
  ExpectSpokenNames(program.window, "frmMain");
}

// The column dialog's fields as a user hears them, the design names left to the code.
TEST_F(AccessibleNames, TheColumnPropertiesFieldsAreNamedByTheirLabels) {
  std::vector<std::pair<std::string, std::string>> names;
  QTimer::singleShot(0, &program.window, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    for (const char* object : {"txtColName", "cboXfmSource", "txtXfmItem", "cboFmlFormulas", "txtPatterns",
                               "cboSymbol[0]", "txtSymbolName[2]", "txtSymbol[5]", "txtAnnotate"}) {
      auto* widget = dialog->findChild<QWidget*>(QString::fromLatin1(object));
      ASSERT_NE(widget, nullptr) << object;
      names.emplace_back(object, QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).toStdString());
    }
    qobject_cast<QDialog*>(dialog)->reject();
  });
  program.window.Action(QStringLiteral("mnuLProperties"))->trigger();
  EXPECT_EQ(names, (std::vector<std::pair<std::string, std::string>>{{"txtColName", "Column Heading"},
                                                                     {"cboXfmSource", "Source"},
                                                                     {"txtXfmItem", "Transformations"},
                                                                     {"cboFmlFormulas", "Formulate from"},
                                                                     {"txtPatterns", "Patterns"},
                                                                     {"cboSymbol[0]", "Variable 1 letter"},
                                                                     {"txtSymbolName[2]", "Variable 3 name"},
                                                                     {"txtSymbol[5]", "Variable 6 members"},
                                                                     {"txtAnnotate", "Annotation"}}));
}

}  // namespace
}  // namespace lf
