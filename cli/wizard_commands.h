#pragma once
// The commands of lexiforge-cli that run the wizards without a window: the web export and a wizard script.

#include <string>
#include <vector>

#include "commands.h"

namespace CLI {
class App;
}

namespace lf {

struct WebExportOptions {
  std::string file;
  std::string path;      // replaces the folder when not empty
  std::string settings;  // a JSON object shaped like the dump's WebSettings, in place of the stored ones
};

struct WizardOptions {
  std::string script;
  std::vector<std::string> answers;  // "L=VALUE"
  std::string output;                // standard output when empty
};

int ExportWebCommand(ProgramState& state, CommandStreams io, const WebExportOptions& options);
int WizardCommand(ProgramState& state, CommandStreams io, const WizardOptions& options);

// Adds both commands to app; the options are filled when they are parsed.
void AddWizardCommands(CLI::App& app, WebExportOptions& web, WizardOptions& wizard);
// Runs the command that was chosen, its paths made full; -1 when neither was.
int RunWizardCommands(CLI::App& app, ProgramState& state, CommandStreams io, const WebExportOptions& web,
                      const WizardOptions& wizard);

}  // namespace lf
