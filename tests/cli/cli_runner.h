#pragma once
// Runs the built lexiforge-cli in a temporary folder of its own, with its own settings and data folders,
// and hands back what it printed and its exit status.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace lf::cli_test {

struct CliResult {
  int status = -1;
  std::string out;
  std::string err;
};

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("lexiforge-cli-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
            std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "home");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path Path(const std::string& name) const { return dir_ / name; }

  // A fixture of tests/fixtures/cli copied into the folder.
  std::string Fixture(const std::string& name) {
    std::filesystem::copy_file(std::filesystem::path(LEXIFORGE_FIXTURES) / "cli" / name, Path(name),
                               std::filesystem::copy_options::overwrite_existing);
    return Path(name).string();
  }

  // shellFirst: shell commands run before the program in its shell, such as a limit ("ulimit -f 8").
  CliResult Run(const std::vector<std::string>& args, const std::string& input = "", const std::string& shellFirst = "") {
    WriteBytes(Path("stdin.txt"), input);
    const std::string home = (dir_ / "home").string();
    std::string command = "cd " + ShellQuoted(dir_.string()) + (shellFirst.empty() ? "" : " && " + shellFirst) +
                          " && HOME=" + ShellQuoted(home) +
                          " XDG_CONFIG_HOME=" + ShellQuoted(home + "/config") +
                          " XDG_DATA_HOME=" + ShellQuoted(home + "/data") + " " + ShellQuoted(LEXIFORGE_CLI);
    for (const auto& arg : args) command += " " + ShellQuoted(arg);
    command += " <stdin.txt >stdout.txt 2>stderr.txt";
    const int raw = std::system(command.c_str());
    CliResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadBytes(Path("stdout.txt"));
    result.err = ReadBytes(Path("stderr.txt"));
    return result;
  }

  // The small language of the fixtures as a LEX file, made by the program itself.
  std::string TinyLex() {
    const std::string lex = Path("tiny.lex").string();
    const CliResult made = Run({"convert", Fixture("tiny.lmt"), lex});
    EXPECT_EQ(made.status, 0) << made.err;
    return lex;
  }

 private:
  std::filesystem::path dir_;
};

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

}  // namespace lf::cli_test
