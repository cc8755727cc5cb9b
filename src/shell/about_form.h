#pragma once
// frmAboutBox: the program's title and version, the machine's free memory and a slogan drawn at random.
// Each showing loads it anew, so each draws a new slogan. At startup it is the splash, without its OK button.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ui/ui.h"

namespace lf {

class ProgramState;

// "Version 1.2" from "1.2" and from "version 1.2".
std::string AboutVersionText(const std::string& versionLabel);
// Free bytes in kilobytes with thousands separators: "5,120 KB Free".
std::string FreeMemoryText(std::uint64_t freeBytes);
// The slogans, 1 to 14.
const std::string& Slogan(int k);

// Available and total physical memory in bytes, from the system; nullopt when it does not say.
struct MemoryFigures {
  std::uint64_t available = 0;
  std::uint64_t total = 0;
};
std::optional<MemoryFigures> ReadMemoryFigures();

class AboutBoxForm : public Form {
 public:
  std::string FormName() const override { return "frmAboutBox"; }

  // Fills every label; memory as the system gives it.
  void Form_Load(ProgramState& state);
  void Form_Load(ProgramState& state, const std::optional<MemoryFigures>& memory);

  bool splash = false;  // shown at startup: no OK button, gone after about five seconds
  std::string caption;
  std::string title;       // Label1(0)
  std::string version;     // Label1(5)
  std::string rights = "Copyright \xC2\xA9 the Lexiforge authors. Free software.";  // Label1(1)
  std::string mode = "386 Enhanced Mode";  // Label1(2)
  std::string memory;      // Label1(6)
  std::string resources;   // Label1(7)
  std::string slogan;      // Label1(9)
};

}  // namespace lf
