// The view data of cross-section views on the reference projects: the
// stored form of all five kinds (read back by Python's xml.etree and by the
// view data itself), the refusal of a stored form without a valid kind, the
// cut line other views draw, and the title and description.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "cmake/test_support/numpy_check.h"
#include "plot/plot_rec_symbols.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "visualization/tests/cross_section_project.h"
#include "visualization/visualization_data_cross_section.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization::cross_section_data_test {
namespace {

using cross_section_testing::kFooting2D;
using cross_section_testing::kFooting3D;
using geometry::TVrkPointRec;
using results::TCrossSectionPoints;

using cross_section_testing::TSectionProject;

// The catalogue has to exist before a TSectionProject hands it out through ReportCatalogue, and it
// must outlive the views, whose display types come from it. Both hold because the suite sets it up
// once and each test keeps its projects and views as locals.
class CrossSectionViewData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { reports::InitializeOutputReports(); }
  static void TearDownTestSuite() { reports::FinalizeOutputReports(); }
};

// The process id keeps test processes that run at the same time from writing to one another's
// file, and the tag keeps the kinds apart within one process.
std::string XmlPath(const std::string& tag) {
  return ::testing::TempDir() + "cross_section_view_" + tag + "_" + std::to_string(::getpid()) + ".xml";
}

TEST_F(CrossSectionViewData, StoredFormOfEveryKindReadByXmlEtreeAndBack) {
  TSectionProject footing3d(kFooting3D);
  TSectionProject footing2d(kFooting2D);
  const struct {
    TSectionProject* Project;
    TCrossSectionPoints Points;
  } cases[] = {
      {&footing3d, TCrossSectionPoints::CreateHorizontalCSPoints(-1.3)},
      {&footing3d, TCrossSectionPoints::CreateVerticalCSPoints({5, 0, 0}, {5, 10, 0}, true)},
      {&footing3d, TCrossSectionPoints::CreateFreeCSPoints({0, 0, -1}, {10, 0, -2}, {0, 10, -1.5})},
      {&footing2d, TCrossSectionPoints::Create2DCSPoints({9.3, 10, 0}, {9.3, 0, 0}, false)},
      {&footing3d, TCrossSectionPoints::Create3DLineCSPoints({5, 5, 0}, {5, 5, -5}, true)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Points.ToString());
    // The section number 3 gives the letter D, counting from A for 0. It differs from the default
    // on purpose: the number is not restored by loading, so the view read back further down
    // reports 0 and A.
    TVisualizationDataCrossSection view(*c.Project, nullptr, 3, c.Points);
    EXPECT_EQ(view.CrossSectionData().IDText(), "D");
    // The points are taken back from the view, and from here on they are the reference for both
    // readers. Just the kind is compared with the case itself.
    const TCrossSectionPoints stored = view.CrossSectionData().GetCSPoints();
    EXPECT_EQ(stored.CSType, c.Points.CSType);
    pugi::xml_document document;
    view.SaveToXML(document.append_child("VisualizationData"));
    const std::string path = XmlPath(std::to_string(c.Points.CSType));
    ASSERT_TRUE(document.save_file(path.c_str()));
    // The script prints the kind, three coordinates for each of the three points and the infinite
    // flag: 1 + 9 + 1 = 11 numbers in a flat list. When RunNumpy returns no value, this half of
    // the check is skipped and the view still reads its own form back below.
    const std::optional<std::vector<double>> parsed = test_support::RunNumpy(
        "import xml.etree.ElementTree as ET\n"
        "n = ET.parse('" +
        path +
        "').getroot().find('CSPoints')\n"
        "print(int(n.find('CSType').text))\n"
        "for p in ('Point1', 'Point2', 'Point3'):\n"
        "    e = n.find(p)\n"
        "    print(float(e.find('X').text), float(e.find('Y').text), float(e.find('Z').text))\n"
        "print(1 if n.find('IsInfinite').text == 'true' else 0)\n");
    if (parsed) {
      ASSERT_EQ(parsed->size(), 11U);
      EXPECT_EQ((*parsed)[0], static_cast<int>(c.Points.CSType));
      const TVrkPointRec points[] = {stored.P1, stored.P2, stored.P3};
      // Point k starts at index 1 + 3k, after the kind at index 0. For k = 2 that gives indices 7,
      // 8 and 9, which leaves index 10 for the infinite flag.
      for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ((*parsed)[1 + 3 * k], points[k].X);
        EXPECT_DOUBLE_EQ((*parsed)[2 + 3 * k], points[k].Y);
        EXPECT_DOUBLE_EQ((*parsed)[3 + 3 * k], points[k].Z);
      }
      EXPECT_EQ((*parsed)[10], stored.IsInfinite ? 1 : 0);
    }
    std::filesystem::remove(path);
    // This view starts without any section points, so whatever it reports afterwards came from the
    // document. It reads the document in memory, which is why the file can be removed first.
    TVisualizationDataCrossSection read(c.Project);
    read.LoadFromXML(document.child("VisualizationData"));
    EXPECT_EQ(read.CrossSectionData().GetCSPoints(), stored);
    EXPECT_EQ(read.CrossSectionData().CrossSectionNumber(), 0);
    EXPECT_EQ(read.CrossSectionData().IDText(), "A");
    EXPECT_EQ(read.CrossSectionType(), c.Points.CSType);
  }
}

