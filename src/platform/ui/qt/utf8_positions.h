#pragma once
// Positions in a Qt text (UTF-16 code units) and in its UTF-8 form, which the forms count in.

#include <QString>

#include <algorithm>
#include <cstddef>
#include <string>

namespace lf {

// The UTF-8 offset of a position in a Qt text.
inline std::size_t Utf8Offset(const QString& text, int position) {
  return static_cast<std::size_t>(text.left(position).toUtf8().size());
}

// The position in a Qt text of an offset in its UTF-8 form; past the end is the end.
inline int QtPosition(const std::string& text, std::size_t offset) {
  return static_cast<int>(QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min(offset, text.size()))).size());
}

}  // namespace lf
