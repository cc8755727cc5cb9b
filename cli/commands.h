#pragma once
// The commands of lexiforge-cli. Each returns the program's exit status.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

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
};

int DumpCommand(ProgramState& state, CommandStreams io, const std::string& file);
int RunCommand(ProgramState& state, CommandStreams io, const std::string& file, int column,
               const std::string& output);
int GenerateCommand(ProgramState& state, CommandStreams io, const GenerateOptions& options);
int TransformCommand(ProgramState& state, CommandStreams io, const TransformOptions& options);
int DescribeCommand(ProgramState& state, CommandStreams io, const std::string& file, int column);
int ConvertCommand(ProgramState& state, CommandStreams io, const std::string& input, const std::string& output);

}  // namespace lf