TEST_F(CrossSectionViewData, StoredFormWithoutValidKindIsRefusedAndNoneKeepsTheSection) {
  TSectionProject project(kFooting3D);
  TVisualizationDataCrossSection view(project, nullptr, 0, TCrossSectionPoints::CreateHorizontalCSPoints(-1.3));
  // An empty kind leaves the CSType node out altogether, while the others write a number or text
  // that names no kind.
  for (const char* kind : {"", "0", "6", "x"}) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("VisualizationData");
    pugi::xml_node points = root.append_child("CSPoints");
    if (*kind != '\0') points.append_child("CSType").text().set(kind);
    // A load that succeeds is recorded without ending the loop, so the remaining kinds are still
    // tried. The message has to name CSType, which ties the refusal to the kind and not to some
    // other part of the document.
    try {
      view.LoadFromXML(root);
      ADD_FAILURE() << "accepted CSType \"" << kind << '"';
    } catch (const EVisualizationError& error) {
      EXPECT_NE(std::string(error.what()).find("CSType"), std::string::npos) << error.what();
    }
    // A refused load must leave the view as it was, so the kind has to be checked before the old
    // section is given up.
    EXPECT_EQ(view.CrossSectionData().GetCSPoints(), TCrossSectionPoints::CreateHorizontalCSPoints(-1.3));
  }
  pugi::xml_document document;
  // A document with no CSPoints node at all is no error, unlike a CSPoints node without a valid
  // kind: the view keeps its horizontal section at -1.3.
  view.LoadFromXML(document.append_child("VisualizationData"));
  EXPECT_EQ(view.CrossSectionType(), model::cstHorizontal);
  EXPECT_DOUBLE_EQ(view.CrossSectionData().HeightValue(), -1.3);
}

// Gives null when the layer holds no cut, so callers assert on the result before using it. The
// record still belongs to the plot data and is valid as long as that is.
const plot::TPlotRecCrossSec* OnlyCut(const plot::TPlotData& data) {
  const plot::TPlotRecCrossSec* found = nullptr;
  for (const auto& rec : data.GetPlotElementList(plot::layerCrossSection))
    if (const auto* cut = dynamic_cast<const plot::TPlotRecCrossSec*>(rec.get())) {
      EXPECT_EQ(found, nullptr) << "more than one cut";
      found = cut;
    }
  return found;
}

