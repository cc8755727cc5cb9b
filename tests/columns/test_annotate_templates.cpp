/*
 * Checks the menu captions and texts offered for a column's annotation, and what those texts
 * become once expanded. The first test pins the literal strings. The fixture then sets up two
 * columns, one derived from the other, and passes the offered texts through ExpandAnnotation, so a
 * placeholder renamed on one side only would show up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "columns/annotate_templates.h"
#include "columns/column_description.h"
#include "engine/engine_test_support.h"

namespace lf {
namespace {

TEST(AnnotateTemplates, Captions) {
  EXPECT_EQ(kAnnotateMenuFormCaption, "Annotate's Popup Menus");
  EXPECT_EQ(kTemplateMenuCaption, "Template");
  EXPECT_EQ(kFieldMenuCaption, "Field");
  const auto& templates = AnnotateTemplates();
  EXPECT_EQ(templates[0].caption, "\"&Generate\" template");
  EXPECT_EQ(templates[1].caption, "\"Transform / &Sound Change\" template");
  EXPECT_EQ(templates[2].caption, "\"Transform / Spelling &Rules\" template");
  EXPECT_EQ(templates[0].text,
            "&Column words all follow one of these common patterns:\r\n&Patterns\r\nwhere the capital letters "
            "represent the following:\r\n&Variables\r\n");
  EXPECT_EQ(templates[1].text,
            "&Column words evolved from &Source words according to the following sound changes:\r\n"
            "&Transformations\r\n&Legend\r\n");
  EXPECT_EQ(templates[2].text,
            "The &Column column contains the spellings of &Source words, which are formed according to the "
            "following regular rules (pronunciation > spelling):\r\n&Transformations\r\n&Legend\r\n");
  const char* placeholders[] = {"&Column", "&Patterns", "&Variables", "&Source", "&Transformations", "&Legend"};
  const auto& fields = AnnotateFields();
  ASSERT_EQ(fields.size(), 6u);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // A menu caption shows "&&" as one ampersand and takes a single "&" as the mark of an access
    // key. The inserted text has the single "&" that the expansion looks for.
    EXPECT_EQ(fields[i].caption, "&&" + std::string(placeholders[i]));
    EXPECT_EQ(fields[i].text, placeholders[i]);
  }
}

// What the inserted texts turn into in the language description.
class TemplateExpansionTest : public testing::EngineTest {
 protected:
  TemplateExpansionTest() {
    OpenLexicon(2);
    ColumnPropertyRecord& source = state.columns.emplace_back();
    source.OwnerDocument = 1;
    source.LOCATION = 1;
    source.HEADING = "Sounds";
    ColumnPropertyRecord& column = state.columns.emplace_back();
    column.OwnerDocument = 1;
    column.LOCATION = 2;
    column.HEADING = "Roots";
    column.GENPATTERNS = "CV\r\nCVC";
    // "2" is a position in the alphabet counted from 0, so this class is shown as C. Its members
    // are stored one per line and come out joined as "p | t | k".
    column.GENSYM[0] = {"2", "consonants", "p\r\nt\r\nk"};
    // "-1" means that no letter is chosen. The other five classes must have it so that &Variables
    // lists C alone.
    for (int k = 1; k < 6; ++k) column.GENSYM[static_cast<std::size_t>(k)][0] = "-1";
    column.XFMSOURCE = 1;
    column.XFMITEMS = "k>g";
    testing::UseDefaultSoundChangeMarks(column);
  }
  std::string Expand(std::string_view annotation) {
    // The vector index 1 and the number 2 below mean the same column, "Roots", since the numbers
    // passed to the functions count from 1.
    state.columns[1].ANNOTATION = std::string(annotation);
    return ExpandAnnotation(state, 2);
  }
};

TEST_F(TemplateExpansionTest, TemplatesExpandToDescriptions) {
  const std::string legend = "# (word boundary); 0 (null); / (phase marker); > (operator)";
  // The first text ends in two line breaks because the list of classes closes its own line and the
  // template adds another. The legend has no break of its own, so the other two end in one.
  const std::string expected[] = {
      "Roots words all follow one of these common patterns:\r\nCV\r\nCVC\r\n"
      "where the capital letters represent the following:\r\nC - consonants - p | t | k\r\n\r\n",
      "Roots words evolved from Sounds words according to the following sound changes:\r\nk>g\r\n" + legend +
          "\r\n",
      "The Roots column contains the spellings of Sounds words, which are formed according to the following "
      "regular rules (pronunciation > spelling):\r\nk>g\r\n" + legend + "\r\n",
  };
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Expand(AnnotateTemplates()[i].text), expected[i]);
  }
}

TEST_F(TemplateExpansionTest, EveryFieldIsAPlaceholder) {
  for (const auto& field : AnnotateFields()) {
    SCOPED_TRACE(field.text);
    // The exact results are checked above for the templates. Here it is enough that the text
    // changes, since a placeholder that is not recognised would come back as it was.
    EXPECT_NE(Expand(field.text), field.text);
  }
}

}  // namespace
}  // namespace lf
