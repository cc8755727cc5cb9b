#pragma once
// A lexicon as JSON: its document record, its column property records and its sheet, every field under
// the name the program gives it. Reserved fields are left out.

#include <nlohmann/json.hpp>

#include "document/records.h"
#include "platform/sheet/sheet.h"

namespace lf {

using Json = nlohmann::ordered_json;

Json DocumentJson(const DocumentRecord& document);
Json ColumnJson(const ColumnPropertyRecord& record);
// "labels": column number as text to label; "cells": the cells in row then column order.
Json SheetJson(const Sheet& sheet);

}  // namespace lf
