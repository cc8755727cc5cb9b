#pragma once
// How the program starts and how a new lexicon comes into being: the startup steps and the new-language
// offer, as logic. What shows windows is reached through ProgramState::windows.

#include <string>

namespace lf {

class ProgramState;

// The settings that count how often in a row the offer was declined.
inline constexpr const char* kUsageSection = "Usage";
inline constexpr const char* kWizardDeclinedKey = "NewLangWizard.No";

// The startup steps. commandLine is the program's arguments joined with single blanks: when not empty it is
// the path of the one file to open (relative to the current folder, or absolute), and no empty lexicon is
// made. The offer or the open comes when the splash has gone, which may be after this returns.
void RunStartup(ProgramState& state, const std::string& versionLabel, const std::string& commandLine);

// The new-language offer: asks whether to run the wizard (when its script exists and offerWizard), counts the
// answer in the settings file (when countAnswer), and otherwise creates an empty lexicon.
void NewLanguagePrompt(ProgramState& state, bool offerWizard, bool countAnswer);

}  // namespace lf
