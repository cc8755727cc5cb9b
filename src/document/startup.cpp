#include "document/startup.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <new>

#include "document/data_files.h"
#include "document/error_codes.h"
#include "document/errors.h"
#include "document/file_commands.h"
#include "document/program_state.h"
#include "util/file_util.h"
#include "util/text_util.h"
#include "platform/ui/ui.h"
#include "document/recent_files.h"
#include "util/settings.h"

namespace lf {

namespace {

// The stored count as a whole number; a text that is no number counts as 0.
long long DeclinedCount(const ProgramState& state) {
  double value = LeadingNumber(GetIni(state.folders.config, state.SettingsFile, kUsageSection, kWizardDeclinedKey, "0"));
  value = std::trunc(value);
  // Clamped before the cast, since converting a double that long long cannot hold is undefined.
  if (value > 1e15) return 1000000000000000LL;
  if (value < -1e15) return -1000000000000000LL;
  return static_cast<long long>(value);
}

}  // namespace

void RunStartup(ProgramState& state, const std::string& versionLabel, const std::string& commandLine) {
  state.VersionLabel = versionLabel;
  state.SheetEventsEnabled = true;
  RestoreRecentFiles(state);
  // The folder that holds the settings file stands where the system folder did.
  state.WindowsDirectory = state.folders.config;
  state.windows.ShowMainWindow();
  // Taken now: the folder the program was started in is the one a relative name means.
  const std::string path = AbsolutePath(commandLine);
  // The offer, or the file, once the splash has gone.
  state.windows.ShowSplash([&state, path] {
    if (path.empty()) {
      NewLanguagePrompt(state, DeclinedCount(state) < 3, true);
    } else {
      // A name given from the lexicon's folder is that file, not a bare name to ask the folder for.
      OpenFile(state, path);
    }
  });
}

void NewLanguagePrompt(ProgramState& state, bool offerWizard, bool countAnswer) {
  try {
    state.WizardScriptPath = WizardScriptFile(state.folders);
    if (FileExists(state.WizardScriptPath) && offerWizard) {
      MsgAnswer answer = state.ui.MessageBox("Do you want to create a language using the New Language Wizard?",
                                             "New Language", MsgIcon::Question, MsgButtons::YesNo);
      bool yes = answer == MsgAnswer::Yes;
      if (countAnswer) {
        std::string count = yes ? "0" : std::to_string(DeclinedCount(state) + 1);
        WriteIni(state.folders.config, state.SettingsFile, kUsageSection, kWizardDeclinedKey, count);
      }
      if (yes) {
        state.WizardTemplatePath = state.folders.userData + "/NEWLANG.LMT";
        std::error_code ignored;
        std::filesystem::create_directories(state.folders.userData, ignored);
        // A cancelled wizard writes nothing; a template left by an earlier run is not opened in its place.
        if (state.windows.RunWizard() && OpenFile(state, state.WizardTemplatePath))
          state.windows.OfferToFill(ActiveDocumentNumber(state));
        return;
      }
    }
    if (CreateDocument(state)) state.windows.ShowLexiconWindow(state.DocumentCount());
  } catch (const std::bad_alloc&) {
    ReportUnexpectedError(state, kErrOutOfMemory, ErrorText(kErrOutOfMemory), "C_New");
  } catch (const std::exception& failure) {
    ReportUnexpectedError(state, kErrInvalidArgument, failure.what(), "C_New");
  }
}

}  // namespace lf
