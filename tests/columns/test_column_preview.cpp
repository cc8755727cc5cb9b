// The live preview of the column properties dialog: what it shows for each tab, and that it shows what the
// operation then does without touching the lexicon or the program's random source.

#include <gmock/gmock.h>

#include "columns/column_command.h"
#include "columns/formulate_column.h"
#include "columns/column_preview.h"
#include "columns/column_properties_form.h"
#include "engine/engine_test_support.h"
#include "engine/formulate.h"
#include "engine/word_generator.h"

namespace lf {
namespace {

class ColumnPreviewTest : public testing::EngineTest {
 protected:
  // Loads the form from the engine state first and then switches to the wanted tab, which decides
  // what PreviewColumn shows.
  frmColumnProperties Form(int tab) {
    frmColumnProperties form;
    form.Form_Load(state);
    form.SSIndexTab1_Click(tab);
    return form;
  }
  // A source separate from state.random, so previews can draw numbers without changing what the
  // program generates next.
  RandomSource previewRandom{7};
};

TEST_F(ColumnPreviewTest, GenerateShowsSampleWordsOrTheOperationsMessage) {
  OpenLexicon(1);
  frmColumnProperties form = Form(kGenerate);
  form.txtPatterns = "CV";
  form.cboSymbol[0].ListIndex = 2;  // C
  form.txtSymbol[0] = "p\r\nt";
  form.txtWordCount = "5";
  // Draws from a copy, which tells the next number of the program's source without using it up.
  const double next = RandomSource(state.random).Next();
  ColumnPreview preview = PreviewColumn(state, form, previewRandom);
  EXPECT_EQ(preview.message, "");
  ASSERT_EQ(preview.rows.size(), 5u);
  // V has no variable defined on the form, so it stays in the words as a plain letter.
  for (const auto& row : preview.rows) EXPECT_THAT(row.first, ::testing::AnyOf("pV", "tV"));
  EXPECT_EQ(state.random.Next(), next);  // the program's source was not drawn from

  form.txtWordCount = "500";
  // The word count asks for more than the preview holds, so the list is cut at kPreviewRows.
  EXPECT_EQ(PreviewColumn(state, form, previewRandom).rows.size(), static_cast<std::size_t>(kPreviewRows));

  // An invalid weight gives the words the Generate operation would show.
  form.txtSymbol[0] = "p 60%\r\nt 50%";
  preview = PreviewColumn(state, form, previewRandom);
  EXPECT_TRUE(preview.rows.empty());
  // The preview puts both parts into its message: the reason, here 60% + 50% = 110%, and after a
  // blank line the notice that generation was cancelled.
  EXPECT_EQ(preview.message,
            std::string("For C: The sum of the assigned weights exceeds 100%.  You will need to reduce the weights.") +
                "\r\n\r\n" + kGenerateCanceled);
}

TEST_F(ColumnPreviewTest, TransformShowsTheFirstSourceWordsAndWritesNothing) {
  Sheet& sheet = OpenLexicon(2);
  ColumnPropertyRecord& source = NewColumnRecord(state);
  source.OwnerDocument = ActiveDocumentNumber(state);
  source.LOCATION = 1;
  source.HEADING = "Root";
  // The third word goes to row 40 instead of row 3. That leaves a gap near the top and makes 40
  // the last used row.
  for (int row = 1; row <= 30; ++row) sheet.SetText(row == 3 ? 40 : row, 1, "ka" + std::to_string(row));
  frmColumnProperties form = Form(kTransform);
  // List positions count from 0 and columns from 1, so position 0 is column 1 and position 3 is
  // column 4.
  form.cboXfmSource.ListIndex = 0;
  form.txtXfmItem = "k>g";
  const ColumnPreview preview = PreviewColumn(state, form, previewRandom);
  ASSERT_EQ(preview.rows.size(), static_cast<std::size_t>(kPreviewRows));
  EXPECT_EQ(preview.rows[0], std::make_pair(std::string("ka1"), std::string("ga1")));
  EXPECT_EQ(preview.rows[2], std::make_pair(std::string("ka4"), std::string("ga4")));  // row 3 is empty
  EXPECT_EQ(sheet.LastRow(), 40);
  EXPECT_EQ(sheet.Text(1, 2), "");
  // Only the source's record exists: previewing column 2 must not create one for it.
  EXPECT_EQ(state.ColumnRecordCount(), 1);
  EXPECT_EQ(state.Document(ActiveDocumentNumber(state)).record.State, "");
}

TEST_F(ColumnPreviewTest, AChosenColumnWithoutHeadingAndALostBoundaryAreNamed) {
  Sheet& sheet = OpenLexicon(5);
  sheet.SetText(1, 1, "kata");
  sheet.SetText(2, 1, "pata");
  // Column 4 has content but no property record, and therefore no heading to show.
  sheet.SetText(1, 4, "x");
  ColumnPropertyRecord& source = NewColumnRecord(state);
  source.OwnerDocument = ActiveDocumentNumber(state);
  source.LOCATION = 1;
  source.HEADING = "Root";
  const std::string missing = "Column 4 has no heading. Give it one with Format > Heading first.";

  frmColumnProperties form = Form(kTransform);
  form.cboXfmSource.ListIndex = 3;
  EXPECT_EQ(PreviewColumn(state, form, previewRandom).message, missing);
  form = Form(kFormulate);
  form.cboFmlLabels.ListIndex = 3;
  EXPECT_EQ(PreviewColumn(state, form, previewRandom).message, missing);

  // The message names the word and the rule line that took its last boundary away, counted as the box
  // shows the lines.
  form = Form(kTransform);
  form.cboXfmSource.ListIndex = 0;
  form.txtXfmItem = "\r\nk>g\r\n  a#>a  \r\n#p>p\r\n";
  EXPECT_EQ(PreviewColumn(state, form, previewRandom).message,
            "Row 2: the rules leave no word boundary in pata (rule line 4: #p>p).");
}

TEST_F(ColumnPreviewTest, FormulateShowsFormulasAndAnnotateTheDescription) {
  Sheet& sheet = OpenLexicon(4);
  // The columns are recipe, label and word. Looking up big and ness gives gross and heit, joined
  // as grossheit. Row 2 has no recipe, so the preview has a single row.
  const char* rows[][3] = {{"big+ness", "big", "gross"}, {"", "ness", "heit"}};
  for (int row = 1; row <= 2; ++row)
    for (int col = 1; col <= 3; ++col) sheet.SetText(row, col, rows[row - 1][col - 1]);
  const char* headings[] = {"Recipe", "Label", "Word"};
  // All three columns need headings, since choosing one without a heading gives a message instead
  // of rows.
  for (int col = 1; col <= 3; ++col) {
    ColumnPropertyRecord& record = NewColumnRecord(state);
    record.OwnerDocument = ActiveDocumentNumber(state);
    record.LOCATION = static_cast<int16>(col);
    record.HEADING = headings[col - 1];
  }
  frmColumnProperties form = Form(kFormulate);
  form.cboFmlFormulas.ListIndex = 0;
  form.cboFmlLabels.ListIndex = 1;
  form.cboFmlWords.ListIndex = 2;
  ColumnPreview preview = PreviewColumn(state, form, previewRandom);
  ASSERT_EQ(preview.rows.size(), 1u);
  EXPECT_EQ(preview.rows[0].first, "big+ness");
  // The value is worked out without leaving a formula in the target cell.
  EXPECT_FALSE(sheet.IsFormula(1, 4));
  ASSERT_EQ(preview.values.size(), 1u);
  EXPECT_EQ(preview.values[0], "grossheit");

  // The operation writes the formula the preview showed, with the value it showed.
  ColumnPropertyRecord record = NewColumnRecord(state);
  // These column numbers name the same columns as list positions 0, 1 and 2 on the form, so
  // preview and operation work from equal input.
  record.FMLFORMULAS = 1;
  record.FMLLABELS = 2;
  record.FMLWORDS = 3;
  ASSERT_TRUE(FormulateColumn(state, record));
  // The second part of a preview row is the formula text, while its result stands at the same
  // position in values.
  EXPECT_EQ(sheet.Formula(1, 4), preview.rows[0].second);
  EXPECT_EQ(sheet.Text(1, 4), preview.values[0]);

  form.SSIndexTab1_Click(kAnnotate);
  // &Column takes the name now typed on the form, so the preview follows edits before they are
  // saved. The description arrives in text rather than in rows.
  form.txtColName = "Compound";
  form.txtAnnotate = "&Column words";
  preview = PreviewColumn(state, form, previewRandom);
  EXPECT_EQ(preview.text, "Compound words");
}

}  // namespace
}  // namespace lf
