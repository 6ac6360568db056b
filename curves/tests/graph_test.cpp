// Charts and the chart list: curves and their styles, axis descriptions,
// the clipboard curve, chart names and copies, and the chart and preview
// files (read back by Python's xml.etree and struct), damaged or unwritable.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "curves/charts/graph.h"
#include "curves/curves_errors.h"
#include "files/tests/test_support.h"
#include "model/definitions/data_model_texts.h"
#include "model/phases/phase_data.h"
#include "results/datamodel/data_model.h"
#include "runtime/format_settings.h"
#include "runtime/message_box.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::curves {
namespace {

// A project of a data model and no phases.
class TTestGraphProject : public IGraphProject {
 public:
  results::TDataModel* DataModel() override { return &Model; }
  const model::TPhaseDataList* PhaseList() override { return &Phases; }
  model::TProjectType ProjectType() override { return model::pt2DKindA; }
  files::TProjectDir* ProjectDir() override { return nullptr; }
  bool PhaseTimeSteps(const model::TPhaseData&, double& mTime, double& mDynTime) override {
    mTime = 0.5;
    mDynTime = 0.01;
    return true;
  }
  model::TPhaseDataList Phases;
  results::TDataModel Model{&Phases, nullptr};
};

class GraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model::InitializeDataModelTexts();
    InitializeCurveQuantityNames();
  }
  std::string Temp(const std::string& name) const { return (FFolder.Path() / name).string(); }

  TTestGraphProject FProject;
  runtime::TMessageBoxRecorder FBoxes;
  files::testing::TTempFolder FFolder;
};

TEST_F(GraphTest, CurvesTheirStylesAndNumbers) {
  TGraph graph(&FProject);
  EXPECT_EQ(graph.GraphType(), gtNormal);
  EXPECT_EQ(graph.SettingsFlags.XMax, 50);
  EXPECT_EQ(graph.SettingsFlags.GridStyle, psDot);
  EXPECT_EQ(graph.PSAEndTime, 10);
  graph.SettingsStrings.XLabel = "x";
  graph.SettingsStrings.YLabel = "y";
  graph.AddCurve();
  EXPECT_EQ(graph.SettingsStrings.XLabel, "x");
  graph.AddCurve();
  EXPECT_EQ(graph.SettingsStrings.XLabel, "");  // the second curve clears the labels
  graph.SettingsStrings.XLabel = "again";
  graph.AddCurve();
  EXPECT_EQ(graph.SettingsStrings.XLabel, "again");
  graph.AddCurve();
  graph.AddCurve();
  // Blue, red, fuchsia, aqua, lime: black is skipped while the reset new
  // curve counts as black.
  const TColor colours[] = {0xFF0000, 0x0000FF, 0xFF00FF, 0xFFFF00, 0x00FF00};
  const TPointShape shapes[] = {psCircle, psDiamond, psCross, psSquare, psCircle};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(graph.Curve(i).DisplayOptions().LineColor, colours[i]) << i;
    EXPECT_EQ(graph.Curve(i).DisplayOptions().MarkerColor, colours[i]) << i;
    EXPECT_EQ(graph.Curve(i).DisplayOptions().MarkerStyle, shapes[i]) << i;
    EXPECT_EQ(graph.Curve(i).CurveTitle, "Curve " + std::to_string(i + 1));
  }
  EXPECT_EQ(graph.SettingsFlags.ActiveCurve, 5);
  graph.DeleteCurve(0);
  graph.DeleteCurve(0);
  EXPECT_EQ(graph.SettingsFlags.NumCurves, 3);
  EXPECT_EQ(graph.Curve(0).CurveNo, 1);
  EXPECT_EQ(graph.Curve(2).CurveNo, 3);
  while (graph.SettingsFlags.NumCurves < 99) graph.AddCurve();
  EXPECT_TRUE(graph.OkToAddCurve());
  graph.AddCurve();
  EXPECT_FALSE(graph.OkToAddCurve());
  ASSERT_EQ(FBoxes.Entries().size(), 1U);
  EXPECT_EQ(FBoxes.Entries()[0].Text, "Maximum number of curves per chart reached.");
}

