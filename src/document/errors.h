#pragma once
// The three shapes in which the program reports a failure, and the status-bar notice. None of them
// returns a value or fails itself.

#include <cstdint>
#include <string>

namespace lf {

class ProgramState;

// "An error occurred while " + action + ...; error 7 and 20003 add the out-of-memory advice.
void ReportError(ProgramState& state, int number, const std::string& text, const std::string& action);
// ReportError for a failed file operation: the error number that fits the system's errnoValue, with reason
// as its text (the number's own text when reason is empty).
void ReportFileError(ProgramState& state, int errnoValue, const std::string& reason, const std::string& action);
// The unexpected-error report, also put on the clipboard.
void ReportUnexpectedError(ProgramState& state, std::int32_t number, const std::string& text,
                           const std::string& place);
// A spreadsheet component status other than 0 and 23; `problem`, when the component can say in a sentence
// what went wrong (a mistyped formula), is shown in place of the status's general text.
void ReportSheetError(ProgramState& state, std::int16_t status, const std::string& problem = {});
void ShowStatus(ProgramState& state, const std::string& text);

// text ending in a full stop: one is added when it has none.
std::string WithFinalPoint(const std::string& text);
// The component's text for a status, as far as its 256-character buffer holds it.
std::string SheetStatusText(std::int16_t status);

}  // namespace lf
