// Undo and Redo: every kind of change a command makes to a small lexicon, undone and redone, compared as the
// LEX file the lexicon would be saved as; sequences, the save point and the memory budget.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "columns/column_command.h"
#include "columns/column_properties_form.h"
#include "document/document_window_form.h"
#include "document/file_commands.h"
#include "document/lex_file.h"
#include "platform/sheet/io/ss_files.h"
#include "platform/sheet/ss_api.h"
#include "shell/alphabet_form.h"
#include "shell/column_moves.h"
#include "shell/lexicon_window.h"
#include "shell/main_commands.h"
#include "shell/notes_window.h"
#include "shell/toolbar.h"
#include "support/test_state.h"

namespace lf {
namespace {

// A lexicon of glosses, numbers, formulas, formats, sizes, a label and a record, a name and notes, as a
// file opened a moment ago left it.
struct SmallLexicon {
  // Builds the content first, then clears the changed flag and the history, and attaches the
  // observer last. In any other order the building itself could count as edits, and a test would
  // not start from an unchanged lexicon with nothing to undo.
  SmallLexicon() {
    // A fixed seed makes the random words of the Generate case the same in each run.
    t.state.random.Seed(20270103);
    EXPECT_TRUE(CreateDocument(t.state));
    t.state.activeDocument = 1;
    Sheet& s = sheet();
    const char* glosses[] = {"pata", "taka", "mina", "sulo", "reka", "vide"};
    for (int row = 1; row <= 6; ++row) s.SetText(row, 1, glosses[row - 1]);
    // B1 to B4 become 4, 3, 2 and 1, so =B1+B2 in C2 starts at 7; rows 5 and 6 of column B stay
    // empty.
    for (int row = 1; row <= 4; ++row) s.SetNumber(row, 2, 5 - row);
    s.SetFormula(1, 3, "=A1");
    s.SetFormula(2, 3, "=B1+B2");
    CellFormat bold;
    bold.font.bold = true;
    s.SetFormat(1, 1, bold);
    s.SetColumnLabel(1, "Gloss");
    s.SetColumnWidth(2, 3000);
    s.SetRowHeight(2, 400);
    s.DefineName("Words", CellRange{1, 1, 6, 1});
    ColumnPropertyRecord& gloss = NewColumnRecord(t.state);
    gloss.OwnerDocument = 1;
    gloss.LOCATION = 1;
    gloss.HEADING = "Gloss";
    record().Notes = "old notes";
    // Names column 3, so that inserting or deleting a column to its left shows in the document
    // record as well as in the sheet.
    record().WebSettings.Pages[1].Contents[0] = 3;
    s.SetCurrentCell(1, 1);
    s.SetChanged(false);
    history().Clear();
    s.SetObserver(&events);  // as the lexicon's window hears its edits
  }
  // The sheet belongs to t, while the observer is the member events, which is destroyed before t.
  // Detaching it here, before any member goes, keeps the sheet from calling an object that no
  // longer exists.
  ~SmallLexicon() { sheet().SetObserver(nullptr); }
  Sheet& sheet() { return *t.state.Document(1).window->sheet; }
  LexiconHistory& history() { return *t.state.Document(1).window->history; }
  DocumentRecord& record() { return t.state.Document(1).record; }
  // The LEX file the lexicon would be saved as.
  std::string Lex() {
    // Sheet content comes first and the lexicon's properties are written into the same string
    // afterwards. Comparing this text covers cells, formats, sizes, names, records and notes at
    // once, so a part that undo forgets shows up without a check of its own. Records with LOCATION
    // 0 are left out, as they stand for no column.
    std::ostringstream block;
    EXPECT_EQ(SSWriteToStream(sheet(), block), kSSOk);
    std::string content = std::move(block).str();
    std::vector<const ColumnPropertyRecord*> columns;
    for (const auto& column : t.state.columns)
      if (column.OwnerDocument == 1 && column.LOCATION != 0) columns.push_back(&column);
    std::string tooLong;
    EXPECT_TRUE(WriteLexProperties(content, record(), columns, &tooLong));
    return content;
  }
  void SelectColumns(int first, int last) { sheet().SetSelection({1, first, Sheet::kMaxRows, last}); }
  void SelectRows(int first, int last) { sheet().SetSelection({first, 1, last, Sheet::kMaxCols}); }
  // Queues what the user does in the next column properties form; it must run before the
  // RunColumnCommand that opens that form.
  void User(std::function<void(frmColumnProperties&)> action) {
    t.ui.ExpectForm<frmColumnProperties>(kColumnPropertiesFormName, std::move(action));
  }