TEST_F(GraphTest, AxisDescriptionsAndUnits) {
  TGraph graph(&FProject);
  EXPECT_EQ(graph.GetAxesDescription(XAxis), "");
  EXPECT_THROW(graph.GetUnit(XAxis), runtime::EIndexOutOfBounds);
  TCurve& first = graph.AddCurve();
  first.PointX().FContourType = model::ctNone;
  first.PointX().FProjectDataType = pdtStep;
  first.PointY().FContourType = model::ctUy;
  EXPECT_EQ(graph.GetAxesDescription(XAxis), "Step");
  TCurve& second = graph.AddCurve();
  second.PointX().FContourType = model::ctNone;
  second.PointX().FProjectDataType = pdtStep;
  second.PointY().FContourType = model::ctUx;
  // Different quantities of one group: the group's caption.
  EXPECT_EQ(graph.GetAxesDescription(YAxis), "Displacement");
  graph.SetGraphType(gtFourierAmplitude);
  graph.SettingsFlags.SpecType = stPeriod;
  EXPECT_EQ(graph.GetAxesDescription(XAxis), "Wave period");
  EXPECT_EQ(graph.GetAxesDescription(YAxis), "Amplitude (Displacement)");
  EXPECT_EQ(graph.GetUnit(XAxis), "s");
  EXPECT_EQ(graph.GetUnit(YAxis), "");
  graph.SetGraphType(gtPSA);
  EXPECT_EQ(graph.GetAxesDescriptionWithUnits(XAxis), "Period [s]");
  graph.SetGraphType(gtArias);
  graph.SettingsFlags.IsAriasCurveInPercentage = true;
  EXPECT_EQ(graph.GetAxesDescription(YAxis), "Arias intensity");
  EXPECT_EQ(graph.GetUnit(YAxis), FProject.Model.GenInfo().UnitTypeToString(model::utPercentage));
  graph.SetGraphType(gtCrossSectionCurves);
  EXPECT_EQ(graph.GetAxesDescription(XAxis), "Length");
  graph.SetGraphType(static_cast<TGraphType>(12));
  EXPECT_THROW(graph.GetAxesDescription(XAxis), ECurvesError);
}

TEST_F(GraphTest, CommentsAndClipboardCurve) {
  TGraph graph(&FProject);
  graph.SettingsStrings.GeneralInfoStrings.Comments = std::string(40, 'c');
  EXPECT_EQ(graph.GetComments().size(), 40U);
  graph.SettingsStrings.GeneralInfoStrings.Comments = std::string(41, 'c');
  EXPECT_EQ(graph.GetComments().size(), 39U);
  graph.SettingsStrings.GeneralInfoStrings.Title = "Title";
  EXPECT_EQ(graph.GetComments(), "Title");

  const runtime::TFormatSettings saved = runtime::UserFormatSettings();
  runtime::TFormatSettings comma = saved;
  comma.DecimalSeparator = ",";
  runtime::SetUserFormatSettings(comma);
  graph.SettingsStrings.XLabel = "kept";
  graph.AddCurveFromClipboard("1\t2\r\n\r\nword\t3,5\t4\n7\n");
  runtime::SetUserFormatSettings(saved);
  const TCurve& curve = graph.Curve(0);
  EXPECT_EQ(graph.SettingsStrings.XLabel, "kept");
  ASSERT_EQ(curve.NumSteps, 2);
  EXPECT_EQ(curve.Points[0].FCoordinates[XAxis], 1);
  EXPECT_EQ(curve.Points[0].FCoordinates[YAxis], 2);
  EXPECT_EQ(curve.Points[1].FCoordinates[XAxis], 3.5);
  EXPECT_EQ(curve.Points[1].FCoordinates[YAxis], 4);
  EXPECT_EQ(curve.Points[1].FStepNo, 1);
  EXPECT_EQ(curve.Points[1].FPrevPoint, 0);
  EXPECT_EQ(curve.DataOrigin, cdoClipboard);
  ASSERT_EQ(curve.Phases.size(), 1U);
  EXPECT_TRUE(curve.Phases[0]->Enabled);
  EXPECT_EQ(curve.Phases[0]->ParentPhaseNo, -1);
  EXPECT_TRUE(graph.Changed());
}

