/*
 * Locates the manual pages, the read-me and the wizard file in the data folder and reports which
 * are present. One test uses the folders found from the running executable, the other builds a
 * temporary data folder and fills it step by step until the report is complete.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "document/data_files.h"
#include "support/temp_folder.h"

namespace lf {
namespace {

// The pages the Help menu opens are the ones the source tree ships (a build tree finds its data there).
TEST(DataFiles, TheHelpMenusPagesAndTheReadMeAreShipped) {
  // The link /proc/self/exe gives the path of the running test program, from which the folders are
  // worked out; this needs Linux.
  ProgramFolders folders =
      ProgramFolders::FromEnvironment(std::filesystem::read_symlink("/proc/self/exe").string());
  for (const std::string& file : {ManualPage(folders, kManualContentsPage),
                                  ManualPage(folders, kManualHelpOnHelpPage), ReadMeFile(folders)}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
  }
}

// The report holds one line for the folder and one for each file, with name, path and finding
// separated by tabs. It is complete only once nothing is missing.
TEST(DataFiles, TheReportNamesEachFileAndWhetherItWasFound) {
  TempFolder data("lexiforge-data");
  ProgramFolders folders;
  folders.data = data.path().string();
  data.Write("manual/index.html", "<html></html>");
  data.Write("README.TXT", "read me");

  DataFolderReport report = ReportDataFolder(folders);
  EXPECT_FALSE(report.complete);
  const std::string d = folders.data;
  EXPECT_EQ(report.text, "data\t" + d + "\tfound\n" +
                             "manual\t" + d + "/manual/index.html\tfound\n" +
                             "help-on-help\t" + d + "/manual/finding-your-way.html\tmissing\n" +
                             "read-me\t" + d + "/README.TXT\tfound\n" +
                             "wizard\t" + d + "/NEWLANG.WZD\tmissing\n");

  data.Write("manual/finding-your-way.html", "<html></html>");
  // An empty file is enough, since presence is tested and not content.
  data.Write("NEWLANG.WZD", "");
  EXPECT_TRUE(ReportDataFolder(folders).complete);

  // A folder where a file should be is not that file.
  std::filesystem::remove(data / "README.TXT");
  std::filesystem::create_directory(data / "README.TXT");
  EXPECT_FALSE(ReportDataFolder(folders).complete);

  // With the folder itself absent, only the first line is compared.
  folders.data = data / "absent";
  report = ReportDataFolder(folders);
  EXPECT_FALSE(report.complete);
  EXPECT_EQ(report.text.substr(0, report.text.find('\n')), "data\t" + folders.data + "\tmissing");
}

}  // namespace
}  // namespace lf