  TestState t;
  ToolbarState toolbar;
  ColumnCut cut;
  // Initialised from t.state, so it has to stay declared after t.
  LexiconEvents events{t.state, 1, {}};
};

// One row of the table behind the undo and redo test. To add a kind of step, give the exact name
// the history shows, put the set-up into prepare, which may be null, and keep change to a single
// command: the test expects that one undo leaves nothing more to undo.
struct StepCase {
  const char* step;  // as Edit > Undo names it
  std::function<void(SmallLexicon&)> prepare;  // where the user is, what the clipboard holds: no step
  std::function<void(SmallLexicon&)> change;
};

const std::vector<StepCase>& StepCases() {
  // Built on the first call and kept. The lambdas hold no lexicon of their own but get a fresh one
  // as argument, so the cases do not influence each other.
  static const std::vector<StepCase> cases = {
      {"Typing in B3", nullptr, [](SmallLexicon& l) { l.sheet().CommitEdit(3, 2, "true"); }},
      {"Typing in A1", nullptr, [](SmallLexicon& l) { l.sheet().CommitEdit(1, 1, "=B1*2"); }},
      {"Paste",
       [](SmallLexicon& l) {
         // Two rows of two cells, landing in B5:C6, one of them a formula.
         l.t.ui.SetClipboardContent("x\ty\r\n=A1\t7\r\n");
         l.sheet().SetCurrentCell(5, 2);
       },
       [](SmallLexicon& l) {
         EditPasteCommand(l.t.state, l.cut);
       }},
      {"Paste",  // rows broken by CR alone, as the sheet reads them too: rows 2 and 3 are written over
       [](SmallLexicon& l) {
         l.t.ui.SetClipboardContent("x\ry\rz");
         l.sheet().SetCurrentCell(1, 1);
       },
       [](SmallLexicon& l) {
         EditPasteCommand(l.t.state, l.cut);
       }},
      {"Paste Values",
       [](SmallLexicon& l) {
         // One row of three values against a selection of three rows and two columns: the shapes
         // differ on purpose, so the step must cover what was really written.
         l.t.ui.SetClipboardContent("1\t2\t3\r\n");
         l.sheet().SetSelection({6, 1, 8, 2});
       },
       [](SmallLexicon& l) {
         PasteValuesCommand(l.t.state);
       }},
      {"Cut",
       [](SmallLexicon& l) {
         // A1:C2 takes in the bold cell, both formulas and the numbers that C2 reads.
         l.sheet().SetSelection({1, 1, 2, 3});
       },
       [](SmallLexicon& l) {
         EditCutCommand(l.t.state, l.cut);
       }},
      {"Clear",
       [](SmallLexicon& l) {
         l.sheet().SetSelection({2, 1, 4, 2});
       },
       [](SmallLexicon& l) {
         SelectionCommand(l.t.state, "Clear", [](Sheet& sheet) { return SSEditClear(sheet, 1); });
       }},
      {"Copy Down",
       [](SmallLexicon& l) {
         l.sheet().SetSelection({1, 3, 5, 3});
       },
       [](SmallLexicon& l) {
         SelectionCommand(l.t.state, "Copy Down", &SSEditCopyDown);
       }},
      {"Paste",  // whole columns cut and pasted elsewhere: they move with their headings and records
       [](SmallLexicon& l) {
         // The cut leaves its note in l.cut, which the paste in change reads to know that whole
         // columns are to be moved and not just copied as text.
         l.SelectColumns(1, 1);
         EditCutCommand(l.t.state, l.cut);
         l.sheet().SetSelection({1, 5, 1, 5});
         l.history().Clear();  // the cut as if it had come with the file
       },
       [](SmallLexicon& l) {
         EditPasteCommand(l.t.state, l.cut);
         EXPECT_EQ(l.t.state.columns[0].LOCATION, 5) << "the column moved, its record with it";
       }},
      {"Insert",  // whole rows, with their heights
       [](SmallLexicon& l) {
         l.SelectRows(2, 3);
       },
       [](SmallLexicon& l) {
         EditInsertCommand(l.t.state);
       }},
      {"Delete",  // whole columns, with labels, widths, records and web pages
       [](SmallLexicon& l) {
         // With column 1 go the label, the record and the cell that =A1 reads, and the web page's
         // reference goes from 3 to 2. Undo has to restore all of them together.
         l.SelectColumns(1, 1);
       },
       [](SmallLexicon& l) {
         EditDeleteCommand(l.t.state);
       }},
      {"Delete",  // the column =B1+B2 reads: its references become #REF!
       [](SmallLexicon& l) { l.SelectColumns(2, 2); },
       [](SmallLexicon& l) { EditDeleteCommand(l.t.state); }},
      {"Insert",  // whole columns
       [](SmallLexicon& l) {
         l.SelectColumns(2, 2);
       },
       [](SmallLexicon& l) {
         EditInsertCommand(l.t.state);
       }},
      {"Delete",  // cells, moving those below up
       [](SmallLexicon& l) {
         l.sheet().SetSelection({2, 1, 3, 1});
       },
       [](SmallLexicon& l) {
         EditDeleteCommand(l.t.state);
       }},
      {"Sort Descending",
       [](SmallLexicon& l) {
         l.sheet().SetSelection({1, 1, 6, 3});
       },
       [](SmallLexicon& l) {
         QuickSortCommand(l.t.state, true);
       }},
      {"Sort",
       [](SmallLexicon& l) {
         // Column C is outside the range, so its formulas stay where they are while the cells they
         // read are reordered.
         l.sheet().SetSelection({1, 1, 6, 2});
       },
       [](SmallLexicon& l) {
         SelectionCommand(l.t.state, "Sort", [](Sheet& sheet) { return SSSort3(sheet, 1, 1, 6, 2, true, 2, 0, 0); });
       }},
      {"Heading",
       [](SmallLexicon& l) {
         l.sheet().SetCurrentCell(1, 2);
         // Queued with the answer alone. Column 2 has no record, so the step includes one being
         // made, and undo must take it out of the saved file again.
         l.t.ui.ExpectLineInput("Count");
       },
       [](SmallLexicon& l) {
         FormatHeadingCommand(l.t.state);
       }},
      {"Bold",
       [](SmallLexicon& l) {
         l.sheet().SetSelection({2, 1, 3, 2});
       },
       [](SmallLexicon& l) {
         ClickFaceButton(l.t.state, 0, l.toolbar);
       }},
      {"Font", nullptr, [](SmallLexicon& l) { ApplyFontName(l.t.state, "Courier New"); }},
      {"Centre", nullptr, [](SmallLexicon& l) { ClickAlignButton(l.t.state, 1, l.toolbar); }},
      {"Column Width",  // a format dialog: widths, heights and formats of the selection
       [](SmallLexicon& l) {
         l.sheet().SetSelection({2, 2, 3, 3});
       },
       [](SmallLexicon& l) {
         // The lambda stands in for the dialog. Width, height and format are set inside one
         // command and must come back with one undo, unlike sizes set outside a command, which
         // become steps of their own.
         FormatCommand(l.t.state, "Column Width", [](Sheet& sheet, Ui&) {
           sheet.SetColumnWidth(3, 5000);
           sheet.SetRowHeight(3, 600);
           CellFormat italic;
           italic.font.italic = true;
           sheet.SetFormat(2, 2, italic);
           return SSStatus{kSSOk};
         });
       }},
      {"AutoSum",
       [](SmallLexicon& l) {
         // The current cell is B6, with the empty B5 and the numbers in B1 to B4 above it, so the
         // sum there is 10; the same step also covers the copy in C6.
         l.sheet().SetSelection({6, 2, 6, 3}, 6, 2);
       },
       [](SmallLexicon& l) {
         AutoSumCommand(l.t.state);
       }},
      {"AutoSum",  // over two rows: the sum goes across the first; the second keeps what it holds
       [](SmallLexicon& l) {
         // Set directly on the sheet, which records no step: after the single undo the test finds
         // nothing more to undo.
         l.sheet().SetText(6, 3, "kept");
         l.sheet().SetSelection({5, 2, 6, 3}, 5, 2);
       },
       [](SmallLexicon& l) {
         AutoSumCommand(l.t.state);
         EXPECT_EQ(l.sheet().Text(6, 3), "kept");
       }},
      {"Transform",
       [](SmallLexicon& l) {
         l.sheet().SetCurrentCell(1, 4);
       },
       [](SmallLexicon& l) {
         l.User([&](frmColumnProperties& form) {
           form.txtColName = "Derived";
           form.cboXfmSource.ListIndex = 0;
           form.txtXfmItem = "a>e";
           // The tab is picked before OK; the record in the Update All Columns case below names
           // the same tab, 2, in ACTIVETAB.
           form.SSIndexTab1_Click(2);
           form.cmdOK_Click(l.t.ui);
         });
         RunColumnCommand(l.t.state, kColumnTransform);
       }},
      {"Generate", [](SmallLexicon& l) { l.sheet().SetCurrentCell(1, 6); },
       [](SmallLexicon& l) {
         l.User([&](frmColumnProperties& form) {
           form.txtColName = "Root";
           // Each letter of the pattern gets its own list of sounds below, so the twenty words are
           // built from one of p, t, k followed by one of a, i, u.
           form.txtPatterns = "CV";
           form.cboSymbol[0].ListIndex = 2;  // C
           form.txtSymbol[0] = "p t k";
           form.cboSymbol[1].ListIndex = 21;  // V
           form.txtSymbol[1] = "a i u";
           form.txtWordCount = "20";
           form.cmdOK_Click(l.t.ui);
         });
         RunColumnCommand(l.t.state, kColumnGenerate);
       }},
      {"Column Properties",
       [](SmallLexicon& l) {
         l.sheet().SetCurrentCell(1, 5);
       },
       [](SmallLexicon& l) {
         l.User([](frmColumnProperties& form) {
           form.txtColName = "Stem";
           form.cmdSave_Click();
         });
         RunColumnCommand(l.t.state, kColumnProperties);
       }},
      {"Update All Columns",
       [](SmallLexicon& l) {
         // The record is made by hand in prepare and is therefore part of the state before. What
         // the step has to undo is the filling of column 4 from column 1.
         ColumnPropertyRecord& derived = NewColumnRecord(l.t.state);
         derived.OwnerDocument = 1;
         derived.LOCATION = 4;
         derived.HEADING = "Derived";
         derived.ACTIVETAB = 2;
         derived.XFMSOURCE = 1;
         derived.XFMITEMS = "t>d";
       },
       [](SmallLexicon& l) { UpdateAllColumnsCommand(l.t.state); }},
      {"Name Cells", nullptr,
       [](SmallLexicon& l) {
         NamesCommand(l.t.state, "Name Cells", [](Sheet& sheet, Ui&) {
           // One name goes and another comes, so undo must both bring back "Words" and drop
           // "Numbers".
           sheet.DeleteName("Words");
           sheet.DefineName("Numbers", CellRange{1, 2, 4, 2});
           return SSStatus{kSSOk};
         });
       }},
      {"Print Area", [](SmallLexicon& l) { l.sheet().SetSelection({1, 1, 4, 2}); },
       [](SmallLexicon& l) {
         NamesCommand(l.t.state, "Print Area", [](Sheet& sheet, Ui&) { return SSSetPrintAreaFromSelection(sheet); });
       }},
      {"Alphabet", nullptr,
       [](SmallLexicon& l) {
         l.t.ui.ExpectForm<AlphabetForm>("frmAlphabet", [](AlphabetForm& form) {
           form.txtAlphabet = "a e i k m n p s t u";
           form.cmdOK_Click();
         });
         AlphabetCommand(l.t.state);
       }},
      {"Notes",
       nullptr,
       [](SmallLexicon& l) {
         l.t.ui.ExpectForm<DocumentWindowForm>("frmDocument", [](DocumentWindowForm& form) {
           // Loads the fields before changing two of them, so that storing hands the others back
           // as they were.
           NotesFields fields = LoadNotes(form.state, form.document);
           fields.text = "new notes";
           fields.showFirst = true;
           StoreNotes(form.state, form.document, fields);
         });
         DocumentCommand(l.t.state);
       }},
  };
  return cases;
}

TEST(UndoTest, EveryKindOfStepUndoesToTheLexiconBeforeItAndRedoesToTheOneAfter) {
  for (const StepCase& c : StepCases()) {
    SCOPED_TRACE(c.step);
    SmallLexicon lexicon;
    if (c.prepare) c.prepare(lexicon);
    // Taken after prepare, so whatever the set-up wrote counts as the lexicon to return to.
    const std::string before = lexicon.Lex();
    c.change(lexicon);
    const std::string after = lexicon.Lex();
    // Without this, a command that did nothing would pass the comparisons after undo and redo.
    ASSERT_NE(after, before) << "the change changed nothing";
    ASSERT_TRUE(lexicon.history().CanUndo());
    EXPECT_EQ(lexicon.history().UndoName(), c.step);

    UndoCommand(lexicon.t.state);
    EXPECT_EQ(lexicon.Lex(), before);
    EXPECT_FALSE(lexicon.history().CanUndo());
    EXPECT_EQ(lexicon.history().RedoName(), c.step);
    EXPECT_FALSE(HasUnsavedChanges(lexicon.t.state, 1)) << "back at the state opened";

    RedoCommand(lexicon.t.state);
    EXPECT_EQ(lexicon.Lex(), after);
    EXPECT_TRUE(HasUnsavedChanges(lexicon.t.state, 1));
    // The second undo shows that redoing left the step whole, and not good for one round trip
    // only.
    UndoCommand(lexicon.t.state);
    EXPECT_EQ(lexicon.Lex(), before);
  }
}

// Three ways to change nothing: a format dialog that reports cancelled, a column form closed with
// Cancel, and a document window closed untouched. None may leave an empty step for the user to
// undo.
TEST(UndoTest, NothingChangedIsNoStep) {
  SmallLexicon lexicon;
  lexicon.sheet().SetSelection({1, 1, 2, 2});
  FormatCommand(lexicon.t.state, "Font", [](Sheet&, Ui&) { return SSStatus{kSSCancelled}; });
  lexicon.t.ui.ExpectForm<frmColumnProperties>(kColumnPropertiesFormName,
                                               [](frmColumnProperties& form) { form.cmdCancel_Click(); });
  RunColumnCommand(lexicon.t.state, kColumnProperties);
  lexicon.t.ui.ExpectForm<DocumentWindowForm>("frmDocument", [](DocumentWindowForm&) {});
  DocumentCommand(lexicon.t.state);
  EXPECT_FALSE(lexicon.history().CanUndo());
}

TEST(UndoTest, StepsUndoAndRedoInOrderAndANewChangeDropsWhatWasUndone) {
  SmallLexicon lexicon;
  Sheet& sheet = lexicon.sheet();
  // The cells only: the user moves between the steps, and each step comes back with where it was made.
  auto cells = [&] { return sheet.CopyText({1, 1, 10, 4}); };
  // states[n] holds the cells after n steps, from 0 for the lexicon as built to 3 after the clear;
  // the loops below use the same numbers.
  std::vector<std::string> states{cells()};
  sheet.CommitEdit(7, 1, "kelo");
  states.push_back(cells());
  sheet.SetSelection({1, 1, 7, 2});
  QuickSortCommand(lexicon.t.state, false);
  states.push_back(cells());
  sheet.SetSelection({3, 1, 4, 1});
  SelectionCommand(lexicon.t.state, "Clear", [](Sheet& s) { return SSEditClear(s, 1); });
  states.push_back(cells());
  LexiconHistory& history = lexicon.history();

  // From state 3, the first undo takes back the clear and the second the sort, which leaves the
  // typing as the next to undo and the sort as the next to redo.
  for (int expected : {2, 1}) {
    history.Undo();
    EXPECT_EQ(cells(), states[static_cast<std::size_t>(expected)]);
  }
  EXPECT_EQ(history.UndoName(), "Typing in A7");
  EXPECT_EQ(history.RedoName(), "Sort Ascending");
  history.Redo();
  EXPECT_EQ(cells(), states[2]);
  history.Undo();
  history.Undo();
  EXPECT_EQ(cells(), states[0]);
  history.Undo();  // nothing left to undo
  EXPECT_EQ(cells(), states[0]);
  for (int expected : {1, 2, 3}) {
    history.Redo();
    EXPECT_EQ(cells(), states[static_cast<std::size_t>(expected)]);
  }
  EXPECT_FALSE(history.CanRedo());

  // Two undos lead from state 3 to state 1. Typing in B1 then replaces the sort and the clear,
  // leaving two steps, and undoing it returns to state 1.
  history.Undo();
  history.Undo();
  sheet.CommitEdit(1, 2, "9");
  EXPECT_FALSE(history.CanRedo());
  EXPECT_EQ(history.StepCount(), 2u);
  history.Undo();
  EXPECT_EQ(cells(), states[1]);
}

TEST(UndoTest, UndoGivesBackTheSelectionAndScrollPositionAndRecalculates) {
  SmallLexicon lexicon;
  Sheet& sheet = lexicon.sheet();
  sheet.SetTopLeft(1, 1);
  // The last two arguments put the current cell at row 2 inside the selection, so that it can be
  // told from the selection's first row after the undo.
  sheet.SetSelection({1, 1, 6, 2}, 2, 1);
  QuickSortCommand(lexicon.t.state, false);
  // Moves the view and the cell far away first; otherwise the checks would hold even if undo
  // restored neither.
  sheet.SetTopLeft(40, 3);
  sheet.SetCurrentCell(50, 5);
  lexicon.history().Undo();
  EXPECT_EQ(sheet.Selection(), (CellRange{1, 1, 6, 2}));
  EXPECT_EQ(sheet.CurrentRow(), 2);
  EXPECT_EQ(sheet.TopRow(), 1);
  EXPECT_EQ(sheet.LeftCol(), 1);
  EXPECT_EQ(sheet.Text(1, 3), "pata");  // =A1 follows the word that came back
  lexicon.history().Redo();
  // Sorted, the rows begin with mina and 2, then pata and 4. So =A1 gives "mina" and =B1+B2 gives
  // 2 + 4.
  EXPECT_EQ(sheet.Text(1, 3), "mina");
  EXPECT_EQ(sheet.Text(2, 3), "6");  // =B1+B2 over the numbers sorted with their words
}

TEST(UndoTest, TheChangedMarkerIsClearExactlyAtTheStateLastSaved) {
  SmallLexicon lexicon;
  ProgramState& state = lexicon.t.state;
  LexiconHistory& history = lexicon.history();
  Sheet& sheet = lexicon.sheet();
  sheet.CommitEdit(1, 2, "8");
  EXPECT_TRUE(HasUnsavedChanges(state, 1));
  EXPECT_EQ(lexicon.record().State, kStateDirty);
  history.Undo();
  EXPECT_FALSE(HasUnsavedChanges(state, 1));
  // A lexicon that has not been saved yet goes back to the blank State it began with, whereas
  // after a save the clean value is kStateNotDirty, as checked further down.
  EXPECT_EQ(lexicon.record().State, "");
  history.Redo();
  EXPECT_TRUE(HasUnsavedChanges(state, 1));

  // The save comes after one step, so the clean point moves to there: undoing that step, or doing
  // one more, must both count as unsaved changes.
  ASSERT_TRUE(SaveFile(state, (lexicon.t.root.path() / "saved.lex").string()));
  EXPECT_FALSE(HasUnsavedChanges(state, 1));
  sheet.SetSelection({1, 1, 3, 3});
  SelectionCommand(state, "Clear", [](Sheet& s) { return SSEditClear(s, 1); });
  EXPECT_TRUE(HasUnsavedChanges(state, 1));
  history.Undo();
  EXPECT_FALSE(HasUnsavedChanges(state, 1)) << "back at the save";
  EXPECT_EQ(lexicon.record().State, kStateNotDirty);
  history.Undo();
  EXPECT_TRUE(HasUnsavedChanges(state, 1)) << "before the save";
  history.Redo();
  EXPECT_FALSE(HasUnsavedChanges(state, 1));

  // Once a new change took the place of the step saved, no state of the history is the one on disk.
  history.Redo();
  history.Undo();
  history.Undo();
  // Typed at the state before the saved step, so that step leaves the history. Undoing the new one
  // returns to the lexicon as built, where B1 is 4, while the file on disk holds 8.
  sheet.CommitEdit(2, 2, "1");
  history.Undo();
  EXPECT_TRUE(HasUnsavedChanges(state, 1));
}

// A change no step records (here the lexicon's state set changed, as Page Setup and View Options do) leaves
// the lexicon unlike the saved one whatever is undone after it, so closing still asks.
TEST(UndoTest, AChangeNoStepRecordsIsNeverTakenForTheSavedLexicon) {
  SmallLexicon lexicon;
  ProgramState& state = lexicon.t.state;
  ASSERT_TRUE(SaveFile(state, (lexicon.t.root.path() / "saved.lex").string()));
  lexicon.sheet().CommitEdit(1, 2, "8");
  // Marks the document dirty with no step behind it. The undo after it brings the cells back to
  // the saved ones, and the lexicon must still count as changed.
  SetDocumentState(state, 1, kStateDirty);
  lexicon.history().Undo();
  EXPECT_TRUE(HasUnsavedChanges(state, 1));
  EXPECT_EQ(lexicon.record().State, kStateDirty);
}

TEST(UndoTest, TheBudgetDropsTheOldestStepsButKeepsTheNewestHoweverLarge) {
  SmallLexicon lexicon;
  LexiconHistory& history = lexicon.history();
  Sheet& sheet = lexicon.sheet();
  sheet.CommitEdit(10, 1, "one");
  const std::size_t typing = history.Bytes();
  EXPECT_LT(typing, 1024u) << "a typing step costs a few hundred bytes";
  // Room for three and a half typing steps, the half allowing for words of different length. Of
  // the five typed, "one" and "two" are dropped, so undoing the three left stops at "two".
  history.SetBudget(3 * typing + typing / 2);
  for (const char* word : {"two", "three", "four", "five"}) sheet.CommitEdit(10, 1, word);
  EXPECT_EQ(history.StepCount(), 3u);
  EXPECT_LE(history.Bytes(), history.Budget());
  while (history.CanUndo()) history.Undo();
  EXPECT_EQ(sheet.Text(10, 1), "two") << "the oldest steps went first";
  // The way back to the opened state went with the dropped steps, so having nothing left to undo
  // must not be taken for having no changes.
  EXPECT_TRUE(HasUnsavedChanges(lexicon.t.state, 1)) << "the state opened can no longer come back";

  // A paste larger than the whole budget is still one step that undoes.
  std::string rows;
  for (int row = 0; row < 300; ++row) {
    rows += "w" + std::to_string(row) + "\tx\ty\r\n";
    sheet.SetText(20 + row, 2, "old");  // what the paste overwrites is what the step keeps
  }
  lexicon.t.ui.SetClipboardContent(rows);
  sheet.SetCurrentCell(20, 1);
  const std::string before = lexicon.Lex();
  // The new step drops the three undone ones waiting for redo, and it is kept although it exceeds
  // the budget alone, which is why exactly one step is counted.
  EditPasteCommand(lexicon.t.state, lexicon.cut);
  EXPECT_GT(history.Bytes(), history.Budget());
  EXPECT_EQ(history.StepCount(), 1u);
  history.Undo();
  EXPECT_EQ(lexicon.Lex(), before);
}

TEST(UndoTest, ADraggedWidthOrHeightIsOneStepForEachEdge) {
  SmallLexicon lexicon;
  Sheet& sheet = lexicon.sheet();
  LexiconHistory& history = lexicon.history();
  const std::string before = lexicon.Lex();
  // As the window's headings report a drag: one width after another, each outside any command.
  for (int width : {3200, 3600, 4100}) sheet.SetColumnWidth(2, width);
  // Successive widths of the same column are joined into one step, which keeps the width from
  // before the first of them.
  EXPECT_EQ(history.StepCount(), 1u);
  EXPECT_EQ(history.UndoName(), "Column Width");
  const std::string widened = lexicon.Lex();
  for (int height : {500, 700}) sheet.SetRowHeight(4, height);
  // Neither row 4 nor column 1 is the edge dragged before it, so each starts a new step even
  // though nothing else came between.
  sheet.SetColumnWidth(1, 0);  // hidden
  EXPECT_EQ(history.StepCount(), 3u);
  EXPECT_EQ(history.UndoName(), "Column Width");

  history.Undo();
  history.Undo();
  EXPECT_EQ(lexicon.Lex(), widened);
  history.Undo();
  EXPECT_EQ(lexicon.Lex(), before);
  // 3000 is the width before the drag began; 3600 here would mean that only the last movement was
  // undone.
  EXPECT_EQ(sheet.ColumnWidth(2), 3000);
  EXPECT_FALSE(HasUnsavedChanges(lexicon.t.state, 1));
  history.Redo();
  EXPECT_EQ(lexicon.Lex(), widened);

  // A format command's sizes are its own step, and a drag after it starts from them.
  sheet.SetSelection({1, 2, 1, 2});
  FormatCommand(lexicon.t.state, "Column Width", [](Sheet& s, Ui&) {
    s.SetColumnWidth(2, 6000);
    return SSStatus{kSSOk};
  });
  // The same column as the command just before, yet this must not be joined to the command's step.
  // The two undos therefore stop at 6000 and then at 4100, the width the redone drag left.
  sheet.SetColumnWidth(2, 6500);
  EXPECT_EQ(history.StepCount(), 3u);
  history.Undo();
  EXPECT_EQ(sheet.ColumnWidth(2), 6000);
  history.Undo();
  EXPECT_EQ(sheet.ColumnWidth(2), 4100);
}

TEST(UndoTest, UndoTakesBackOnlyWhatTheStepChangedOfTheDocumentRecord) {
  SmallLexicon lexicon;
  lexicon.SelectColumns(2, 2);
  EditInsertCommand(lexicon.t.state);
  WebSettingsBlock& web = lexicon.record().WebSettings;
  // The column inserted at 2 pushed the page's reference from 3 to 4.
  EXPECT_EQ(web.Pages[1].Contents[0], 4);
  web.Path = "/srv/www/lexicon";  // as the web wizard keeps its settings, no step of its own
  // A step that put back the whole document record would also wipe the path set after it was made;
  // the undo has to restore the page reference and leave the path alone.
  lexicon.history().Undo();
  EXPECT_EQ(web.Pages[1].Contents[0], 3);
  EXPECT_EQ(web.Path, "/srv/www/lexicon");
}

TEST(UndoTest, ASheetReadAgainForgetsTheHistory) {
  SmallLexicon lexicon;
  lexicon.sheet().CommitEdit(1, 2, "8");
  ASSERT_TRUE(lexicon.history().CanUndo());
  // The kept steps describe cells of the old content, so undoing them over a newly read sheet
  // would write into the wrong lexicon. The history must be emptied and its memory count return to
  // 0.
  lexicon.sheet().Reset();  // as reading a file into the sheet does
  EXPECT_FALSE(lexicon.history().CanUndo());
  EXPECT_EQ(lexicon.history().Bytes(), 0u);
}

}  // namespace
}  // namespace lf
