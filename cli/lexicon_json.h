#pragma once
// A lexicon as JSON: its document record, its column property records and its sheet, every field under
// the name the program gives it. Reserved fields are left out.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "document/records.h"
#include "platform/sheet/sheet.h"

namespace lf {

using Json = nlohmann::ordered_json;

// JSON written as it goes, laid out exactly as Json::dump with an indent of two blanks (invalid UTF-8
// replaced), so that a value too large to hold as one tree (a full sheet's cells) never is. Scalars and
// small values are still written by the library, so escapes and numbers look the same either way.
class JsonStreamWriter {
 public:
  explicit JsonStreamWriter(std::ostream& out);
  ~JsonStreamWriter();
  JsonStreamWriter(const JsonStreamWriter&) = delete;
  JsonStreamWriter& operator=(const JsonStreamWriter&) = delete;

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // Inside an object: the key of the value written next.
  void Key(std::string_view key);
  void Value(const Json& value);
  void Field(std::string_view key, const Json& value) {
    Key(key);
    Value(value);
  }
  // Hands what is buffered to the stream.
  void Flush();

 private:
  struct Level {
    bool empty;
  };
  void BeforeValue();
  void Begin(char open);
  void End(char close);
  void NewLine(std::size_t depth);

  std::ostream& out_;
  std::string buffer_;
  std::vector<Level> levels_;
  bool afterKey_ = false;
};

Json DocumentJson(const DocumentRecord& document);
Json ColumnJson(const ColumnPropertyRecord& record);
// "labels": column number as text to label; "cells": the cells in row then column order.
void WriteSheetJson(JsonStreamWriter& json, const Sheet& sheet);

}  // namespace lf
