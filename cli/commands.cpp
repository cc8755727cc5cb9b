/*
 * Carries out the command-line operations: each takes a file or typed options, hands them to the
 * document or engine code, writes its results to io.out and turns the outcome into an exit status.
 * Commands that work on a file go on only after OpenOutcome::Opened, because the later calls
 * address the active document. Those that go on to save open with rotateBackups true, those that
 * only read pass false. Typed patterns, rules, members and words are normalised before the engine
 * sees them.
 */
#include "commands.h"

#include <istream>
#include <ostream>

#include "columns/column_description.h"
#include "columns/column_operation.h"
#include "columns/generate_column.h"
#include "console_ui.h"
#include "document/error_codes.h"
#include "document/file_commands.h"
#include "document/errors.h"
#include "document/program_state.h"
#include "engine/sound_changes.h"
#include "util/file_util.h"
#include "util/text_util.h"
#include "engine/word_generator.h"
#include "lexicon_access.h"
#include "lexicon_json.h"
#include "platform/sheet/ss_api.h"

namespace lf {

// A path that cannot be read counts as a wrong argument (2), a refused or damaged file as a
// failure (1). Opened would also give 1, so callers test for it first.
int ExitFor(OpenOutcome outcome) { return outcome == OpenOutcome::Unreadable ? kExitUsage : kExitFailed; }

namespace {

// Text typed on the command line, as the program stores typed text: UTF-8 in NFC.
std::string TypedText(const std::string& text) { return Nfc(StoredTextToUtf8(text)); }

// "|" separates the lines of a list on the command line, as in template files.
std::string TypedLines(const std::string& text) { return ReplaceAll(TypedText(text), "|", kCrLf); }

// The command's own messages show a line break in what they quote as a line break, as the message boxes do.
void Tell(CommandStreams io, const std::string& message) { io.err << ConsoleLines(message) << '\n'; }

int NoSuchColumn(CommandStreams io, const std::string& file, int column) {
  Tell(io, "--column: column " + std::to_string(column) + " of " + file + " has no column properties");
  return kExitUsage;
}

}  // namespace

int DumpCommand(ProgramState& state, CommandStreams io, const std::string& file) {
  const std::string kind = FileExtension(file);
  // The version is read first, so that the sheet it reads past is gone before the lexicon's own is read.
  std::optional<int> version;
  // An empty version is no error here: OpenLexicon alone decides whether the command fails, and
  // the "version" field is then left out.
  if (IsLexExtension(kind)) version = LexFormatVersion(file);
  const OpenOutcome outcome = OpenLexicon(state, file, false);
  if (outcome != OpenOutcome::Opened) return ExitFor(outcome);

  // Written as it goes: a full sheet's cells would take many times the lexicon's own memory as one tree.
  JsonStreamWriter json(io.out);
  json.BeginObject();
  json.Field("kind", kind);
  if (version) json.Field("version", *version);
  json.Field("document", DocumentJson(state.Document(ActiveDocumentNumber(state)).record));
  json.Key("columns");
  json.BeginArray();
  for (const ColumnPropertyRecord& record : state.columns) json.Value(ColumnJson(record));
  json.EndArray();
  json.Key("sheet");
  WriteSheetJson(json, ActiveSheetHandle(state));
  json.EndObject();
  // The writer holds text back in its buffer, while the line break below goes straight to the
  // stream. Without this flush it would land ahead of the buffered text.
  json.Flush();
  io.out << '\n';
  return kExitDone;
}

int RunCommand(ProgramState& state, CommandStreams io, const std::string& file, int column,
               const std::string& output) {
  const OpenOutcome outcome = OpenLexicon(state, file, true);
  if (outcome != OpenOutcome::Opened) return ExitFor(outcome);
  const int recordIndex = FindColumnRecord(state, ActiveDocumentNumber(state), column);
  // Record indexes count from 1, which leaves 0 to mean that no record belongs to the column; the
  // vector access below therefore subtracts 1.
  if (recordIndex == 0) return NoSuchColumn(io, file, column);

  ActiveSheetHandle(state).SetCurrentCell(1, column);
  const ColumnPropertyRecord& record = state.columns[static_cast<std::size_t>(recordIndex - 1)];
  const ColumnOperationResult result = RunColumnOperation(state, ColumnDialogResult::Operation(record.ACTIVETAB), recordIndex);
  // A cancelled or failed operation may have written part of the column: the file keeps what it held.
  if (result != ColumnOperationResult::Done) return kExitFailed;
  return SaveRunResult(state, io, output);
}

int SaveRunResult(ProgramState& state, CommandStreams io, const std::string& output) {
  if (!output.empty()) return SaveFile(state, output) ? kExitDone : kExitFailed;
  if (SaveActiveLexicon(state)) return kExitDone;
  // Asked only after the save has failed, so a lexicon with a file of its own gets no hint about
  // -o.
  if (!ActiveLexiconHasFile(state))
    Tell(io, "run: a template opens as an untitled lexicon, which Save asks to name; give the file with -o");
  return kExitFailed;
}

// Fills a column record and member texts from the options, so the generator runs without an open
// lexicon. Variable i goes to GENSYM[i] and memberTexts[i]; the shared index ties a letter to its
// members.
int GenerateCommand(ProgramState& state, CommandStreams io, const GenerateOptions& options) {
  // Must precede the loop, which uses the option's position directly as the index into both
  // tables.
  if (options.variables.size() > static_cast<std::size_t>(kVariableCount)) {
    Tell(io, "--var: at most " + std::to_string(kVariableCount) + " variables, " +
                 std::to_string(options.variables.size()) + " given");
    return kExitUsage;
  }
  ColumnPropertyRecord record;
  MemberTexts memberTexts;
  for (std::size_t i = 0; i < options.variables.size(); ++i) {
    const std::string& variable = options.variables[i];
    // The size test comes first so that both characters exist. "C:" passes with no members, while
    // "c:p" and "CV:p" are refused.
    if (variable.size() < 2 || variable[0] < 'A' || variable[0] > 'Z' || variable[1] != ':') {
      Tell(io, "--var: \"" + variable + "\" is not a capital letter, a colon and the members (C:p|t|k)");
      return kExitUsage;
    }
    // The letter is stored as its distance from "A", in decimal: "C:p|t|k" given first puts "2" in
    // GENSYM[0] and the lines p, t and k in memberTexts[0].
    record.GENSYM[i][kGensymLetter - 1] = std::to_string(variable[0] - 'A');
    memberTexts[i] = TrimText(TypedLines(variable.substr(2)));
  }
  LetterTable letterTable;
  if (!BuildLetterTable(record, letterTable)) {
    ReportError(state, kErrInvalidArgument, ErrorText(kErrInvalidArgument), kColumnOperationAction);
    return kExitFailed;
  }

  // Sized in advance, because the vector's length is what tells GenerateWords how many words are
  // wanted.
  std::vector<std::string> words(static_cast<std::size_t>(options.count));
  std::string errorText;
  std::optional<int> duplicateLimit;
  if (options.excludeDuplicates) duplicateLimit = ReadDuplicateLimit(state);
  // Trimmed as the column dialog stores them: a trailing "|" adds no empty pattern.
  const std::string patterns = TrimText(TypedLines(options.patterns));
  GenerateWords(state.random, words, patterns, letterTable, memberTexts, duplicateLimit, errorText);
  // The generator reports failure through this text alone. Testing it before printing keeps a
  // partial list off standard output.
  if (!errorText.empty()) {
    ReportGenerateCanceled(state, errorText);
    return kExitFailed;
  }
  for (const std::string& word : words) io.out << word << '\n';
  return kExitDone;
}

int TransformCommand(ProgramState& state, CommandStreams io, const TransformOptions& options) {
  // Counted in code points, not bytes, so a mark outside ASCII is one element and fails on the
  // range test instead of upsetting the count.
  const std::u32string marks = ToCodePoints(TypedText(options.symbols));
  bool marksValid = marks.size() == 4;
  // The range takes in digits and much of ASCII punctuation but neither the blank nor letters,
  // which start right after "@".
  for (char32_t mark : marks) marksValid = marksValid && mark >= U'!' && mark <= U'@';
  if (!marksValid) {
    Tell(io, "--symbols: \"" + options.symbols +
                 "\" is not four marks from \"!\" to \"@\" (word boundary, null, operator, phase marker)");
    return kExitUsage;
  }
  // The typed order is not the field order: "#0>/" gives boundary "#", nullSymbol "0", op ">" and
  // phaseMarker "/".
  const TransformSymbols symbols{.nullSymbol = marks[1], .boundary = marks[0], .op = marks[2], .phaseMarker = marks[3]};
  const std::string ruleText = TypedLines(options.rules);
  // The untrimmed text is still needed here: trimming removes the empty lines at the front that
  // EmptyLinesBeforeRules looks for, such as the two in "||a>b".
  const SoundChangeRules rules(SplitList(TrimText(ruleText), kCrLf), symbols, EmptyLinesBeforeRules(ruleText));
  if (!rules.Error().empty()) {
    Tell(io, "--rules: " + rules.Error());
    return kExitUsage;
  }
  const SoundChangeRules::Trace trace = [&](int line, const std::string& word) {
    io.out << line << '\t' << word << '\n';
  };

  // False makes both callers stop at the first word without a result; lines already printed stay,
  // and later words are not tried.
  auto transformOne = [&](const std::string& word) {
    const std::optional<std::string> result = rules.Apply(TypedText(word), state.random, options.trace ? &trace : nullptr);
    if (!result) {
      ReportError(state, kErrSubscript, ErrorText(kErrSubscript), kColumnOperationAction);
      Tell(io, "transform: the rules left no word boundary in \"" + word + "\"");
      return false;
    }
    io.out << *result << '\n';
    return true;
  };

  // Words given as arguments take precedence: standard input is then not read at all.
  if (!options.words.empty()) {
    for (const std::string& word : options.words)
      if (!transformOne(word)) return kExitFailed;
    return kExitDone;
  }
  std::string line;
  while (std::getline(io.in, line)) {
    // getline removes only the LF, so input with CR LF line ends would otherwise carry a CR into
    // the word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      io.out << '\n';  // an empty row stays empty, as in a transformed column
      continue;
    }
    if (!transformOne(line)) return kExitFailed;
  }
  return kExitDone;
}

int DescribeCommand(ProgramState& state, CommandStreams io, const std::string& file, int column) {
  const OpenOutcome outcome = OpenLexicon(state, file, false);
  if (outcome != OpenOutcome::Opened) return ExitFor(outcome);
  const int recordIndex = FindColumnRecord(state, ActiveDocumentNumber(state), column);
  if (recordIndex == 0) return NoSuchColumn(io, file, column);
  io.out << ConsoleLines(ExpandAnnotation(state, recordIndex)) << '\n';
  return kExitDone;
}

// The stream parameter is unnamed because this command prints nothing itself. Opening with true
// rotates a LEX input's backups even though the result goes to output.
int ConvertCommand(ProgramState& state, CommandStreams /*io*/, const std::string& input, const std::string& output) {
  const OpenOutcome outcome = OpenLexicon(state, input, true);
  if (outcome != OpenOutcome::Opened) return ExitFor(outcome);
  return SaveFile(state, output) ? kExitDone : kExitFailed;
}

}  // namespace lf
