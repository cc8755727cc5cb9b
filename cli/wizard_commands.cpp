/*
 * Two command-line routes into the wizards, each running a form or export that otherwise has a
 * window. The export opens a lexicon, may swap its web settings for ones given as JSON, fills in
 * defaults and writes the pages. The script run loads a wizard form, sorts the given answers by
 * question, then drives the form's own fields and buttons until no next question is offered, and
 * finishes it. AddWizardCommands binds the option structs to the parser, so RunWizardCommands must
 * come after parsing. Messages about bad options go to io.err, results to io.out.
 */
#include "wizard_commands.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <ostream>

#include "console_ui.h"
#include "document/program_state.h"
#include "lexicon_access.h"
#include "util/text_util.h"
#include "wizards/web_pages.h"
#include "wizards/web_wizard_form.h"
#include "wizards/wizard_form.h"

namespace lf {

namespace {

// The dump's WebSettings shape read into the block; false with the reason when it does not fit.
bool ReadSettingsJson(const std::string& text, WebSettingsBlock& settings, std::string& reason) {
  // Parsing throws on malformed text, and value() and get() throw on a wrong type, such as a page
  // that is not an object. The one catch below turns all of these into a reason. By then settings
  // may be partly filled, so a caller must drop it on false.
  try {
    const nlohmann::json json = nlohmann::json::parse(text);
    if (!json.is_object()) {
      reason = "not a JSON object";
      return false;
    }
    settings.Path = json.value("Path", std::string());
    settings.MaxRows = json.value("MaxRows", int16{0});
    if (settings.MaxRows < 0 || settings.MaxRows > 8) {
      reason = "MaxRows must be 0 to 8 (Unlimited, 25, ... 200)";
      return false;
    }
    const nlohmann::json pages = json.value("Pages", nlohmann::json::array());
    // The block's arrays have a fixed size, so the list's length is checked before the loop
    // indexes them. A shorter list leaves the remaining pages as the caller passed them in.
    if (!pages.is_array() || pages.size() > settings.Pages.size()) {
      reason = "Pages must be a list of at most 6 objects";
      return false;
    }
    for (std::size_t r = 0; r < pages.size(); ++r) {
      WebPage& page = settings.Pages[r];
      page.New = pages[r].value("New", int16{0});
      page.Filename = Nfc(pages[r].value("Filename", std::string()));
      page.Title = Nfc(pages[r].value("Title", std::string()));
      const nlohmann::json contents = pages[r].value("Contents", nlohmann::json::array());
      if (!contents.is_array() || contents.size() > page.Contents.size()) {
        reason = "Contents must be a list of at most 6 column numbers";
        return false;
      }
      for (std::size_t j = 0; j < contents.size(); ++j) page.Contents[j] = contents[j].get<int16>();
    }
    settings.Path = Nfc(settings.Path);
    return true;
  } catch (const nlohmann::json::exception& failure) {
    reason = failure.what();
    return false;
  }
}

}  // namespace

int ExportWebCommand(ProgramState& state, CommandStreams io, const WebExportOptions& options) {
  const OpenOutcome outcome = OpenLexicon(state, options.file, false);
  // Only an unreadable file counts as a usage error; every other failure to open gives the general
  // failure code.
  if (outcome != OpenOutcome::Opened) return outcome == OpenOutcome::Unreadable ? kExitUsage : kExitFailed;
  const int d = ActiveDocumentNumber(state);
  if (!options.settings.empty()) {
    // A separate block is filled first, so rejected JSON leaves the document's record untouched.
    WebSettingsBlock settings;
    std::string reason;
    if (!ReadSettingsJson(options.settings, settings, reason)) {
      io.err << "--settings: " << reason << '\n';
      return kExitUsage;
    }
    state.Document(d).record.WebSettings = settings;
  }
  WebExport pages = StoredWebExport(state, d);
  // --path is applied last, so it wins over the stored folder and over a Path inside --settings.
  if (!options.path.empty()) pages.path = options.path;
  DeriveWebDefaults(state.Document(d).window->caption, pages);
  if (!CheckWebFolder(state, pages.path)) return kExitFailed;
  std::vector<std::string> written;
  const bool ok = WriteWebPages(state, d, pages, written);
  // The list is printed before the result is looked at, so pages recorded before a failure are
  // still reported.
  for (const std::string& page : written) io.out << page << '\n';
  return ok ? kExitDone : kExitFailed;
}

int WizardCommand(ProgramState& state, CommandStreams io, const WizardOptions& options) {
  WizardForm form(state, options.script, options.output);
  if (!form.Load()) return kExitFailed;

  // An empty optional means no answer was given, which differs from "B=", an answer that is empty
  // text.
  std::vector<std::optional<std::string>> answers(form.Questions().size());
  for (const std::string& answer : options.answers) {
    const std::size_t equals = answer.find('=');
    // The letter must be a single character before the first "=": "C=2" gives 67 - 64 = 3. A
    // missing or misplaced "=" gives 0, which the range check refuses.
    const int k = equals == 1 ? answer[0] - 64 : 0;
    if (k < 1 || k > static_cast<int>(answers.size())) {
      io.err << "--answer: \"" << answer << "\" is not a question's letter (A to " << QuestionLetter(static_cast<int>(answers.size()))
             << "), \"=\" and the answer\n";
      return kExitUsage;
    }
    // Repeating a letter replaces its earlier answer.
    answers[static_cast<std::size_t>(k - 1)] = Nfc(StoredTextToUtf8(answer.substr(2)));
  }

  // With fixed answers each question leads to one next question, so coming back to a question already
  // passed means the walk would go round for ever.
  std::vector<bool> passed(form.Questions().size());
  for (;;) {
    const int k = form.CurrentQuestion();
    if (passed[static_cast<std::size_t>(k - 1)]) {
      io.err << "wizard: with these answers the walk goes round in a loop: question " << k << " ("
             << QuestionLetter(k) << ", \"" << ConsoleLines(form.lblQuestion)
             << "\") comes again; give another --answer to a question on the way\n";
      return kExitFailed;
    }
    passed[static_cast<std::size_t>(k - 1)] = true;
    const WizardQuestion& question = form.Questions()[static_cast<std::size_t>(k - 1)];
    // A question without a given answer keeps whatever the form already holds for it.
    if (const auto& given = answers[static_cast<std::size_t>(k - 1)]) {
      if (form.txtOneAnswer.Visible) form.txtOneAnswer.Text = *given;
      if (form.txtMulAnswer.Visible) form.txtMulAnswer.Text = ReplaceAll(*given, "|", kCrLf);
      if (form.lstAnswer.Visible) {
        const double n = LeadingNumber(*given);
        // The range is tested before the cast to int. Comparing the number's text with the trimmed
        // answer then refuses input such as "2x" or "02", which only begins with or resembles a
        // choice.
        if (n < 1 || n > static_cast<double>(question.choices.size()) || std::to_string(static_cast<int>(n)) != TrimText(*given)) {
          io.err << "--answer: " << QuestionLetter(k) << "=" << *given << ": question " << k << " takes a choice from 1 to "
                 << question.choices.size() << '\n';
          return kExitUsage;
        }
        form.lstAnswer.ListIndex = static_cast<int>(n) - 1;
      }
    }
    // This test follows the filling in, so the last question's answer is in the form before
    // Finish.
    if (!form.cmdNextEnabled) break;
    form.cmdNext_Click();
  }
  form.cmdFinish_Click();
  if (!form.Written) return kExitFailed;
  if (options.output.empty()) io.out << form.OutputText;
  return kExitDone;
}

void AddWizardCommands(CLI::App& app, WebExportOptions& web, WizardOptions& wizard) {
  auto* exportWeb = app.add_subcommand("export-web", "Write FILE's web pages with the web settings stored in it");
  exportWeb->add_option("FILE", web.file, "The lexicon to read; its backups are left as they are")->required();
  exportWeb->add_option("--path", web.path, "The folder to write the pages to, in place of the stored one");
  exportWeb->add_option("--settings", web.settings,
                        "Web settings as JSON, shaped like the dump's WebSettings, in place of the stored ones");

  auto* run = app.add_subcommand("wizard", "Run a wizard script without a window and print or write its output");
  run->add_option("SCRIPT", wizard.script, "The wizard script (.wzd)")->required();
  // take_all keeps each repeated --answer, in order, for WizardCommand to sort out.
  run->add_option("--answer", wizard.answers,
                  "L=VALUE: the answer to question L (A is question 1); a LIST takes the choice's number from 1, "
                  "a BOX \"|\" for a line break")
      ->take_all();
  run->add_option("-o,--output", wizard.output, "Write the output to OUT instead of standard output");
}

int RunWizardCommands(CLI::App& app, ProgramState& state, CommandStreams io, const WebExportOptions& web,
                      const WizardOptions& wizard) {
  if (app.got_subcommand("export-web")) return ExportWebCommand(state, io, web);
  if (app.got_subcommand("wizard")) return WizardCommand(state, io, wizard);
  return -1;
}

}  // namespace lf