TEST_F(GraphTest, NamesCopiesAndLegacyCharts) {
  TGraphList list(&FProject);
  list.AddNewGraph();
  list.AddNewGraph().SettingsStrings.ChartTitle = "Chart 3";
  EXPECT_EQ(list.AddNewGraph().SettingsStrings.ChartTitle, "Chart 2");
  EXPECT_EQ(list.AddNewGraph().SettingsStrings.ChartTitle, "Chart 4");
  list.GetGraph(0).AddCurve().CurveTitle = "First";
  TGraph& copy = list.CopyGraph(0);
  EXPECT_EQ(&copy, &list.GetGraph(1));
  EXPECT_EQ(copy.SettingsStrings.ChartTitle, "Chart 1 (Copy)");
  EXPECT_EQ(copy.SettingsFlags.ChartNo, 5);
  EXPECT_TRUE(copy.OnDisk());
  ASSERT_EQ(copy.NrCurves(), 1);
  EXPECT_EQ(copy.Curve(0).CurveTitle, "First");
  EXPECT_TRUE(list.GetGraph(0).OnDisk());  // writing it marked it stored

  pugi::xml_document legacy;
  ASSERT_TRUE(
      legacy.load_string("<Graph><Settings><PSACurve>true</PSACurve><IsSpectrum>true</IsSpectrum><XLin>false</XLin>"
                         "<XMin>1,5</XMin><YMin>-2</YMin><Exchange>T</Exchange><NumCurves>7</NumCurves></Settings>"
                         "<Curves><Curve/><Curve/></Curves></Graph>"));
  TGraph old(&FProject);
  old.LoadFromXML(legacy.child("Graph"));
  EXPECT_EQ(old.GraphType(), gtFourierPower);
  EXPECT_FALSE(old.SettingsFlags.Exchange);
  // Exchanged on reading.
  EXPECT_TRUE(old.SettingsFlags.XLin);
  EXPECT_FALSE(old.SettingsFlags.YLin);
  EXPECT_EQ(old.SettingsFlags.XMin, -2);
  EXPECT_EQ(old.SettingsFlags.YMin, 1.5);
  // The curves read are counted, whatever the file says.
  EXPECT_EQ(old.SettingsFlags.NumCurves, 2);
  EXPECT_TRUE(old.ShowLegend);
  EXPECT_EQ(old.PSAEndTime, 10);
}

TEST_F(GraphTest, ChartAndPreviewFiles) {
  const std::string gxl = Temp("p.gxl"), gpv = Temp("p.gpv");
  TGraphList list(&FProject);
  ASSERT_TRUE(list.LoadFromFiles(gxl, gpv));  // nothing there yet
  TGraph& first = list.AddNewGraph();
  first.AddCurve().CurveTitle = "A";
  first.SettingsFlags.XMin = 1.0 / 3;
  first.SettingsFlags.Orthonormal = true;
  first.OnCreateMetaFile = [](TGraph&) { return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 1, 2}; };
  first.Save();
  list.AddNewGraph();  // never stored: no record
  TGraph& third = list.AddNewGraph();
  third.Save();  // stored without a picture: N = 0
  third.SetGraphType(gtCrossSectionCurves);
  third.CsCurveGraphState()->CrossSectionCurvesData().StepNames = {"Step 1"};
  ASSERT_TRUE(list.SaveToFiles(gxl, gpv).Ok);

  const auto python = test_support::RunNumpy(
      "import xml.etree.ElementTree as ET, struct\nr = ET.parse('" + gxl +
      "').getroot()\nprint(len(r))\ng = r[0]\nprint(1 if [e.tag for e in g] == ['Version', 'Settings', 'Curves', "
      "'Data'] else 0)\ns = g.find('Settings')\nprint(1 if s.find('Orthonormal').text == 'true' and "
      "s.find('XLin').text == 'true' and s.find('Exchange').text == 'false' else 0)\nprint(1 if "
      "s.find('XMin').text == '0.333333' else 0)\nprint(1 if [e.tag for e in s][:4] == ['XLin', 'YLin', "
      "'XAutoScale', 'YAutoScale'] and [e.tag for e in s][-1] == 'IsAriasCurveInPercentage' else 0)\n"
      "print(r[1].find('Settings').find('LineVariableMode').text, "
      "int(r[1].find('Data').find('CrossSectionCurvesData').find('StepNames')[0].text == 'Step 1'))\n"
      "b = open('" +
      gpv +
      "', 'rb').read()\nn = struct.unpack_from('<i', b, 0)[0]\nprint(n, int(b[4:4 + n] == "
      "b'\\x89PNG\\x01\\x02'), struct.unpack_from('<i', b, 4 + n)[0], len(b) - 8 - n)");
  if (!python) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not installed";
  EXPECT_EQ(*python, (std::vector<double>{2, 1, 1, 1, 1, 0, 1, 6, 1, 0, 0}));

  TGraphList back(&FProject);
  ASSERT_TRUE(back.LoadFromFiles(gxl, gpv));
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.GetGraph(0).Preview(), (std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 1, 2}));
  EXPECT_TRUE(back.GetGraph(1).Preview().empty());
  EXPECT_EQ(back.GetGraph(1).GraphType(), gtCrossSectionCurves);
  EXPECT_NEAR(back.GetGraph(0).SettingsFlags.XMin, 0.333333, 1e-12);
  EXPECT_TRUE(FBoxes.Entries().empty());
}

