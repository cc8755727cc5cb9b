/*
 * Runs the sheet's dialogs from the user's side and checks what reaches the sheet. A test hands
 * TestUi a handler for the next form by its dialog name, then calls the dialog function; the
 * handler fills in fields and presses buttons, and the test reads the returned status and the
 * sheet afterwards. The handler has to be registered before the call that opens the form. Within
 * one test the sheet carries over, so a second dialog starts from what the first one left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sheet/sheet_forms.h"
#include "platform/sheet/sheet.h"
#include "platform/sheet/ss_dialogs.h"
#include "platform/sheet/ss_status.h"
#include "support/sheet_texts.h"
#include "support/test_ui.h"

namespace lf {
namespace {

// Every dialog returns 23 and changes nothing when the user cancels it.
TEST(SheetDialogs, CancelReturns23AndChangesNothing) {
  using Dialog = SSStatus (*)(Sheet&, Ui&);
  // A lambda without captures converts to the plain function pointer Dialog, which lets an entry
  // be adapted to that signature; one with a capture would not compile here.
  const std::pair<const char*, Dialog> dialogs[] = {
      {"dlgSort", [](Sheet& sheet, Ui& ui) { return SSSortDlg(sheet, ui); }}, {"dlgGoto", SSGotoDlg},
      {"dlgDefineName", SSDefinedNameDlg}, {"dlgColumnWidth", SSColWidthDlg},
      {"dlgRowHeight", SSRowHeightDlg}, {"dlgFont", SSFormatFontDlg},
      {"dlgAlignment", SSFormatAlignmentDlg}, {"dlgBorder", SSFormatBorderDlg},
      {"dlgPattern", SSFormatPatternDlg}, {"dlgNumberFormat", SSFormatNumberDlg}};
  for (const auto& [name, dialog] : dialogs) {
    SCOPED_TRACE(name);
    Sheet sheet;
    // Out of order on purpose: a sort that ran despite the cancel would turn b, a into a, b.
    sheet.SetText(1, 1, "b");
    sheet.SetText(2, 1, "a");
    sheet.SetSelection({1, 1, 2, 1});
    TestUi ui;
    // The table mixes form types, so the handler takes the base Form and casts to the type that
    // has the Cancel button. A cast of a reference throws std::bad_cast on a wrong type instead of
    // giving null.
    ui.ExpectForm(name, [](Form& form) { dynamic_cast<SheetDialogForm&>(form).cmdCancel_Click(); });
    EXPECT_EQ(dialog(sheet, ui), kSSCancelled);
    EXPECT_EQ(ColumnTexts(sheet, 1, 2), (std::vector<std::string>{"b", "a"}));
    // Everything is checked after each dialog, not just what that dialog edits, so a change in the
    // wrong place is caught too.
    EXPECT_EQ(sheet.Format(1, 1), CellFormat{});
    EXPECT_EQ(sheet.ColumnWidth(1), Sheet::kDefaultColumnWidth);
    EXPECT_EQ(sheet.RowHeight(1), Sheet::kDefaultRowHeight);
    EXPECT_EQ(sheet.Selection(), (CellRange{1, 1, 2, 1}));
    EXPECT_TRUE(sheet.Names().empty());
  }
}

TEST(SheetDialogs, SortOnTwoKeysWithLabelsAsKeyNames) {
  Sheet sheet;
  sheet.SetColumnLabel(2, "Gloss");
  const char* rows[][2] = {{"x", "2"}, {"y", "1"}, {"x", "1"}, {"y", "3"}};
  for (int r = 0; r < 4; ++r) {
    sheet.SetEntry(r + 1, 1, rows[r][0]);
    sheet.SetEntry(r + 1, 2, rows[r][1]);
  }
  sheet.SetSelection({1, 1, 4, 2});
  TestUi ui;
  ui.ExpectForm<SortForm>("dlgSort", [](SortForm& form) {
    // Column A has no label and goes by its letter. Only the second key can be left out, so its
    // list starts with "(none)" and its positions lie one higher: Gloss is 1 in the first list and
    // 2 in the second.
    EXPECT_EQ(form.Keys[0].items, (std::vector<std::string>{"Column A", "Gloss"}));
    EXPECT_EQ(form.Keys[1].items, (std::vector<std::string>{"(none)", "Column A", "Gloss"}));
    form.Keys[0].ListIndex = 0;  // Column A ascending
    form.Keys[1].ListIndex = 2;  // then Gloss descending
    form.Descending[1] = true;
    EXPECT_TRUE(form.cmdOK_Click());
  });
  ASSERT_EQ(SSSortDlg(sheet, ui), kSSOk);
  EXPECT_EQ(ColumnTexts(sheet, 1, 4), (std::vector<std::string>{"x", "x", "y", "y"}));
  // The rows x2, y1, x1, y3 become x2, x1, y3, y1. The y rows prove the second key: sorting on
  // column A alone could leave 1 before 3.
  EXPECT_EQ(ColumnTexts(sheet, 2, 4), (std::vector<std::string>{"2", "1", "3", "1"}));
}

TEST(SheetDialogs, SortOfWholeColumnsTakesOnlyTheUsedRows) {
  Sheet sheet;
  sheet.SetText(1, 1, "b");
  sheet.SetText(2, 1, "a");
  // The selection runs to the sheet's last row, but only two rows hold text. Were the empty rows
  // sorted as well, they could change places with the words; b and a must stay in rows 1 and 2.
  sheet.SetSelection({1, 1, Sheet::kMaxRows, 1});
  TestUi ui;
  ui.ExpectForm<SortForm>("dlgSort", [](SortForm& form) {
    form.Descending[0] = true;
    form.cmdOK_Click();
  });
  ASSERT_EQ(SSSortDlg(sheet, ui), kSSOk);
  EXPECT_EQ(ColumnTexts(sheet, 1, 3), (std::vector<std::string>{"b", "a", ""}));
}

TEST(SheetDialogs, GotoANameOrAReference) {
  Sheet sheet;
  // A CellRange gives first row, first column, last row, last column, so this is C2:C5.
  ASSERT_TRUE(sheet.DefineName("Words", {2, 3, 5, 3}));
  TestUi ui;
  ui.ExpectForm<GotoForm>("dlgGoto", [](GotoForm& form) {
    EXPECT_FALSE(form.cmdOK_Click());  // nothing typed: the form stays open and says why
    EXPECT_FALSE(form.Message.empty());
    // An ASSERT inside a handler leaves only the handler, not the test; here it keeps the next
    // line from choosing from an empty list.
    ASSERT_EQ(form.Names.items, (std::vector<std::string>{"Words"}));
    form.Names.ListIndex = 0;
    // The test calls the click handler itself after choosing the line. The OK that failed with
    // nothing typed then succeeds.
    form.lstNames_Click();
    EXPECT_TRUE(form.cmdOK_Click());
  });
  ASSERT_EQ(SSGotoDlg(sheet, ui), kSSOk);
  EXPECT_EQ(sheet.Selection(), (CellRange{2, 3, 5, 3}));
  EXPECT_EQ(sheet.CurrentRow(), 2);

  // Unlike an empty box, an unknown name comes back as the dialog's status, and the selection
  // stays where the first visit put it.
  ui.ExpectForm<GotoForm>("dlgGoto", [](GotoForm& form) {
    form.Reference = "Nowhere";
    form.cmdOK_Click();
  });
  EXPECT_EQ(SSGotoDlg(sheet, ui), kSSNameNotDefined);  // for the caller to report
  EXPECT_EQ(sheet.Selection(), (CellRange{2, 3, 5, 3}));
}

TEST(SheetDialogs, DefineAndDeleteNames) {
  Sheet sheet;
  sheet.SetSelection({1, 2, 4, 2});
  TestUi ui;
  // The sheet is captured by reference so that the handler can look at it while the form is still
  // open and see that refused names were not stored.
  ui.ExpectForm<DefinedNameForm>("dlgDefineName", [&](DefinedNameForm& form) {
    EXPECT_EQ(form.RefersTo, "=B1:B4");
    form.NameText = "1bad";
    EXPECT_FALSE(form.cmdAdd_Click());
    EXPECT_NE(form.Message.find("not a valid name"), std::string::npos);
    form.NameText = "Roots";
    form.RefersTo = "=A1:A9:Z";
    EXPECT_FALSE(form.cmdAdd_Click());
    EXPECT_TRUE(sheet.Names().empty());
    form.RefersTo = "=C1:C3";
    EXPECT_TRUE(form.cmdAdd_Click());
    EXPECT_EQ(form.Names.Text(), "Roots");
    form.NameText = "Stems";  // OK adds the name in the box, for the selection
    // With the reference empty, the name takes the selection B1:B4, which is the range {1, 2, 4,
    // 2} expected for Stems below.
    form.RefersTo.clear();
    EXPECT_TRUE(form.cmdOK_Click());
  });
  ASSERT_EQ(SSDefinedNameDlg(sheet, ui), kSSOk);
  // Names are found whatever their case: "roots" finds "Roots".
  EXPECT_EQ(sheet.FindName("roots"), (CellRange{1, 3, 3, 3}));
  EXPECT_EQ(sheet.FindName("Stems"), (CellRange{1, 2, 4, 2}));

  ui.ExpectForm<DefinedNameForm>("dlgDefineName", [](DefinedNameForm& form) {
    ASSERT_EQ(form.Names.items, (std::vector<std::string>{"Roots", "Stems"}));
    form.Names.ListIndex = 0;
    form.lstNames_Click();
    EXPECT_EQ(form.RefersTo, "=C1:C3");
    EXPECT_TRUE(form.cmdDelete_Click());
    EXPECT_FALSE(form.cmdDelete_Click());  // already gone
    EXPECT_EQ(form.Names.items, (std::vector<std::string>{"Stems"}));
    form.cmdCancel_Click();
  });
  EXPECT_EQ(SSDefinedNameDlg(sheet, ui), kSSCancelled);
  EXPECT_FALSE(sheet.FindName("Roots"));  // a delete is done when pressed, cancel or not
}

// The user's units (characters, points) against the sheet's, and the limits of each.
TEST(SheetDialogs, ColumnWidthAndRowHeightInTheUsersUnits) {
  // The sheet keeps widths in 1/256 of a character and heights in 1/20 of a point: 12.5 characters
  // are stored as 3200, and a row of 12.75 points as 255.
  Sheet sheet;
  sheet.SetColumnWidth(2, 10 * 256);
  sheet.SetSelection({1, 2, 1, 3});
  TestUi ui;
  ui.ExpectForm<ColWidthForm>("dlgColumnWidth", [](ColWidthForm& form) {
    // The selection covers B and C, which differ in width; the form offers that of B, the current
    // column, and OK sets both.
    EXPECT_EQ(form.Value, "10");
    // A refused value leaves the form open, so one handler can try them all. The whole text must
    // be a number: "12x" fails, while the blanks around 12.5 below do no harm.
    for (const char* bad : {"", "wide", "-1", "256", "12x"}) {
      form.Value = bad;
      EXPECT_FALSE(form.cmdOK_Click()) << bad;
      EXPECT_EQ(form.Message, "Column width must be a number from 0 to 255.");
    }
    form.Value = " 12.5 ";
    EXPECT_TRUE(form.cmdOK_Click());
  });
  ASSERT_EQ(SSColWidthDlg(sheet, ui), kSSOk);
  EXPECT_EQ(sheet.ColumnWidth(2), 3200);
  EXPECT_EQ(sheet.ColumnWidth(3), 3200);
  EXPECT_EQ(sheet.ColumnWidth(4), Sheet::kDefaultColumnWidth);

  sheet.SetSelection({5, 1, 6, 1});
  ui.ExpectForm<RowHeightForm>("dlgRowHeight", [](RowHeightForm& form) {
    EXPECT_EQ(form.Value, "12.75");
    form.Value = "410";
    EXPECT_FALSE(form.cmdOK_Click());
    form.Value = "0";  // hides the rows
    EXPECT_TRUE(form.cmdOK_Click());
  });
  ASSERT_EQ(SSRowHeightDlg(sheet, ui), kSSOk);
  EXPECT_EQ(sheet.RowHeight(5), 0);
  EXPECT_EQ(sheet.RowHeight(6), 0);
  EXPECT_EQ(sheet.RowHeight(7), Sheet::kDefaultRowHeight);
}

TEST(SheetDialogs, FontKeepsAFaceTheSystemLacks) {
  Sheet sheet;
  CellFormat format;
  format.font.name = "Charis SIL";
  format.font.size = 240;
  format.font.shadow = true;
  sheet.SetFormat(1, 1, format);
  sheet.SetSelection({1, 1, 2, 1});
  TestUi ui;
  ui.ExpectForm<FontForm>("dlgFont", [](FontForm& form) {
    // Loading the form with a fixed list of faces keeps the result independent of the fonts
    // installed on the machine.
    form.Form_Load({"DejaVu Sans", "Noto Sans"});
    EXPECT_EQ(form.Face.items, (std::vector<std::string>{"Charis SIL", "DejaVu Sans", "Noto Sans"}));
    EXPECT_EQ(form.Face.Text(), "Charis SIL");
    EXPECT_EQ(form.Size, "12");
    // The box takes whole points only, so 10.5 is refused along with sizes out of range. The sheet
    // stores twentieths of a point: 240 shows as 12, and 14 is stored as 280.
    for (const char* bad : {"0", "410", "10.5", "big"}) {
      form.Size = bad;
      EXPECT_FALSE(form.cmdOK_Click()) << bad;
    }
    form.Size = "14";
    form.Bold = true;
    form.Colour = 0x0000FF;
    EXPECT_TRUE(form.cmdOK_Click());
  });
  ASSERT_EQ(SSFormatFontDlg(sheet, ui), kSSOk);
  // Row 2 had no format of its own, yet it gets the face and the shadow as well: the current
  // cell's font, with the edits made to it, goes to the whole selection.
  for (int row : {1, 2}) {
    const CellFont& font = sheet.Format(row, 1).font;
    EXPECT_EQ(font.name, "Charis SIL");
    EXPECT_EQ(font.size, 280);
    EXPECT_TRUE(font.bold);
    EXPECT_EQ(font.colour, 0x0000FFu);
    EXPECT_TRUE(font.shadow);  // not on the dialog, so the current cell's stays
  }
}

TEST(SheetDialogs, AlignmentAndPatternUseTheSheetsCodes) {
  Sheet sheet;
  sheet.SetSelection({1, 1, 1, 2});
  TestUi ui;
  ui.ExpectForm<AlignmentForm>("dlgAlignment", [](AlignmentForm& form) {
    EXPECT_EQ(form.Horizontal.Text(), "General");
    EXPECT_EQ(form.Vertical.Text(), "Bottom");
    // List positions match the sheet's codes, so reordering a list would change what is stored: 6
    // is centre across selection, 0 is top and 2 is upward.
    form.Horizontal.ListIndex = 6;
    form.Vertical.ListIndex = 0;
    form.Orientation.ListIndex = 2;
    form.WrapText = true;
    form.cmdOK_Click();
  });
  ASSERT_EQ(SSFormatAlignmentDlg(sheet, ui), kSSOk);
  EXPECT_EQ(sheet.Format(1, 2).alignment,
            (CellAlignment{HorizontalAlignment::CentreAcrossSelection, true, VerticalAlignment::Top,
                           TextOrientation::Upward}));

  ui.ExpectForm<PatternForm>("dlgPattern", [](PatternForm& form) {
    // Patterns are numbered 0 to 18, and the position chosen is the number stored.
    EXPECT_EQ(form.Patterns.ListCount(), 19);
    form.Patterns.ListIndex = 18;
    form.Foreground = 0xFF0000FF;  // stray high byte: not a colour
    form.Background = 0x00FF00;
    form.cmdOK_Click();
  });
  ASSERT_EQ(SSFormatPatternDlg(sheet, ui), kSSOk);
  EXPECT_EQ(sheet.Format(1, 1).pattern, (CellPattern{18, 0x0000FF, 0x00FF00}));
}

TEST(SheetDialogs, BorderOutlineReachesOnlyTheEdgesAndKeepsOtherSides) {
  Sheet sheet;
  CellFormat dashedLeft;
  dashedLeft.border.left = BorderStyle::Dashed;
  sheet.SetFormat(2, 2, dashedLeft);  // inside the range: outline leaves it alone
  sheet.SetSelection({1, 1, 3, 3});
  TestUi ui;
  ui.ExpectForm<BorderForm>("dlgBorder", [](BorderForm& form) {
    EXPECT_EQ(form.LineStyle.Text(), "Thin");
    form.Outline = true;
    // The styles are listed in the order of the BorderStyle values, so a value serves as its list
    // position.
    form.LineStyle.ListIndex = static_cast<int>(BorderStyle::Thick);
    form.Colour = 0x112233;
    form.cmdOK_Click();
  });
  ASSERT_EQ(SSFormatBorderDlg(sheet, ui), kSSOk);
  const CellBorder corner = sheet.Format(1, 1).border;
  EXPECT_EQ(corner.left, BorderStyle::Thick);
  EXPECT_EQ(corner.top, BorderStyle::Thick);
  EXPECT_EQ(corner.right, BorderStyle::None);
  EXPECT_EQ(corner.bottom, BorderStyle::None);
  EXPECT_EQ(corner.leftColour, 0x112233u);
  EXPECT_EQ(sheet.Format(2, 2).border, dashedLeft.border);  // inside: untouched
  EXPECT_EQ(sheet.Format(3, 3).border.right, BorderStyle::Thick);
  EXPECT_EQ(sheet.Format(3, 3).border.bottom, BorderStyle::Thick);
  // C2 lies on the right edge only, so it gets no top line.
  EXPECT_EQ(sheet.Format(2, 3).border.top, BorderStyle::None);

  ui.ExpectForm<BorderForm>("dlgBorder", [](BorderForm& form) {
    // The current cell's first side with a line (its left) offers that line and colour.
    EXPECT_EQ(form.LineStyle.Text(), "Thick");
    EXPECT_EQ(form.Colour, 0x112233u);
    // Left, unlike Outline, applies to every selected cell, so the dashed line inside the range at
    // B2 goes too, while sides not ticked, such as the top of A1, keep theirs.
    form.Left = true;
    form.LineStyle.ListIndex = static_cast<int>(BorderStyle::None);  // removes the ticked side
    form.cmdOK_Click();
  });
  ASSERT_EQ(SSFormatBorderDlg(sheet, ui), kSSOk);
  EXPECT_EQ(sheet.Format(2, 2).border.left, BorderStyle::None);
  EXPECT_EQ(sheet.Format(1, 1).border.top, BorderStyle::Thick);
}

TEST(SheetDialogs, NumberFormatPreviewsTheCurrentCell) {
  Sheet sheet;
  sheet.SetNumber(1, 1, 1234.5);
  CellFormat custom;
  custom.numberFormat = "0.000";
  // This cell lies outside the selection; it only puts a format in use that the dialog must add to
  // its list.
  sheet.SetFormat(3, 3, custom);
  sheet.SetSelection({1, 1, 2, 1});
  TestUi ui;
  ui.ExpectForm<NumberFormatForm>("dlgNumberFormat", [](NumberFormatForm& form) {
    EXPECT_EQ(form.Code, "General");
    EXPECT_EQ(form.Preview, "1234.5");
    EXPECT_EQ(form.Formats.items.back(), "0.000");  // a format in use on the sheet is offered too
    form.Formats.ListIndex = 4;                     // "#,##0.00"
    form.lstFormats_Click();
    EXPECT_EQ(form.Preview, "1,234.50");
    form.Code = "0%";
    // The preview follows the code box through this handler. A percent format shows the value
    // times 100: 1234.5 becomes 123450%.
    form.txtCode_Change();
    EXPECT_EQ(form.Preview, "123450%");
    form.Code = " ";
    EXPECT_FALSE(form.cmdOK_Click());
    form.Code = "0.0";
    EXPECT_TRUE(form.cmdOK_Click());
  });
  ASSERT_EQ(SSFormatNumberDlg(sheet, ui), kSSOk);
  EXPECT_EQ(sheet.DisplayText(1, 1), "1234.5");
  // A1 shows 1234.5 under General as well, so the format stored in the empty A2 is what proves
  // that OK reached the selection.
  EXPECT_EQ(sheet.Format(2, 1).numberFormat, "0.0");
}

}  // namespace
}  // namespace lf
