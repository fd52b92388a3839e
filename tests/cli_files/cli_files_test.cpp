// datalogger-cli show and export, run as the user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/cli_run.h"
#include "tests/support/scratch_files.h"

namespace dl {
namespace {

using test::CliRun;
using test::readText;
using test::shellQuoted;
using test::writeText;

// DL_FIXTURES, like DL_CLI below, is a macro that has to be defined for this file when it is
// built.
const std::string kExample = std::string(DL_FIXTURES) + "/example_97_celsius.txt";

// GoogleTest builds a new fixture for each test, so no test sees the scratch files or settings of
// another.
class CliFilesTest : public ::testing::Test {
 protected:
  // Must stay declared before settings, whose initialiser calls dir.file(); members are
  // initialised in order of declaration.
  test::ScratchDir dir;
  // A settings file that does not exist: not an error, and never created.
  std::string settings = dir.file("local.ini");

  // Reads settings at the time of the call, so a test can write that file, or point the member
  // elsewhere, before it runs the tool.
  CliRun run(const std::vector<std::string>& args) { return test::runWithSettings(DL_CLI, settings, args, dir); }
};

// Standard output carries only the tab-separated rows and the outcome goes to standard error, so
// the table can be piped. An error reading appears as its code in its own column, as E02 does in
// the last row.
TEST_F(CliFilesTest, ShowPrintsTheTableTexts) {
  const CliRun r = run({"--date-order", "Y-M-D", "show", kExample});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out,
            "1\t2024-03-14\t09:00:00\t21.4\t48.2\t10.1\t14.8\t0\t612\n"
            "2\t2024-03-14\t09:00:30\t21.5\t48.0\t10.1\t14.9\t0\t615\n"
            "3\t2024-03-14\t09:01:00\t21.5\t47.9\t10.0\t14.8\t1\tE02\n");
  EXPECT_EQ(r.err, "File Open OK.\n");
  EXPECT_FALSE(test::ScratchDir::exists(settings));
}

// The same file is shown twice, first in the order of the settings and then in that of the option.
TEST_F(CliFilesTest, ShowTakesTheDateOrderFromTheSettings) {
  writeText(settings, "[General]\nDate Format = D-M-Y\n");
  writeText(dir.file("a.txt"),
            "   #96\r\nDate: x\r\nID= A\r\nSample_Rate= 00:00:01\r\nTotal_Records= 1\r\nUnit: F\r\n"
            "    1  14-03-2024 09:00:00   70.5      3  E04 \r\n");
  // Taken before the first run and compared after the second, to show that neither run rewrites
  // the settings.
  const std::string before = readText(settings);
  CliRun r = run({"show", dir.file("a.txt")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "1\t14-03-2024\t09:00:00\t70.5\t3\tE04\n");
  // The option wins over the settings for the dates shown; the file's own dates
  // (a first field above 12) still say how they were written.
  r = run({"--date-order", "M-D-Y", "show", dir.file("a.txt")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "1\t03-14-2024\t09:00:00\t70.5\t3\tE04\n");
  EXPECT_EQ(readText(settings), before);
}

// Status 1 means that the command was understood but a file could not be read or written; status 2
// means that the command line itself was wrong.
TEST_F(CliFilesTest, FailuresAndUsageErrors) {
  writeText(dir.file("refused.txt"), "   #42\r\n");
  // Announces two records and holds one, so the row can be read but the count does not agree.
  writeText(dir.file("short.txt"),
            "   #96\r\nDate: x\r\nID= A\r\nSample_Rate= 00:00:01\r\nTotal_Records= 2\r\nUnit: F\r\n"
            "    1  2024-03-14 09:00:00   70.5      3  4 \r\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* out;
    // Looked for anywhere in standard error, while out must match standard output exactly.
    const char* errHas;
  };
  // In the export case without a data file, the lone - is the value of -o and does not count as a
  // file. The last case names a folder as the output, which opens for no writing.
  const Case cases[] = {
      {{"show", dir.file("missing.txt")}, 1, "", "File Open Error!"},
      {{"show", dir.file("refused.txt")}, 1, "", "File Open Error!"},
      // The records read are shown, but the count check failed.
      {{"--date-order", "Y-M-D", "show", dir.file("short.txt")},
       1,
       "1\t2024-03-14\t09:00:00\t70.5\t3\t4\n",
       "File Open Error! \n"},
      {{"show"}, 2, "", "show needs one data file"},
      {{"show", kExample, kExample}, 2, "", "show needs one data file"},
      {{"show", kExample, "-o", "x"}, 2, "", "-o"},
      {{"export", kExample}, 2, "", "-o"},
      {{"export", "-o", "-"}, 2, "", "export needs one data file"},
      {{"export", dir.file("missing.txt"), "-o", "-"}, 1, "", "File Open Error!"},
      {{"export", kExample, "-o", dir.path().string()}, 1, "", "cannot write"},
  };
  for (const Case& c : cases) {
    const CliRun r = run(c.args);
    std::string all;
    for (const std::string& a : c.args) all += a + " ";
    EXPECT_EQ(r.status, c.status) << all;
    EXPECT_EQ(r.out, c.out) << all;
    EXPECT_NE(r.err.find(c.errHas), std::string::npos) << all << "\n" << r.err;
  }
}

// An error reading leaves its cell empty and is named under Flags instead: in record 3 the CO2
// cell is blank and the flag reads CO2 E02, so the number columns hold numbers only.
TEST_F(CliFilesTest, ExportWritesCsv) {
  // The literals are split after \xB0 because a hex escape takes every hex digit that follows, and
  // the C of the unit is one.
  const std::string csv =
      "Record,Date time,Tair (\xC2\xB0"
      "C),RH (%),DP (\xC2\xB0"
      "C),WBT (\xC2\xB0"
      "C),CO (ppm),CO2 (ppm),Flags\r\n"
      "1,2024-03-14T09:00:00,21.4,48.2,10.1,14.8,0,612,\r\n"
      "2,2024-03-14T09:00:30,21.5,48.0,10.1,14.9,0,615,\r\n"
      "3,2024-03-14T09:01:00,21.5,47.9,10.0,14.8,1,,CO2 E02\r\n";
  CliRun r = run({"--date-order", "Y-M-D", "export", kExample, "-o", dir.file("out.csv")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "File Open OK.\n");
  EXPECT_EQ(readText(dir.file("out.csv")), csv);
  // With - as the name the same bytes go to standard output, and the outcome stays out of them.
  r = run({"--date-order", "Y-M-D", "export", kExample, "-o", "-"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, csv);
}

// A decimal comma changes the default delimiter to a semicolon, since 21,4 would otherwise split
// into two cells. Asking for a comma as both is a usage error, as are a letter and a delimiter of
// two characters. A tab is given by the word tab.
TEST_F(CliFilesTest, ExportForSpreadsheetsOfOtherLocalesAndAsAWorkbook) {
  struct Case {
    std::vector<std::string> options;
    int status;
    const char* firstRecord;  // the first record line of the CSV; empty for a usage error
  };
  const Case cases[] = {
      {{"--delimiter", ";"}, 0, "1;2024-03-14T09:00:00;21.4;48.2;10.1;14.8;0;612;"},
      {{"--decimal-comma"}, 0, "1;2024-03-14T09:00:00;21,4;48,2;10,1;14,8;0;612;"},  // ; goes with it
      {{"--decimal-comma", "--delimiter", "tab"}, 0, "1\t2024-03-14T09:00:00\t21,4\t48,2\t10,1\t14,8\t0\t612\t"},
      {{"--decimal-comma", "--delimiter", ","}, 2, ""},
      {{"--delimiter", "x"}, 2, ""},
      {{"--delimiter", ";;"}, 2, ""},
  };
  for (const Case& c : cases) {
    // These options belong before the command, so export and its arguments are appended after
    // them.
    std::vector<std::string> args = c.options;
    for (const char* a : {"--date-order", "Y-M-D", "export"}) args.push_back(a);
    args.push_back(kExample);
    args.push_back("-o");
    args.push_back("-");
    const CliRun r = run(args);
    EXPECT_EQ(r.status, c.status) << c.options[0];
    // A usage error writes no CSV, so there is no record line to cut out.
    if (c.status != 0) continue;
    // Steps over the header line and its two-character line end; the record then runs to the next
    // line end.
    const std::size_t first = r.out.find("\r\n") + 2;
    EXPECT_EQ(r.out.substr(first, r.out.find("\r\n", first) - first), c.firstRecord) << c.options[0];
  }

  // A workbook by the name's extension: a zip archive, and no CSV text in it.
  const std::string book = dir.file("room.XLSX");
  // The extension is in capitals, so this also shows that its case does not matter.
  const CliRun r = run({"export", kExample, "-o", book});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string bytes = readText(book);
  ASSERT_GE(bytes.size(), 4u);
  // Zip archives begin with the letters PK.
  EXPECT_EQ(bytes.substr(0, 2), "PK");
  EXPECT_EQ(bytes.find("Date time,"), std::string::npos);
}

// The format goes by the name: .txt a data file (the records as read, with
// today's date of writing), a name without an extension CSV as ever.
TEST_F(CliFilesTest, ExportPicksTheFormatByTheNamesExtension) {
  const auto withoutLine2 = [](const std::string& text) {
    const std::size_t first = text.find("\r\n") + 2;
    return text.substr(0, first) + text.substr(text.find("\r\n", first) + 2);
  };
  CliRun r = run({"--date-order", "Y-M-D", "export", kExample, "-o", dir.file("copy.TXT")});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string copy = readText(dir.file("copy.TXT"));
  // Apart from that line the copy must equal the source byte for byte, so reading and writing a
  // data file loses nothing.
  EXPECT_EQ(withoutLine2(copy), withoutLine2(readText(kExample)));
  EXPECT_EQ(copy.find("Date time"), std::string::npos);

  r = run({"--date-order", "Y-M-D", "export", kExample, "-o", dir.file("plain")});
  EXPECT_EQ(r.status, 0) << r.err;
  // Output to - serves as the reference for CSV, so the two ways of asking for it cannot drift
  // apart.
  const CliRun csv = run({"--date-order", "Y-M-D", "export", kExample, "-o", "-"});
  EXPECT_EQ(readText(dir.file("plain")), csv.out);
}

// The first line gives the outcome and the last the cause. The path stands on the first line when
// the file could not be opened as a data file, but not when only the record count is wrong.
TEST_F(CliFilesTest, AFileThatCannotBeOpenedSaysWhyOnTheNextLine) {
  writeText(dir.file("notes.txt"), "shopping list\r\n");
  writeText(dir.file("short.txt"),
            "   #96\r\nDate: x\r\nID= A\r\nSample_Rate= 00:00:01\r\nTotal_Records= 2\r\nUnit: F\r\n"
            "    1  2024-03-14 09:00:00   70.5      3  4 \r\n");
  struct Case {
    std::string file;
    std::string firstLine;
    const char* cause;
  };
  // /dev/zero never ends, so it has to be refused by its kind and not by reading it through.
  const Case cases[] = {
      {dir.file("notes.txt"), "File Open Error!: " + dir.file("notes.txt"), "not a data file"},
      {dir.file("missing.txt"), "File Open Error!: " + dir.file("missing.txt"), "No such file"},
      {dir.path().string(), "File Open Error!: " + dir.path().string(), "directory"},
      {"/dev/zero", "File Open Error!: /dev/zero", "not a regular file"},
      {dir.file("short.txt"), "File Open Error! ", "1 of 2 announced records"},
  };
  for (const Case& c : cases) {
    const CliRun r = run({"show", c.file});
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.firstLine) << r.err;
    // The search starts before the final newline, so it finds the one that ends the line before.
    // For "a\nb\n" it starts at index 2, finds 1 and yields "b\n". With a single line nothing is
    // found, npos + 1 wraps to 0, and the whole text is taken.
    const std::string last = r.err.substr(r.err.rfind('\n', r.err.size() - 2) + 1);
    EXPECT_NE(last.find(c.cause), std::string::npos) << r.err;
    // The cause is said once, without the outcome's prefix again.
    EXPECT_EQ(last.find("File Open Error"), std::string::npos) << r.err;
  }
}

// Unusable settings cost a message on standard error but not the command, which still shows the
// file with status 0.
TEST_F(CliFilesTest, ASettingsFileThatCannotBeUsedIsSaidAndTheDefaultsApply) {
  settings = dir.path().string();  // a folder
  const CliRun r = run({"--date-order", "Y-M-D", "show", kExample});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("settings file " + settings + " not used"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("2024-03-14"), std::string::npos);
}

// Every write to /dev/full fails for lack of space. The tool must notice this and exit with 1
// instead of reporting success for output that was lost.
TEST_F(CliFilesTest, StandardOutputThatCannotBeWrittenFails) {
  for (const char* command : {"show", "export"}) {
    // Built by hand because standard output has to go to the device while standard error is kept
    // in a file for the check below.
    std::string cmd = shellQuoted(DL_CLI) + " --settings " + shellQuoted(settings) + " " + command + " " +
                      shellQuoted(kExample) + (std::string(command) == "export" ? " -o -" : "") + " >/dev/full 2>" +
                      shellQuoted(dir.file("stderr"));
    const int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code. Death by a signal becomes -1, so it
    // cannot pass for the expected 1.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << command;
    EXPECT_NE(readText(dir.file("stderr")).find("cannot write to standard output"), std::string::npos) << command;
  }
}

// Without --settings: the user's local.ini, else the one beside the program. The
// tool runs from a folder of its own here, so that the file beside it is the test's.
TEST_F(CliFilesTest, TheSettingsAreLookedForInTheUsersFolderThenBesideTheProgram) {
  const std::string bin = dir.file("bin");
  const std::string config = dir.file("config");
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(config + "/datalogger");
  // A copy is run so that the folder beside the program is one the test may write to.
  std::filesystem::copy_file(DL_CLI, bin + "/datalogger-cli");
  writeText(dir.file("a.txt"),
            "   #96\r\nDate: x\r\nID= A\r\nSample_Rate= 00:00:01\r\nTotal_Records= 1\r\nUnit: F\r\n"
            "    1  2024-03-14 09:00:00   70.5      3  E04 \r\n");
  // The date of the record as each settings file's date order shows it.
  const auto shownDate = [&](const std::string& options) {
    // Both variables are set for this one command, which keeps the settings of whoever runs the
    // tests out of the result. The home folder named here is never created.
    const std::string cmd = "XDG_CONFIG_HOME=" + shellQuoted(config) + " HOME=" + shellQuoted(dir.file("home")) + " " +
                            shellQuoted(bin + "/datalogger-cli") + options + " show " + shellQuoted(dir.file("a.txt")) +
                            " >" + shellQuoted(dir.file("stdout")) + " 2>/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string out = readText(dir.file("stdout"));
    // The row begins with the record number and a tab, so the date is the ten characters from
    // index 2. Shorter output is returned whole: it shows up in the failure message, and substr
    // cannot throw.
    return out.size() > 12 ? out.substr(2, 10) : out;
  };
  // The steps go from the weakest source to the strongest, and the files stay in place, so each
  // new date proves that the added source wins over those before it.
  EXPECT_EQ(shownDate(""), "03-14-2024");  // no file anywhere: the default order
  writeText(bin + "/local.ini", "[General]\nDate Format = D-M-Y\n");
  EXPECT_EQ(shownDate(""), "14-03-2024");
  // The file beside the program still says D-M-Y; the user's own file takes precedence.
  writeText(config + "/datalogger/local.ini", "[General]\nDate Format = Y-M-D\n");
  EXPECT_EQ(shownDate(""), "2024-03-14");
  // A file named on the command line wins over both, here by going back to the one beside the
  // program.
  EXPECT_EQ(shownDate(" --settings " + shellQuoted(bin + "/local.ini")), "14-03-2024");
}

}  // namespace
}  // namespace dl