TEST_F(CrossSectionViewData, CutLinesInOtherViews) {
  TSectionProject footing3d(kFooting3D);
  const double diag = footing3d.Copy.Model->MeshDiag();
  {
    TVisualizationDataCrossSection view(footing3d, nullptr, 2,
                                        TCrossSectionPoints::Create3DLineCSPoints({5, 5, 0}, {5, 5, -5}, false));
    plot::TPlotData other;
    view.CrossSectionToPlotData(other);
    const plot::TPlotRecCrossSec* cut = OnlyCut(other);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->CrossSecIndex(), 2);
    EXPECT_EQ(cut->LineStyle(), plot::TPenStyle::psDot);
    ASSERT_EQ(cut->Poly().Count(), 2);
    // The 3D line is drawn longer than the section: 5 % of the mesh diagonal is added beyond each
    // end, above z = 0 and below z = -5. The 2D line at the end of this test keeps its exact end
    // points.
    EXPECT_NEAR(cut->Poly().Item(0).Z(), 0.05 * diag, 1e-12);
    EXPECT_NEAR(cut->Poly().Item(1).Z(), -5 - 0.05 * diag, 1e-12);
  }
  {
    TVisualizationDataCrossSection view(footing3d, nullptr, 0,
                                        TCrossSectionPoints::CreateVerticalCSPoints({5, 0, 0}, {5, 10, 0}, true));
    plot::TPlotData other;
    view.CrossSectionToPlotData(other);
    const plot::TPlotRecCrossSec* cut = OnlyCut(other);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->PRCSType(), plot::TPRCSType::prcsArea);
    for (int i = 0; i < cut->Poly().Count(); ++i) EXPECT_NEAR(cut->Poly().Item(i).X(), 5, 1e-9);
  }
  TSectionProject footing2d(kFooting2D);
  TVisualizationDataCrossSection line(footing2d, nullptr, 1,
                                      TCrossSectionPoints::Create2DCSPoints({9.3, 10, 0}, {9.3, 0, 0}, false));
  plot::TPlotData other;
  line.CrossSectionToPlotData(other);
  const plot::TPlotRecCrossSec* cut = OnlyCut(other);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->Poly().Item(0).AsRec(), (TVrkPointRec{9.3, 10, 0}));
  EXPECT_EQ(cut->Poly().Item(1).AsRec(), (TVrkPointRec{9.3, 0, 0}));
}

TEST_F(CrossSectionViewData, TitleNamesTheEquivalentForceAndDescriptionTheSection) {
  TSectionProject project(kFooting3D);
  TVisualizationDataCrossSection view(project, nullptr, 1, TCrossSectionPoints::CreateHorizontalCSPoints(-1.3));
  // A new section from no view shows the total displacements: no force.
  EXPECT_EQ(view.DisplayManager().DisplayType()->ID(), kReportTotalDisplacementsID);
  view.Initialize();
  EXPECT_FALSE(view.EquivalentForces().Present);
  const std::string plain = view.DetermineTitleText()[3];
  EXPECT_EQ(plain.find("Equivalent force"), std::string::npos);
  const reports::TReportInformationList& catalogue = project.ReportCatalogue();
  view.CrossSectionDisplayManager().SetCrossSectionDisplayType(catalogue.Items(catalogue.IndexOfID(102)));
  // The forces belong to the report shown, so the view is initialised again after the change of
  // report and before they are read.
  view.ReInitialize();
  ASSERT_TRUE(view.EquivalentForces().Present);
  const std::string line = view.DetermineTitleText()[3];
  // At a depth of 1.3 the vertical effective stress is -17 * 1.3 = -22.1, and over the plan area
  // of 10 by 10 that makes -2210. The search from position 0 tests the start of the line alone and
  // leaves the rest of the number and its unit open.
  EXPECT_EQ(line.rfind("Equivalent force is -2210", 0), 0U) << line;
  EXPECT_NE(line.find("at position (5.000, 5.000, -1.300)"), std::string::npos) << line;
  EXPECT_EQ(view.GetDescription(),
            "Calculation results, cross section B-B*, Phase_1 [Phase_1], Step 4, " + view.DisplayManager().GetTitle());
}

}  // namespace
}  // namespace vrk::visualization::cross_section_data_test
