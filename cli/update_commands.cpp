// The commands that follow a lexicon's chain of derived columns: run --all and describe --order.

#include <ostream>

#include "columns/column_update.h"
#include "commands.h"
#include "document/program_state.h"

namespace lf {

int RunAllCommand(ProgramState& state, CommandStreams io, const std::string& file, const std::string& output) {
  const OpenOutcome outcome = OpenLexicon(state, file, true);
  if (outcome != OpenOutcome::Opened) return ExitFor(outcome);
  // A refused or stopped run saves nothing: the file keeps what it held.
  if (!UpdateAllColumns(state).completed) return kExitFailed;
  return SaveRunResult(state, io, output);
}

int DescribeOrderCommand(ProgramState& state, CommandStreams io, const std::string& file) {
  const OpenOutcome outcome = OpenLexicon(state, file, false);
  if (outcome != OpenOutcome::Opened) return ExitFor(outcome);
  const UpdateOrder order = DerivedColumnOrder(state, ActiveDocumentNumber(state));
  if (!order.cycle.empty()) {
    io.err << kUpdateAllTitle << ": " << CycleMessage(order.cycle) << '\n';
    return kExitFailed;
  }
  for (const DerivedColumn& column : order.columns) io.out << column.heading << '\t' << column.column << '\n';
  return kExitDone;
}

}  // namespace lf
