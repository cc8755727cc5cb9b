/*
 * Checks the wording of the program's error messages and the tables behind their numbers.
 * ReportError and ReportUnexpectedError build a text and show it through ui, the latter also
 * copying its report to the Clipboard, while ReportSheetError stays silent for success and
 * cancellation. The fixture inherits TestState, so ui and state start afresh with each test, and
 * expected messages are registered before the call that shows them.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/error_codes.h"
#include "document/errors.h"
#include "platform/sheet/ss_api.h"
#include "support/test_state.h"

namespace lf {
namespace {

class ErrorReportTest : public ::testing::Test, protected TestState {};

TEST_F(ErrorReportTest, ReportErrorTexts) {
  // Expected after errors 7 and 20003, the two memory errors in the table, and after no other
  // case.
  const std::string advice =
      "\r\n\r\nTo free up more memory, try closing other applications you are currently using or close some open "
      "windows in this application.";
  // The first two cases differ in their closing points: "File not found" gets one added, while
  // "Permission denied." and the action ending in ".lex." keep theirs and gain no second.
  struct Case {
    const char* name;
    int number;
    std::string text, action, expected;
  } cases[] = {
      {"points added", 53, "File not found", "trying to open /home/ana/elvish.lex",
       "An error occurred while trying to open /home/ana/elvish.lex.  This action could not be completed.\r\r"
       "ERROR 53: File not found."},
      {"points kept", 70, "Permission denied.", "trying to save /a.lex.",
       "An error occurred while trying to save /a.lex.  This action could not be completed.\r\r"
       "ERROR 70: Permission denied."},
      {"out of memory", 7, "Out of memory", "creating a new worksheet",
       "An error occurred while creating a new worksheet.  This action could not be completed.\r\r"
       "ERROR 7: Out of memory." + advice},
      {"out of global memory", 20003, "Out of global memory", "creating the web page",
       "An error occurred while creating the web page.  This action could not be completed.\r\r"
       "ERROR 20003: Out of global memory." + advice},
      {"empty texts", 5, "", "",
       "An error occurred while .  This action could not be completed.\r\rERROR 5: ."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.ExpectMessage(c.expected, "Lexiforge", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok);
    ReportError(state, c.number, c.text, c.action);
  }
}

TEST_F(ErrorReportTest, UnexpectedErrorGoesToTheClipboardWithoutTheRequest) {
  // A label set here makes the report below predictable; it is quoted in brackets after the word
  // version.
  state.VersionLabel = "1.10 (Quill) - Standard Edition";
  const std::string report =
      "An unexpected error, Error 9 Subscript out of range, interrupted C_New (version 1.10 (Quill) - Standard "
      "Edition).";
  // Two texts come from one report: the message adds the request to write, but the Clipboard gets
  // the bare report, ready to be pasted into a mail.
  const std::string shown = report + "  Please send an e-mail message to " + state.SupportAddress +
                            " reporting this problem.  (The error has been saved to the Clipboard, so that you "
                            "can simply Paste the message into your e-mail window.)";
  ui.ExpectMessage(shown, "Unexpected Error", MsgIcon::Stop, MsgButtons::Ok, MsgAnswer::Ok);
  ReportUnexpectedError(state, 9, "Subscript out of range", "C_New");
  EXPECT_EQ(ui.ClipboardContent(), report);

  // A clipboard held by another program keeps its text, and the message still comes.
  ui.SetClipboardContent("theirs");
  ui.SetClipboardHeld(true);
  ui.ExpectMessageText(::testing::HasSubstr("interrupted RecentFileList_Open"));
  ReportUnexpectedError(state, 70, "Permission denied", "RecentFileList_Open");
  ui.SetClipboardHeld(false);
  EXPECT_EQ(ui.ClipboardContent(), "theirs");
  // ui notes the attempted write although the content stayed, so the attempt can be checked apart
  // from its result.
  EXPECT_EQ(ui.clipboardWrites.back(),
            "An unexpected error, Error 70 Permission denied, interrupted RecentFileList_Open (version 1.10 (Quill) - "
            "Standard Edition).");
}

TEST_F(ErrorReportTest, SheetErrorsShowTheComponentsText) {
  ReportSheetError(state, kSSOk);
  ReportSheetError(state, kSSCancelled);
  // Neither call may have shown anything; a cancelled sheet operation is not reported as an error.
  EXPECT_TRUE(ui.messages.empty());
  ui.ExpectMessage("Spreadsheet Error -- The file cannot be opened", "Lexiforge", MsgIcon::Information,
                   MsgButtons::Ok, MsgAnswer::Ok);
  ReportSheetError(state, 60);
  EXPECT_EQ(SSErrorNumberToText(60), "The file cannot be opened");
}

TEST_F(ErrorReportTest, ShowStatusSetsTheStatusLine) {
  ShowStatus(state, "Saved file /home/ana/elvish.lex");
  EXPECT_EQ(ui.statusText, "Saved file /home/ana/elvish.lex");
}

TEST(ErrorCodes, OneNumberedList) {
  // 12345 is a number without a text of its own and gets the general one.
  struct Case {
    int number;
    const char* text;
  } cases[] = {
      {7, "Out of memory"},   {53, "File not found"},  {70, "Permission denied"},
      {76, "Path not found"}, {61, "Disk full"},       {75, "Path/File access error"},
      {12345, "Application-defined or object-defined error"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorText(c.number), c.text) << c.number;
  // Two values share number 75: a move across file systems (EXDEV) and errno 0.
  struct ErrnoCase {
    int errnoValue, number;
  } errnoCases[] = {
      // The numbers users read in "ERROR 53: ..." and the like.
      {ENOENT, 53}, {EACCES, 70}, {ENOSPC, 61}, {ENOTDIR, 76}, {ENOMEM, 7}, {EXDEV, 75},
      {0, 75},  // a failure the system gave no number for
  };
  for (const auto& c : errnoCases) EXPECT_EQ(ErrorFromErrno(c.errnoValue), c.number) << c.errnoValue;
}

}  // namespace
}  // namespace lf
