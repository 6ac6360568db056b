/*
 * Tests the object that collects a report's chapters and general lines and saves them as
 * Context.xml in its working directory. It also covers the file names, the chapter order and the
 * question asked before a file is overwritten. Every test works in a fresh folder that the fixture
 * creates and removes, and one test has a Python script parse the saved XML, so the result is
 * judged by an independent reader.
 */
#include "reports/report_result_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "reports/rich_text_conversions.h"

namespace vrk::reports {
namespace {

class ReportResultDataTest : public ::testing::Test {
 protected:
  // The process ID in the folder name keeps test runs that go on at the same time apart.
  ReportResultDataTest()
      : FDir(std::filesystem::temp_directory_path() / ("vrk_chapters_" + std::to_string(::getpid()))) {
    // Removes what an aborted run with the same process ID may have left, since a stale file would
    // make CanWriteFile ask.
    std::filesystem::remove_all(FDir);
    std::filesystem::create_directories(FDir);
    FData.SetWorkingDirectory(FDir.string());
  }
  ~ReportResultDataTest() override { std::filesystem::remove_all(FDir); }

  // Appends the name directly, as the working directory ends in a slash. The temporary stream
  // closes at the end of its statement, so the file is complete when the path is returned.
  std::string Touch(const std::string& name) {
    const std::string path = FData.WorkingDirectory() + name;
    std::ofstream(path) << "x";
    return path;
  }

  std::filesystem::path FDir;
  TReportResultData FData;
};

TEST_F(ReportResultDataTest, FileNames) {
  // The markers @ and # are dropped, a double quote becomes a blank, and each of the other special
  // characters becomes one underscore: "<b>:c" turns into "_b__c".
  EXPECT_EQ(MakeValidReportFileName("3.1 |@s#'_xx#| \"a\"? <b>:c/d\\e,f*.PNG"), "3.1 _s'_xx_  a _ _b__c_d_e_f_.PNG");
  EXPECT_EQ(FData.WorkingDirectory(), FDir.string() + "/");
  // A directory that already ends in a slash gets no second one.
  FData.SetReportDirectory("/tmp/rep/");
  EXPECT_EQ(FData.ReportDirectory(), "/tmp/rep/");
}

// Number parts compare as integers, not as text, so 2.9 comes before 2.10. A chapter comes before
// its subchapters, and a caption without a number before them all.
TEST_F(ReportResultDataTest, ChapterOrder) {
  struct TCase {
    const char* A;
    const char* B;
    int Sign;
  };
  for (const TCase& c : std::vector<TCase>{{"2 a", "2.1 b", -1},
                                           {"2.1 b", "2.9 c", -1},
                                           {"2.9 c", "2.10 d", -1},
                                           {"2.10 d", "3 e", -1},
                                           {"no number", "1 x", -1},
                                           {"10", "9.1", 1},
                                           {"4.2", "4.2", 0}}) {
    const int r = CompareChapters({"", "", c.A}, {"", "", c.B});
    // Reduces the result to -1, 0 or 1, because only its sign matters.
    EXPECT_EQ((r > 0) - (r < 0), c.Sign) << c.A << " vs " << c.B;
  }
}

TEST_F(ReportResultDataTest, GeneralInfoLines) {
  FData.AddGeneralInfoLine("Project", "Dam");
  FData.AddGeneralInfoLine("Step", "3");
  FData.AddGeneralInfoLine("Project", "Dyke");
  ASSERT_EQ(FData.GeneralInfo().size(), 2u);
  EXPECT_EQ(FData.GeneralInfo()[0].second, "Dyke");
  // An empty value removes the line, whereas the repeated "Project" above replaced its value in
  // place.
  FData.AddGeneralInfoLine("Step", "");
  EXPECT_EQ(FData.GeneralInfo().size(), 1u);
}

TEST_F(ReportResultDataTest, OverwriteAnswers) {
  int asked = 0;
  // The second field extends an answer to later files. Dismissing keeps nothing even with it set,
  // but the skip for b is remembered, so c is refused without a third question.
  std::vector<TOverwriteAnswer> answers = {{oaNone, true}, {oaSkip, true}};
  FData.AskOverwrite = [&](const std::string&) { return answers[static_cast<std::size_t>(asked++)]; };
  EXPECT_TRUE(FData.CanWriteFile(FData.WorkingDirectory() + "new.PNG"));
  EXPECT_EQ(asked, 0);
  const std::string a = Touch("a.PNG"), b = Touch("b.PNG"), c = Touch("c.PNG");
  EXPECT_FALSE(FData.CanWriteFile(a));  // dismissed: left in place, asked again next time
  EXPECT_EQ(FData.OverwriteAction, oaNone);
  EXPECT_FALSE(FData.CanWriteFile(b));  // skip for all
  EXPECT_FALSE(FData.CanWriteFile(c));
  EXPECT_EQ(asked, 2);

  TReportResultData other;
  // With the second field false the overwrite holds for this one file, and OverwriteAction stays
  // oaNone.
  other.AskOverwrite = [](const std::string&) { return TOverwriteAnswer{oaOverwrite, false}; };
  EXPECT_TRUE(other.CanWriteFile(a));
  EXPECT_EQ(other.OverwriteAction, oaNone);
}

TEST_F(ReportResultDataTest, ContextXmlReadByPython) {
  FData.AddGeneralInfoLine("Project", "Dam \u03C3");
  // Added out of order on purpose: the saved file must list 9, 9.1, 10.
  for (const char* nr : {"10", "9.1", "9"}) {
    const std::string caption = std::string(nr) + " |@s#'_xx#|";
    // The file name comes from the raw caption, so @s ends as a plain s, while the description
    // goes through the conversion and shows a sigma. The saved File element holds the name without
    // its folder.
    const std::string file = FData.WorkingDirectory() + MakeValidReportFileName(caption + ".PNG");
    FData.Add(nr, ConvertSymbolEscapes(caption), file);
  }
  FData.SaveChapterFile();
  const std::string program =
      "import xml.etree.ElementTree as ET\n"
      "r = ET.parse('" +
      FData.WorkingDirectory() +
      "Context.xml').getroot()\n"
      "print(r.tag, [c.tag for c in r][0])\n"
      "for i in r.find('GeneralInfo'): print(i.find('Name').text, i.find('Value').text)\n"
      "for c in r.findall('Chapter'): print(c.find('Number').text, c.find('Description').text, c.find('File').text)\n";
  const std::string script = FData.WorkingDirectory() + "check.py";
  std::ofstream(script) << program;
  std::string output;
  // Sending errors to the same pipe puts a Python traceback into the failure message. If the pipe
  // cannot be opened, output stays empty and the comparison below fails.
  if (FILE* pipe = popen(("/usr/bin/python3 " + script + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << output;
  }
  EXPECT_EQ(output,
            "Chapters GeneralInfo\n"
            "Project Dam \u03C3\n"
            "9 #9 |\u03C3'_xx#| 9 _s'_xx_.PNG\n"
            "9.1 #9.1 |\u03C3'_xx#| 9.1 _s'_xx_.PNG\n"
            "10 #10 |\u03C3'_xx#| 10 _s'_xx_.PNG\n");
}

TEST_F(ReportResultDataTest, EmptyGeneralInfoStillWritten) {
  FData.SaveChapterFile();
  std::ifstream file(FData.WorkingDirectory() + "Context.xml");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The tag is searched without its closing bracket, so both an empty pair of tags and a
  // self-closing one match.
  EXPECT_NE(text.find("<GeneralInfo"), std::string::npos);
}

}  // namespace
}  // namespace vrk::reports
