#include "shell/qt/lexicon_subwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>

#include "platform/sheet/qt/sheet_grid_view.h"

#include "document/errors.h"
#include "document/program_state.h"

namespace lf {

LexiconSubWindow::LexiconSubWindow(ProgramState& state, int document, LexiconEvents::MainWindowSide mainWindow,
                                   QWidget* parent)
    : QMdiSubWindow(parent), state_(state), document_(document), events_(state, document, std::move(mainWindow)) {
  state_.Document(document_).window->sheet->SetObserver(&events_);
  setObjectName(QStringLiteral("frmChild"));
  setAttribute(Qt::WA_DeleteOnClose);
  auto* grid = new SheetGridView(*state_.Document(document_).window->sheet, this);
  grid->setObjectName(QStringLiteral("SS"));
  // A refused entry (a mistyped formula) stays in the cell's editor; the message says what is wrong.
  connect(grid, &SheetGridView::EntryRefused, this,
          [this](int status, const QString& problem) {
            ReportSheetError(state_, static_cast<std::int16_t>(status), problem.toStdString());
          });
  setWidget(grid);
  state_.Document(document_).window->sheet->AddListener(this);
  // Qt's close item answers the desktop's close keys, Ctrl+W among them, which the design gives Column
  // Width: the window closes with Ctrl+F4 alone, as document windows do.
  if (QMenu* menu = systemMenu()) {
    for (QAction* item : menu->actions())
      if (item->shortcuts() == QKeySequence::keyBindings(QKeySequence::Close))
        item->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F4)});
  }
  RefreshTitle();
}

LexiconSubWindow::~LexiconSubWindow() {
  Sheet& sheet = *state_.Document(document_).window->sheet;
  sheet.RemoveListener(this);
  if (sheet.Observer() == &events_) sheet.SetObserver(nullptr);
}

void LexiconSubWindow::RefreshTitle() {
  const DocumentSlot& slot = state_.Document(document_);
  // "[*]" is Qt's marker for the changed state and "[*][*]" a literal one; the caption the logic reads stays
  // as it is.
  setWindowTitle(QString::fromStdString(slot.window->caption).replace(QLatin1String("[*]"), QLatin1String("[*][*]")) +
                 QStringLiteral("[*]"));
  setWindowModified(HasUnsavedChanges(state_, document_));
}

void LexiconSubWindow::closeEvent(QCloseEvent* event) {
  // A document already marked closed has nothing left to ask about, so its window just goes.
  if (!state_.Document(document_).window->open) {
    event->accept();
    return;
  }
  if (!QueryCloseWindow(state_, document_)) {
    event->ignore();
    return;
  }
  // Reached only after the user's consent. Accepting the event then lets Qt delete the window,
  // because of WA_DeleteOnClose.
  WindowClosed(state_, document_);
  event->accept();
}

}  // namespace lf
