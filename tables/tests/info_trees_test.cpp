/*
 * Checks the information trees built from the footing project, the text export of a tree and its
 * entry in a report. The project tests build a root node and look rows up by group and caption
 * through RowOf, whose texts stand in column order after the caption. The node tests build small
 * trees by hand, so they need no project. A tree goes to a report as a text file plus a registered
 * chapter, and the last test checks the two separately.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "plot/tests/fake_canvas.h"
#include "runtime/number_format.h"
#include "tables/info/project_info.h"
#include "tables/tests/footing_project.h"
#include "tables/tests/table_test_support.h"
#include "test_support/requirements.h"

namespace vrk::tables {
namespace {

using testing::TFootingProject;

// The texts of the row "caption" of group "group"; empty when missing.
std::vector<std::string> RowOf(const TTreeNodeInfo& root, const std::string& group, const std::string& caption) {
  // Caption and group must match exactly. Since a missing row gives an empty list, tests use
  // empty() to show that a row is absent, while indexing with [1] relies on the row being there.
  for (int g = 0; g < root.ChildCount(); ++g) {
    const TTreeNodeInfo* groupNode = root.GetChild(g);
    if (groupNode->Strings().front() != group) continue;
    for (int r = 0; r < groupNode->ChildCount(); ++r)
      if (groupNode->GetChild(r)->Strings().front() == caption) return groupNode->GetChild(r)->Strings();
  }
  return {};
}

std::vector<std::string> GroupCaptions(const TTreeNodeInfo& root) {
  std::vector<std::string> captions;
  for (int g = 0; g < root.ChildCount(); ++g) captions.push_back(root.GetChild(g)->Strings().front());
  return captions;
}

TEST(InfoTreesTest, GeneralInformationOfTheFooting) {
  TFootingProject project(2, 1);
  const auto root = TProjectInfoBuilder::Build(project);
  EXPECT_EQ(root->Description(), "General information");
  EXPECT_EQ(GroupCaptions(*root), (std::vector<std::string>{"Project", "General", "Acceleration", "Mesh", "Comments"}));
  EXPECT_EQ(RowOf(*root, "Project", "Filename")[1], "footing2d.v2dx");
  EXPECT_EQ(RowOf(*root, "Project", "Directory")[1], "/projects/") << "the folder above the data folder";
  EXPECT_EQ(RowOf(*root, "General", "Model")[1], "Plane strain");
  EXPECT_EQ(RowOf(*root, "General", "Elements")[1], "6-Noded");
  EXPECT_EQ(RowOf(*root, "Mesh", "Nr of soil elements")[1], "200");
  EXPECT_EQ(RowOf(*root, "Mesh", "Nr of nodes")[1], "441");
  // Edges of 2 m, 1 m and sqrt(5) m, each counted once per element.
  EXPECT_EQ(RowOf(*root, "Mesh", "Average element size")[1], "1.745 m");
  EXPECT_EQ(RowOf(*root, "Mesh", "Maximum element size")[1], "2.236 m");
  EXPECT_EQ(RowOf(*root, "Mesh", "Minimum element size")[1], "1.000 m");
  // The texts above are rounded; this checks the average itself: (2 + 1 + 2.236) / 3 = 1.745.
  const TElementSizes sizes = ComputeElementSizes(project);
  EXPECT_NEAR(sizes.Average, (2 + 1 + std::sqrt(5.0)) / 3, 1e-6);
  EXPECT_EQ(RowOf(*root, "Acceleration", "Earth gravity").size(), 2u);
  // The comment row: drawn by itself, as tall as its wrapped text.
  const TTreeNodeInfo* comments = root->GetChild(4);
  ASSERT_EQ(comments->ChildCount(), 1);
  const TTreeNodeInfo* comment = comments->GetChild(0);
  EXPECT_EQ(comment->GetTextType(1), ttUser);
  plot::testing::TFakeCanvas canvas(96, -10);
  EXPECT_EQ(comment->UserHeight(canvas, 100), 10 * 2) << "five-pixel characters, 20 a line: two lines";
  // At a width of 1000 there is room for 200 characters, so the same comment needs one line.
  EXPECT_EQ(comment->UserHeight(canvas, 1000), 10);
}

TEST(InfoTreesTest, CalculationInformationOfStepZeroAndTwo) {
  {
    TFootingProject project(0, 0);
    const auto root = TCalcInfoBuilder::Build(project);
    EXPECT_EQ(RowOf(*root, "Step info", "Step")[1], "Initial");
    EXPECT_TRUE(RowOf(*root, "Step info", "Solver type").empty()) << "a K0 procedure has no solver row";
    EXPECT_TRUE(RowOf(*root, "Step info", "Updated mesh").empty()) << "phase 0 has no updated-mesh row";
    EXPECT_EQ(RowOf(*root, "Step info", "Step type")[1], "K0 procedure");
    EXPECT_FALSE(RowOf(*root, "Step info", "Calulation mode").empty());
    EXPECT_EQ(GroupCaptions(*root),
              (std::vector<std::string>{"Step info", "Multipliers", "Staged construction", "Forces", "Consolidation"}));
    // The "Forces" group itself is present, as checked above, so the empty result means that the
    // 2D project has no such row.
    EXPECT_TRUE(RowOf(*root, "Forces", "F_Z#").empty());
  }
  TFootingProject project(2, 1);
  const auto root = TCalcInfoBuilder::Build(project);
  EXPECT_FALSE(RowOf(*root, "Step info", "Updated mesh").empty());
  EXPECT_EQ(RowOf(*root, "Step info", "Step type")[1], "Plastic");
  const std::vector<std::string> soilWeight = RowOf(*root, "Multipliers", "Soil weight");
  ASSERT_EQ(soilWeight.size(), 5u);
  EXPECT_EQ(soilWeight[3], "\xCE\xA3M_Weight#");
}

TEST(InfoTreesTest, AreaInformationOfTheFooting) {
  TFootingProject project(2, 1);
  const auto root = TAreaVolumeInfoBuilder::Build(project);
  EXPECT_EQ(root->Description(), "Area information");
  EXPECT_EQ(RowOf(*root, "Bounds", "Min_x#")[1], "0.000");
  EXPECT_EQ(RowOf(*root, "Bounds", "Max_x#")[1], "20.00");
  EXPECT_EQ(RowOf(*root, "Bounds", "Max_y#")[1], "10.00");
  EXPECT_EQ(RowOf(*root, "Bounds", "Min_x#")[2], "m");
  EXPECT_EQ(RowOf(*root, "Total area", "Total")[1], "200.0");
  EXPECT_EQ(RowOf(*root, "Area per cluster", "Cluster 1")[1], "40.00");
  // The clusters add up to the total: 40 + 160 = 200, which is also the 20 by 10 of the bounds.
  EXPECT_EQ(RowOf(*root, "Area per cluster", "Cluster 2")[1], "160.0");
  EXPECT_EQ(RowOf(*root, "Total area", "Total")[2], "m\xC2\xB2");
}

TEST(InfoTreesTest, NodesTextTypesAndTheTextExport) {
  TRootTreeNodeInfo root("Tree", nullptr);
  TTreeNodeInfo* group = root.AddChild({"Group"});
  EXPECT_EQ(group->Level(), 1);
  // The type given to AddChild holds for the whole row; the next line takes column 1 out of it.
  TTreeNodeInfo* row = group->AddChild({"a_1#", "", "x^2#"}, ttGorvan);
  row->SetTextType(1, ttPlain);
  EXPECT_EQ(row->Level(), 2);
  TTreeNodeInfo* plain = group->AddChild({"two", "texts"});
  // A type may be set beyond the texts of the row, which has two. The columns skipped on the way
  // stay ttPlain, and so does any column past the end, such as 40.
  plain->SetTextType(4, ttGorvan);
  EXPECT_EQ(plain->GetTextType(2), ttPlain);
  EXPECT_EQ(plain->GetTextType(3), ttPlain);
  EXPECT_EQ(plain->GetTextType(4), ttGorvan);
  EXPECT_EQ(plain->GetTextType(40), ttPlain);
  group->AddChild({"@s_n#"});
  // Texts are joined by tabs and each node ends with a line break; the empty second text leaves
  // two tabs in a row. The last row was added without a type, so the converting export below
  // leaves its "@s_n#" unchanged.
  EXPECT_EQ(root.ToString(), "Tree\r\nGroup\r\na_1#\t\tx^2#\r\ntwo\ttexts\r\n@s_n#\r\n");
  // Only ttGorvan texts are converted.
  EXPECT_EQ(root.ToString([](const std::string& s) { return "<" + s + ">"; }),
            "Tree\r\nGroup\r\n<a_1#>\t\t<x^2#>\r\ntwo\ttexts\r\n@s_n#\r\n");
  // Three rows against five exported lines: the root and the group do not count.
  EXPECT_EQ(root.NrRows(), 3);
  group->DeleteChild(plain);
  EXPECT_EQ(group->ChildCount(), 2);
  EXPECT_THROW(group->GetChild(5), runtime::ERangeError);
  TTreeNodeInfo empty;
  // A node without texts still writes its line break.
  EXPECT_EQ(empty.ToString(), "\r\n");
}

TEST(InfoTreesTest, ReportChapterFileAndRefusal) {
  TRootTreeNodeInfo root("Calc: info", nullptr);
  root.AddChild({"Group"})->AddChild({"@s_n#", "5"}, ttGorvan);
  reports::TReportResultData report;
  report.SetWorkingDirectory(::testing::TempDir());
  root.AddToReportElement(report, "3.1");
  // The colon of the description becomes an underscore in the file name; the file's text and the
  // chapter title keep it.
  const std::string path = ::testing::TempDir() + "3.1 Calc_ info.TXT";
  ASSERT_TRUE(std::filesystem::exists(path));
  // Opened in binary mode so that the line ends are compared as written, without translation.
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_EQ(content.str(),
            "\xEF\xBB\xBF"
            "Calc: info\r\nGroup\r\n" +
                reports::ConvertSymbolEscapes("@s_n#") + "\t5\r\n\r\n");
  ASSERT_EQ(report.Chapters().size(), 1u);
  EXPECT_EQ(report.Chapters()[0].Description, "3.1 Calc: info");

  // The file exists now and nobody may overwrite it: nothing is written,
  // the chapter is still registered.
  root.AddChild({"More"});
  // The tree has gained a group since the first export, so an overwritten file would differ from
  // the content read before. The answer oaSkip must leave it as it was.
  report.AskOverwrite = [](const std::string&) { return reports::TOverwriteAnswer{reports::oaSkip, false}; };
  root.AddToReportElement(report, "3.1");
  EXPECT_EQ(report.Chapters().size(), 2u);
  std::ifstream again(path, std::ios::binary);
  std::stringstream unchanged;
  unchanged << again.rdbuf();
  EXPECT_EQ(unchanged.str(), content.str());
}

}  // namespace
}  // namespace vrk::tables
