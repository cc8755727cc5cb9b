// The New Language Wizard over long scripts: loading, walking every question with Next as the command
// line does, and writing the output. Each question takes four lines (Q, A, and two W lines with answer
// references), so the time grows with the script's length alone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "document/program_state.h"
#include "platform/ui/scripted_ui.h"
#include "util/file_util.h"
#include "wizards/wizard_form.h"

namespace lf {
namespace {

std::string LongScript(int lines) {
  std::string script = "T:Long\r\nI:Many questions\r\n";
  for (int q = 1; 4 * q <= lines; ++q)
    script += "Q:Word " + std::to_string(q) + " for $A and $B?\r\nA:TEXT\r\nW:k" + std::to_string(q) +
              "=$A $B $C\r\nW1:also $A\r\n";
  return script;
}

void BM_WalkLongScript(benchmark::State& bench) {
  const int lines = static_cast<int>(bench.range(0));
  const std::string path = "/tmp/lexiforge-bench-wizard-" + std::to_string(lines) + ".wzd";
  if (!WriteFileAtomically(path, LongScript(lines))) {
    bench.SkipWithError("the script could not be written");
    return;
  }
  ScriptedUi ui{[](const std::string&) {}};
  HeadlessWindows windows;
  ProgramState state{ui, windows, ProgramFolders{"/tmp", "/tmp", "/tmp", "/tmp"}};
  std::size_t written = 0;
  for (auto _ : bench) {
    WizardForm form(state, path, "");
    if (!form.Load()) {
      bench.SkipWithError("the script was refused");
      break;
    }
    while (form.cmdNextEnabled) {
      form.txtOneAnswer.Text = "answer";
      form.cmdNext_Click();
    }
    form.cmdFinish_Click();
    written = form.OutputText.size();
    benchmark::DoNotOptimize(written);
  }
  bench.counters["output_bytes"] = static_cast<double>(written);
  std::remove(path.c_str());
}
BENCHMARK(BM_WalkLongScript)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lf
