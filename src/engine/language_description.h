#pragma once
// The language description: a column's annotation with its placeholders replaced by the column's own
// definitions, so a description of patterns, variables and sound changes stays true when they change.

#include <optional>
#include <string>

#include "document/records.h"

namespace lf {

// The placeholders, in the order they are replaced. Text brought in by one is searched by the later ones.
inline constexpr const char* kPlaceholderColumn = "&Column";
inline constexpr const char* kPlaceholderPatterns = "&Patterns";
inline constexpr const char* kPlaceholderVariables = "&Variables";
inline constexpr const char* kPlaceholderSource = "&Source";
inline constexpr const char* kPlaceholderTransformations = "&Transformations";
inline constexpr const char* kPlaceholderLegend = "&Legend";

// The record's ANNOTATION expanded, "&Source" becoming sourceHeading (the heading of the record of the
// source column XFMSOURCE; left as it is without one); the annotation as it stands when anything in the
// record is damaged. ExpandAnnotation (columns/column_description.h) finds the source in a lexicon.
std::string ExpandAnnotationText(const ColumnPropertyRecord& record, const std::optional<std::string>& sourceHeading);

}  // namespace lf
