#include "lexicon_json.h"

#include <string>

namespace lf {

Json DocumentJson(const DocumentRecord& document) {
  Json pages = Json::array();
  for (const WebPage& page : document.WebSettings.Pages) {
    Json contents = Json::array();
    for (int16 column : page.Contents) contents.push_back(column);
    pages.push_back(Json{{"New", page.New}, {"Filename", page.Filename}, {"Title", page.Title},
                         {"Contents", contents}});
  }
  return Json{{"State", document.State},
              {"Notes", document.Notes},
              {"ShowFirst", document.ShowFirst},
              {"WebSettings", Json{{"Path", document.WebSettings.Path},
                                   {"Pages", pages},
                                   {"MaxRows", document.WebSettings.MaxRows}}}};
}

Json ColumnJson(const ColumnPropertyRecord& r) {
  Json gensym = Json::array();
  for (const auto& variable : r.GENSYM) gensym.push_back(Json{variable[0], variable[1], variable[2]});
  return Json{{"LOCATION", r.LOCATION},
              {"OwnerDocument", r.OwnerDocument},
              {"HEADING", r.HEADING},
              {"ACTIVETAB", r.ACTIVETAB},
              {"ANNOTATION", r.ANNOTATION},
              {"GENPATTERNS", r.GENPATTERNS},
              {"GENSYM", gensym},
              {"GENWORDCNT", r.GENWORDCNT},
              {"ExcludeDuplicates", r.ExcludeDuplicates},
              {"XFMSOURCE", r.XFMSOURCE},
              {"XFMITEMS", r.XFMITEMS},
              {"WordBoundarySymbol", r.WordBoundarySymbol},
              {"NullSymbol", r.NullSymbol},
              {"OperatorSymbol", r.OperatorSymbol},
              {"PhaseMarkerSymbol", r.PhaseMarkerSymbol},
              {"FMLFORMULAS", r.FMLFORMULAS},
              {"FMLLABELS", r.FMLLABELS},
              {"FMLWORDS", r.FMLWORDS},
              {"ConcatSymbol", r.ConcatSymbol},
              {"OriginSymbol", r.OriginSymbol},
              {"FMLPASTERESULTS", r.FMLPASTERESULTS}};
}

namespace {

Json CellJson(const Sheet& sheet, int row, int col) {
  Json cell{{"row", row}, {"col", col}};
  if (sheet.IsFormula(row, col)) {
    cell["formula"] = sheet.Formula(row, col);
    if (sheet.Type(row, col) == CellType::Number)
      cell["value"] = sheet.Number(row, col);
    else
      cell["value"] = sheet.Text(row, col);
  } else if (sheet.Type(row, col) == CellType::Number) {
    cell["number"] = sheet.Number(row, col);
  } else {
    cell["text"] = sheet.Text(row, col);
  }
  return cell;
}

}  // namespace

Json SheetJson(const Sheet& sheet) {
  Json labels = Json::object();
  for (int col = 1; col <= Sheet::kMaxCols; ++col) {
    const std::string label = sheet.ColumnLabel(col);
    if (!label.empty()) labels[std::to_string(col)] = label;
  }
  Json cells = Json::array();
  const int lastRow = sheet.LastRow();
  for (int row = 1; row <= lastRow; ++row) {
    const int lastCol = sheet.LastColForRow(row);
    for (int col = 1; col <= lastCol; ++col) {
      if (sheet.Type(row, col) == CellType::Empty && !sheet.IsFormula(row, col)) continue;
      cells.push_back(CellJson(sheet, row, col));
    }
  }
  return Json{{"labels", labels}, {"cells", cells}};
}

}  // namespace lf
