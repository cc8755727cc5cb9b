/*
 * Checks how ExpandAnnotation turns the placeholders of a column's annotation into text taken from
 * its property record. The fixture puts two records into one open lexicon: the first only serves
 * as the transformation source, and the second carries the patterns, variables and rules. A test
 * changes the second record where needed, then calls Expand, which stores the annotation in that
 * record and asks for its expansion.
 */
#include <gtest/gtest.h>

#include "columns/column_description.h"
#include "engine/engine_test_support.h"

namespace lf {
namespace {

using testing::EngineTest;

class ExpandAnnotationTest : public EngineTest {
 protected:
  ExpandAnnotationTest() {
    OpenLexicon(2);
    ColumnPropertyRecord source;
    source.OwnerDocument = 1;
    source.LOCATION = 1;
    source.HEADING = "Old Elvish";
    state.columns.push_back(source);

    ColumnPropertyRecord& column = state.columns.emplace_back();
    column.OwnerDocument = 1;
    column.LOCATION = 2;
    column.HEADING = "Roots";
    column.GENPATTERNS = "CV\r\nCVC";
    // Each entry holds a letter code, a description and the values. Codes count from A as 0, so 2
    // prints as C, 21 as V and 26 as the character after Z, which is [.
    column.GENSYM[0] = {"2", "consonants", "p\r\nt\r\nk"};
    column.GENSYM[1] = {"21", "vowels", "a\r\ni"};
    // An entry with code -1 or an empty code gives no line under &Variables, even when its other
    // two fields are filled.
    column.GENSYM[2] = {"-1", "unused", "x"};
    column.GENSYM[3] = {"26", "blank entry", "y"};
    column.GENSYM[4] = {"", "from a template", "z"};
    column.GENSYM[5] = {"-1", "", ""};
    // Refers to a column by its LOCATION, here the first record, whose heading then stands in for
    // &Source.
    column.XFMSOURCE = 1;
    column.XFMITEMS = "k>g\r\na>e";
    testing::UseDefaultSoundChangeMarks(column);
  }
  ColumnPropertyRecord& Column() { return state.columns[1]; }
  std::string Expand(const std::string& annotation) {
    Column().ANNOTATION = annotation;
    // Record indexes count from 1, so 2 is the record that Column() returns as columns[1].
    return ExpandAnnotation(state, 2);
  }
};

TEST_F(ExpandAnnotationTest, Placeholders) {
  const struct {
    const char* name;
    std::string annotation;
    std::string expanded;
  } cases[] = {
      {"heading and patterns", "&Column words all follow one of these common patterns:\r\n&Patterns",
       "Roots words all follow one of these common patterns:\r\nCV\r\nCVC"},
      {"variables with a letter only, the blank entry as [",
       "&Variables", "C - consonants - p | t | k\r\nV - vowels - a | i\r\n[ - blank entry - y\r\n"},
      {"source and transformations", "from &Source: &Transformations", "from Old Elvish: k>g\r\na>e"},
      {"legend", "&Legend", "# (word boundary); 0 (null); / (phase marker); > (operator)"},
      {"every occurrence", "&Column/&Column", "Roots/Roots"},
      {"case matters", "&column &COLUMN", "&column &COLUMN"},
      {"no placeholders", "Just words.", "Just words."},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Expand(c.annotation), c.expanded);
  }
  EXPECT_EQ(Column().ANNOTATION, "");  // the record keeps its annotation
}

TEST_F(ExpandAnnotationTest, LaterPlaceholdersExpandTextBroughtInByEarlierOnes) {
  // &Column is replaced before &Legend, so the legend pass also finds the placeholder that the
  // heading brought in.
  Column().HEADING = "See &Legend";
  EXPECT_EQ(Expand("&Column"), "See # (word boundary); 0 (null); / (phase marker); > (operator)");
  Column().GENPATTERNS = "&Column";  // brought in after &Column was replaced: stays
  EXPECT_EQ(Expand("&Patterns"), "&Column");
}

TEST_F(ExpandAnnotationTest, NoVariablesGiveEmptyText) {
  // Codes alone decide: the descriptions and values stay, yet nothing appears between the
  // brackets.
  for (auto& variable : Column().GENSYM) variable[0] = "-1";
  EXPECT_EQ(Expand("[&Variables]"), "[]");
}

TEST_F(ExpandAnnotationTest, SourceWithoutARecordStays) {
  const struct {
    const char* name;
    int source;
  } cases[] = {{"no source column", 0}, {"a column without record", 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Column().XFMSOURCE = static_cast<int16>(c.source);
    EXPECT_EQ(Expand("&Column from &Source"), "Roots from &Source");
  }
}

TEST_F(ExpandAnnotationTest, TheSourceIsLookedUpInTheActiveLexicon) {
  // LOCATION still matches XFMSOURCE, but the owner no longer does, so both must fit for a record
  // to count as the source.
  state.columns[0].OwnerDocument = 2;
  EXPECT_EQ(Expand("&Source"), "&Source");
}

TEST_F(ExpandAnnotationTest, ADamagedRecordGivesTheAnnotationUnexpanded) {
  const std::string annotation = "&Column: &Variables";
  {
    SCOPED_TRACE("letter code");
    // One unusable code stops the whole expansion: even &Column, which does not depend on it,
    // stays as typed.
    Column().GENSYM[5][0] = "400";
    EXPECT_EQ(Expand(annotation), annotation);
    // Puts the valid code back so that the next block fails on the mark alone.
    Column().GENSYM[5][0] = "-1";
  }
  {
    SCOPED_TRACE("mark");
    // The annotation has no &Legend, yet a bad mark still leaves all of it unexpanded.
    Column().NullSymbol = 900;
    EXPECT_EQ(Expand(annotation), annotation);
  }
}

TEST_F(ExpandAnnotationTest, AnIndexWithoutRecordGivesNothing) {
  // With two records, 0 and 3 lie just outside the valid indexes 1 and 2.
  EXPECT_EQ(ExpandAnnotation(state, 0), "");
  EXPECT_EQ(ExpandAnnotation(state, 3), "");
}

}  // namespace
}  // namespace lf