TEST_F(GraphTest, DamagedFilesAreRefusedAndNeverOverwritten) {
  const std::string gxl = Temp("d.gxl"), gpv = Temp("d.gpv");
  {
    TGraphList list(&FProject);
    list.LoadFromFiles(gxl, gpv);
    list.AddNewGraph().Save();
    list.AddNewGraph().Save();
    ASSERT_TRUE(list.SaveToFiles(gxl, gpv).Ok);
  }
  // Preview counts that are negative or run past the end: refused, nothing
  // allocated for them.
  for (const std::string& bytes : {std::string("\xff\xff\xff\xff", 4),
                                   std::string("\x10\x00\x00\x00"
                                               "ab",
                                               6),
                                   std::string("\x00\x00\x00", 3)}) {
    files::testing::WriteFileBytes(gpv, bytes);
    TGraphList list(&FProject);
    list.LoadFromFiles(gxl, gpv);
    EXPECT_EQ(list.Count(), 2);
    ASSERT_FALSE(FBoxes.Entries().empty());
    EXPECT_EQ(FBoxes.Entries().back().Text, "Unable to load the curves.");
    EXPECT_TRUE(list.GetGraph(0).Preview().empty());
    FBoxes.Clear();
  }
  // A chart file that fails part-way: the charts before the failure stay,
  // and the list is not written back over the file.
  const std::string good = files::testing::ReadFileBytes(gxl);
  std::string damaged = good;
  const std::size_t second = damaged.rfind("<XLin>");
  damaged.replace(second, 10, "<XLin>maybe");
  files::testing::WriteFileBytes(gxl, damaged);
  TGraphList partial(&FProject);
  EXPECT_TRUE(partial.LoadFromFiles(gxl, gpv));
  EXPECT_EQ(partial.Count(), 1);
  EXPECT_EQ(FBoxes.Entries().front().Text, "Unable to load the charts");
  const TGraphListResult refused = partial.SaveToFiles(gxl, gpv);
  EXPECT_FALSE(refused.Ok);
  EXPECT_FALSE(refused.Error.empty());
  EXPECT_EQ(files::testing::ReadFileBytes(gxl), damaged);

  // A save that cannot write keeps the old files and says so.
  files::testing::WriteFileBytes(gxl, good);
  TGraphList list(&FProject);
  list.LoadFromFiles(gxl, gpv);
  list.AddNewGraph().Save();
  const std::string oldPreview = files::testing::ReadFileBytes(gpv);
  ASSERT_EQ(::chmod(FFolder.Path().c_str(), 0500), 0);
  const bool writable = ::access(FFolder.Path().c_str(), W_OK) == 0;  // root writes anyway
  const TGraphListResult failed = list.SaveToFiles(gxl, gpv);
  ::chmod(FFolder.Path().c_str(), 0700);
  if (!writable) {
    EXPECT_FALSE(failed.Ok);
    EXPECT_FALSE(failed.Error.empty());
    EXPECT_EQ(files::testing::ReadFileBytes(gxl), good);
    EXPECT_EQ(files::testing::ReadFileBytes(gpv), oldPreview);
  }
  // The same through a path that is a folder.
  std::filesystem::create_directories(Temp("folder.gxl"));
  const TGraphListResult intoFolder = list.SaveToFiles(Temp("folder.gxl"), Temp("folder.gpv"));
  EXPECT_FALSE(intoFolder.Ok);
}

}  // namespace
}  // namespace vrk::curves
