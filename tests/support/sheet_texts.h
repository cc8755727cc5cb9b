#pragma once
// A column of a sheet as its texts, for compact expectations.

#include <string>
#include <vector>

#include "platform/sheet/sheet.h"

namespace lf {

inline std::vector<std::string> ColumnTexts(const Sheet& sheet, int col, int rows) {
  std::vector<std::string> texts;
  for (int row = 1; row <= rows; ++row) texts.push_back(sheet.Text(row, col));
  return texts;
}

}  // namespace lf
