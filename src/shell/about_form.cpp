/*
 * Fills the about box's labels from the program state and the system's memory figures. The short
 * Form_Load reads the figures and passes them to the long one, which turns them into text or into
 * question marks when there are none. The helpers keep no state, so each load builds the labels
 * afresh.
 */
#include "shell/about_form.h"

#include <array>
#include <fstream>
#include <sstream>

#include "document/program_state.h"
#include "util/text_util.h"

namespace lf {

namespace {

std::string WithThousands(std::uint64_t value) {
  std::string digits = std::to_string(value);
  // Works from the right, so an inserted comma never shifts the places still to come: 1234567
  // becomes 1234,567 at i = 4, then 1,234,567 at i = 1. Stopping before 0 keeps a comma off the
  // front of 123.
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), ",");
  return digits;
}

}  // namespace

std::string AboutVersionText(const std::string& versionLabel) {
  if (ToLower(versionLabel.substr(0, 7)) != "version") return "Version " + versionLabel;
  return Capitalize(versionLabel);
}

std::string FreeMemoryText(std::uint64_t freeBytes) { return WithThousands(freeBytes / 1024) + " KB Free"; }

const std::string& Slogan(int k) {
  static const std::array<std::string, 14> slogans = {
      "With a name like Corvane it has to be good.",
      "This is not your father's Oldsmobile.",
      "Where do you want to go tomorrow?",
      "Software for the rest of us.",
      "It's Greek to us, too.",
      "No, not the flying horse.",
      "Soft ware for hard problems.",
      "A hero for your time.",
      "At Corvane, quality is one job.",
      "Complex solutions to simple problems.",
      "Not just another dead white male.",
      "This time, why not the best?",
      "Hard on crime, soft on the budget.",
      "The software is the computer.",
  };
  // The number is 1-based. Anything outside 1 to 14 makes at() throw std::out_of_range, 0
  // included, because it wraps to a huge index.
  return slogans.at(static_cast<std::size_t>(k - 1));
}

std::optional<MemoryFigures> ReadMemoryFigures() {
  std::ifstream meminfo("/proc/meminfo");
  MemoryFigures figures;
  bool haveAvailable = false, haveTotal = false;
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    std::string key;
    std::uint64_t kilobytes = 0;
    // Lines without a number as second field are passed over. If the file cannot be opened the
    // loop never runs and the result is nullopt.
    if (!(fields >> key >> kilobytes)) continue;
    if (key == "MemAvailable:") {
      figures.available = kilobytes * 1024;
      haveAvailable = true;
    } else if (key == "MemTotal:") {
      figures.total = kilobytes * 1024;
      haveTotal = true;
    }
  }
  // A zero total is refused because Form_Load divides by it.
  if (!haveAvailable || !haveTotal || figures.total == 0) return std::nullopt;
  return figures;
}

void AboutBoxForm::Form_Load(ProgramState& state) { Form_Load(state, ReadMemoryFigures()); }

void AboutBoxForm::Form_Load(ProgramState& state, const std::optional<MemoryFigures>& figures) {
  caption = "About " + state.AppTitle;
  title = state.AppTitle;
  version = AboutVersionText(state.VersionLabel);
  slogan = Slogan(RandomInt(state.random, 14));
  mode = "386 Enhanced Mode";
  if (figures) {
    memory = FreeMemoryText(figures->available);
    // Multiplying first keeps the integer division useful: 4 of 16 gives 400 / 16 = 25, while 4 /
    // 16 would already be 0.
    resources = std::to_string(figures->available * 100 / figures->total) + "% Free";
  } else {
    // A system that does not tell its memory: the figures are left out rather than made up.
    memory = "? KB Free";
    resources = "?% Free";
  }
}

}  // namespace lf
