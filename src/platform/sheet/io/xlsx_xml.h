#pragma once
// Small pieces of the workbook format that its readers (the worksheet with the parts that lead to it, and
// the styles part) share.

#include <charconv>
#include <string_view>
#include <system_error>

namespace lf::xlsx {

// The namespaces read here, transitional (as every common program writes) or strict alike.
enum class Ns { Other, Main, Relation, Package };

inline Ns NamespaceOf(std::string_view uri) {
  if (uri == "http://schemas.openxmlformats.org/spreadsheetml/2006/main" ||
      uri == "http://purl.oclc.org/ooxml/spreadsheetml/main")
    return Ns::Main;
  if (uri == "http://schemas.openxmlformats.org/officeDocument/2006/relationships" ||
      uri == "http://purl.oclc.org/ooxml/officeDocument/relationships")
    return Ns::Relation;
  if (uri == "http://schemas.openxmlformats.org/package/2006/relationships") return Ns::Package;
  return Ns::Other;
}

// A whole number that is all of text, or otherwise.
inline int Whole(std::string_view text, int otherwise) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() ? value : otherwise;
}

}  // namespace lf::xlsx
