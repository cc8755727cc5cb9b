#pragma once
// The commands of lexiforge-cli. Each returns the program's exit status.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "lexicon_access.h"

namespace lf {

class ProgramState;

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;    // the operation was cancelled or failed
inline constexpr int kExitUsage = 2;     // wrong arguments, or a file that cannot be read

inline constexpr int kDefaultGenerateCount = 10;
inline constexpr const char* kDefaultTransformSymbols = "#0>/";

struct CommandStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

struct GenerateOptions {
  std::string patterns;
  std::vector<std::string> variables;  // "L:MEMBERS"
  int count = kDefaultGenerateCount;
  bool excludeDuplicates = false;
};

struct TransformOptions {
  std::string rules;
  std::string symbols = kDefaultTransformSymbols;
  std::vector<std::string> words;
  bool trace = false;  // each rule that changed a word: its line and the word after it
};

// The exit status for a file that did not open.
int ExitFor(OpenOutcome outcome);

int DumpCommand(ProgramState& state, CommandStreams io, const std::string& file);
int RunCommand(ProgramState& state, CommandStreams io, const std::string& file, int column,
               const std::string& output);
// Saves the lexicon a run changed: to output by its extension, else to its own file.
int SaveRunResult(ProgramState& state, CommandStreams io, const std::string& output);
// run --all: every Transform and Formulate column, each after the columns it is derived from.
int RunAllCommand(ProgramState& state, CommandStreams io, const std::string& file, const std::string& output);
// describe --order: the order run --all takes, one column a line: its heading, a tab, its number.
int DescribeOrderCommand(ProgramState& state, CommandStreams io, const std::string& file);
int GenerateCommand(ProgramState& state, CommandStreams io, const GenerateOptions& options);
int TransformCommand(ProgramState& state, CommandStreams io, const TransformOptions& options);
int DescribeCommand(ProgramState& state, CommandStreams io, const std::string& file, int column);
int ConvertCommand(ProgramState& state, CommandStreams io, const std::string& input, const std::string& output);

}  // namespace lf
