// Charts and the chart list: curves and their styles, axis descriptions,
// the clipboard curve, chart names and copies, and the chart and preview
// files (read back by Python's xml.etree and struct), damaged or unwritable.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <utility>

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
  // While FailOnMemory is set the call throws instead of returning, so a test can make reading a
  // chart fail at the point where the project is asked for its data model.
  results::TDataModel* DataModel() override {
    if (FailOnMemory) throw std::bad_alloc();
    return &Model;
  }
  const model::TPhaseDataList* PhaseList() override { return &Phases; }
  model::TProjectType ProjectType() override { return model::pt2DKindA; }
  files::TProjectDir* ProjectDir() override { return nullptr; }
  // Every phase gets the same two times and the call always succeeds; the phase passed in is not
  // looked at.
  bool PhaseTimeSteps(const model::TPhaseData&, double& mTime, double& mDynTime) override {
    mTime = 0.5;
    mDynTime = 0.01;
    return true;
  }
  // Must stay declared before Model, which is built with its address: members are built in this
  // order and destroyed in reverse, so the list outlives the model.
  model::TPhaseDataList Phases;
  results::TDataModel Model{&Phases, nullptr};
  // The data model cannot be had: as when memory runs out.
  bool FailOnMemory = false;
};

class GraphTest : public ::testing::Test {
 protected:
  // The tests compare axis captions such as "Step" and "Displacement" as text, so the name tables
  // are filled before any chart is made.
  void SetUp() override {
    model::InitializeDataModelTexts();
    InitializeCurveQuantityNames();
  }
  std::string Temp(const std::string& name) const { return (FFolder.Path() / name).string(); }

  // Charts and lists are built in the test bodies with a pointer to this project; as a member of
  // the fixture it outlives them all.
  TTestGraphProject FProject;
  // The fixture is built anew for each test, so the recorded boxes start empty; tests that run
  // several cases clear them between cases.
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
  // Set again to show that only the step from one curve to two clears the labels: the third curve
  // leaves them alone.
  graph.SettingsStrings.XLabel = "again";
  graph.AddCurve();
  EXPECT_EQ(graph.SettingsStrings.XLabel, "again");
  graph.AddCurve();
  graph.AddCurve();
  // Blue, red, fuchsia, aqua, lime: black is skipped while the reset new
  // curve counts as black.
  const TColor colours[] = {0xFF0000, 0x0000FF, 0xFF00FF, 0xFFFF00, 0x00FF00};
  // Four shapes take turns, so the fifth curve (i = 4) is a circle again, while its colour is
  // still a new one.
  const TPointShape shapes[] = {psCircle, psDiamond, psCross, psSquare, psCircle};
  for (int i = 0; i < 5; ++i) {
    // TColor holds blue in the high byte and red in the low one: 0xFF0000 is blue and 0x0000FF is
    // red.
    EXPECT_EQ(graph.Curve(i).DisplayOptions().LineColor, colours[i]) << i;
    EXPECT_EQ(graph.Curve(i).DisplayOptions().MarkerColor, colours[i]) << i;
    EXPECT_EQ(graph.Curve(i).DisplayOptions().MarkerStyle, shapes[i]) << i;
    EXPECT_EQ(graph.Curve(i).CurveTitle, "Curve " + std::to_string(i + 1));
  }
  // ActiveCurve counts from 1 while Curve(i) counts from 0, so 5 stands for the curve at index 4.
  EXPECT_EQ(graph.SettingsFlags.ActiveCurve, 5);
  // Deleting index 0 twice removes the first two curves. The three that remain are numbered 1 to 3
  // again and do not keep their old 3 to 5.
  graph.DeleteCurve(0);
  graph.DeleteCurve(0);
  EXPECT_EQ(graph.SettingsFlags.NumCurves, 3);
  EXPECT_EQ(graph.Curve(0).CurveNo, 1);
  EXPECT_EQ(graph.Curve(2).CurveNo, 3);
  while (graph.SettingsFlags.NumCurves < 99) graph.AddCurve();
  // With 99 curves one more is still allowed; with 100 the answer is false and the message
  // appears. The single box recorded shows that the first call asked nothing of the user.
  EXPECT_TRUE(graph.OkToAddCurve());
  graph.AddCurve();
  EXPECT_FALSE(graph.OkToAddCurve());
  ASSERT_EQ(FBoxes.Entries().size(), 1U);
  EXPECT_EQ(FBoxes.Entries()[0].Text, "Maximum number of curves per chart reached.");
}

TEST_F(GraphTest, AxisDescriptionsAndUnits) {
  TGraph graph(&FProject);
  // A chart without curves has an empty description, but asking for its unit throws, so a caller
  // needs at least one curve before it calls GetUnit.
  EXPECT_EQ(graph.GetAxesDescription(XAxis), "");
  EXPECT_THROW(graph.GetUnit(XAxis), runtime::EIndexOutOfBounds);
  TCurve& first = graph.AddCurve();
  // With ctNone as contour type the axis takes its caption from the project data type, here the
  // step number.
  first.PointX().FContourType = model::ctNone;
  first.PointX().FProjectDataType = pdtStep;
  first.PointY().FContourType = model::ctUy;
  EXPECT_EQ(graph.GetAxesDescription(XAxis), "Step");
  // A step number has no unit: no empty brackets.
  EXPECT_EQ(graph.GetUnit(XAxis), "");
  EXPECT_EQ(graph.GetAxesDescriptionWithUnits(XAxis), "Step");
  // Both curves share the step on x but differ on y (ctUy and ctUx), so only the y caption has to
  // fall back on something common to both.
  TCurve& second = graph.AddCurve();
  second.PointX().FContourType = model::ctNone;
  second.PointX().FProjectDataType = pdtStep;
  second.PointY().FContourType = model::ctUx;
  // Different quantities of one group: the group's caption.
  EXPECT_EQ(graph.GetAxesDescription(YAxis), "Displacement");
  // From here on the kind of chart decides the captions, with the same two curves. For a Fourier
  // chart SpecType picks the x caption, and the y caption wraps the one the curves gave before:
  // "Displacement" becomes "Amplitude (Displacement)".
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
  // Compared with the model's own text for the unit, so the test does not depend on how a
  // percentage is written.
  EXPECT_EQ(graph.GetUnit(YAxis), FProject.Model.GenInfo().UnitTypeToString(model::utPercentage));
  graph.SetGraphType(gtCrossSectionCurves);
  EXPECT_EQ(graph.GetAxesDescription(XAxis), "Length");
  // A chart kind the caption code does not handle has to raise an error rather than yield an empty
  // caption.
  graph.SetGraphType(static_cast<TGraphType>(12));
  EXPECT_THROW(graph.GetAxesDescription(XAxis), ECurvesError);
}

TEST_F(GraphTest, CommentsAndClipboardCurve) {
  TGraph graph(&FProject);
  // Forty characters come back whole, but 41 are cut to 39 and not to 40: a text over the limit
  // ends up shorter than the longest one that fits.
  graph.SettingsStrings.GeneralInfoStrings.Comments = std::string(40, 'c');
  EXPECT_EQ(graph.GetComments().size(), 40U);
  graph.SettingsStrings.GeneralInfoStrings.Comments = std::string(41, 'c');
  EXPECT_EQ(graph.GetComments().size(), 39U);
  graph.SettingsStrings.GeneralInfoStrings.Title = "Title";
  // The comments are still 41 characters long here, so a title, once set, takes precedence over
  // them.
  EXPECT_EQ(graph.GetComments(), "Title");

  // The format settings are global. They are put back straight after the clipboard is read and
  // before the first ASSERT, which could leave the test early with the comma still set for the
  // tests that follow.
  const runtime::TFormatSettings saved = runtime::UserFormatSettings();
  runtime::TFormatSettings comma = saved;
  comma.DecimalSeparator = ",";
  runtime::SetUserFormatSettings(comma);
  graph.SettingsStrings.XLabel = "kept";
  // Line by line: "1, 2" gives the point (1, 2), the empty line is skipped, "word, 3,5, 4" passes
  // over the word and gives (3.5, 4), and the lone 7 has no partner and gives no point. Two points
  // remain, whichever line ending is used.
  graph.AddCurveFromClipboard("1\t2\r\n\r\nword\t3,5\t4\n7\n");
  runtime::SetUserFormatSettings(saved);
  const TCurve& curve = graph.Curve(0);
  EXPECT_EQ(graph.SettingsStrings.XLabel, "kept");
  ASSERT_EQ(curve.NumSteps, 2);
  EXPECT_EQ(curve.Points[0].FCoordinates[XAxis], 1);
  EXPECT_EQ(curve.Points[0].FCoordinates[YAxis], 2);
  EXPECT_EQ(curve.Points[1].FCoordinates[XAxis], 3.5);
  EXPECT_EQ(curve.Points[1].FCoordinates[YAxis], 4);
  // Points are numbered from 0 and each one names its predecessor: the second has step 1 and
  // previous point 0.
  EXPECT_EQ(curve.Points[1].FStepNo, 1);
  EXPECT_EQ(curve.Points[1].FPrevPoint, 0);
  EXPECT_EQ(curve.DataOrigin, cdoClipboard);
  // The project has no phases, so the curve brings one phase entry of its own, enabled and with -1
  // as its parent number.
  ASSERT_EQ(curve.Phases.size(), 1U);
  EXPECT_TRUE(curve.Phases[0]->Enabled);
  EXPECT_EQ(curve.Phases[0]->ParentPhaseNo, -1);
  EXPECT_TRUE(graph.Changed());
}

TEST_F(GraphTest, NamesCopiesAndLegacyCharts) {
  TGraphList list(&FProject);
  list.AddNewGraph();
  // The second chart takes the name "Chart 3" by hand. The next new one gets the lowest number no
  // title uses, 2, and the one after skips the taken 3 and gets 4. Numbering by count alone would
  // have given "Chart 3" twice.
  list.AddNewGraph().SettingsStrings.ChartTitle = "Chart 3";
  EXPECT_EQ(list.AddNewGraph().SettingsStrings.ChartTitle, "Chart 2");
  EXPECT_EQ(list.AddNewGraph().SettingsStrings.ChartTitle, "Chart 4");
  list.GetGraph(0).AddCurve().CurveTitle = "First";
  TGraph& copy = list.CopyGraph(0);
  // The copy goes directly behind its source and not to the end of the list, yet its chart number
  // is 5, following the four charts already there.
  EXPECT_EQ(&copy, &list.GetGraph(1));
  EXPECT_EQ(copy.SettingsStrings.ChartTitle, "Chart 1 (Copy)");
  EXPECT_EQ(copy.SettingsFlags.ChartNo, 5);
  // Source and copy both count as stored afterwards, although no file was written for either.
  EXPECT_TRUE(copy.OnDisk());
  ASSERT_EQ(copy.NrCurves(), 1);
  EXPECT_EQ(copy.Curve(0).CurveTitle, "First");
  EXPECT_TRUE(list.GetGraph(0).OnDisk());  // writing it marked it stored

  pugi::xml_document legacy;
  // Exchange is "T", so the axes are swapped while reading: XLin false ends up in YLin, XMin "1,5"
  // becomes YMin 1.5, and YMin -2 becomes XMin. The flag is then false, so the swap is not applied
  // a second time. With PSACurve and IsSpectrum both true, the chart becomes a power spectrum.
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
  // The file says nothing about the legend or the end time, so both have their default values.
  EXPECT_TRUE(old.ShowLegend);
  EXPECT_EQ(old.PSAEndTime, 10);
}

// What becomes of a chart whose view closes: the question the user may
// cancel, and the one before a close of its project the user cannot keep
// from happening (Yes and No only). A stored chart is saved without a
// question, an unchanged one is left alone.
TEST_F(GraphTest, SaveQuestionsBeforeItsViewCloses) {
  constexpr const char* kMayCancel = "Chart has changed. Do you want to save it?";
  constexpr const char* kForced = "Chart has changed. Do you want to save it? (The project will be closed either way.)";
  struct TCase {
    const char* Name;
    bool Forced, Stored, Changed;
    int Answer;
    const char* Asked;  // null: no question
    int Buttons;
    // What must hold afterwards: whether the view may close, whether the chart is stored, whether
    // it still counts as changed, and whether a preview was taken.
    bool MayClose, OnDisk, ChangedAfter, Pictured;
  };
  // Answering No drops the changes: the chart is no longer marked as changed though nothing was
  // stored. Cancel alone leaves the mark and keeps the view open. The stored rows carry the
  // answers No and Cancel, which would prevent saving if a question were asked after all.
  const TCase cases[] = {
      {"forced, new, Yes", true, false, true, runtime::IDYES, kForced, runtime::MB_YESNO, true, true, false, true},
      {"forced, new, No", true, false, true, runtime::IDNO, kForced, runtime::MB_YESNO, true, false, false, false},
      {"forced, stored", true, true, true, runtime::IDNO, nullptr, 0, true, true, false, true},
      {"forced, unchanged", true, false, false, runtime::IDYES, nullptr, 0, true, false, false, false},
      {"may cancel, new, Cancel", false, false, true, runtime::IDCANCEL, kMayCancel, runtime::MB_YESNOCANCEL, false,
       false, true, false},
      {"may cancel, new, No", false, false, true, runtime::IDNO, kMayCancel, runtime::MB_YESNOCANCEL, true, false,
       false, false},
      {"may cancel, stored", false, true, true, runtime::IDCANCEL, nullptr, 0, true, true, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TGraph graph(&FProject);
    // Done before the picture callback is set, so this first save is not counted in pictures.
    // SetChanged has to come later, because saving clears the mark.
    if (c.Stored) graph.Save();
    int pictures = 0;
    // Counts the calls and returns three arbitrary bytes; the chart stores them as its preview
    // without needing a real image.
    graph.OnCreateMetaFile = [&pictures](TGraph&) {
      ++pictures;
      return std::vector<std::uint8_t>{1, 2, 3};
    };
    graph.SetChanged(c.Changed);
    FBoxes.Clear();
    FBoxes.DefaultAnswer = c.Answer;
    // The forced variant is called without a result, so this starting value is what its rows are
    // compared with.
    bool mayClose = true;
    if (c.Forced)
      graph.SaveChangesBeforeForcedClose();
    else
      mayClose = graph.SaveChangesQuery();
    if (c.Asked == nullptr) {
      EXPECT_TRUE(FBoxes.Entries().empty());
    } else {
      ASSERT_EQ(FBoxes.Entries().size(), 1u);
      EXPECT_EQ(FBoxes.Entries()[0].Text, c.Asked);
      // The low four bits of the flags hold the kind of buttons. Masking them leaves the icon bits
      // out of the comparison.
      EXPECT_EQ(FBoxes.Entries()[0].Flags & 0xF, c.Buttons);
    }
    EXPECT_EQ(mayClose, c.MayClose);
    EXPECT_EQ(graph.OnDisk(), c.OnDisk);
    EXPECT_EQ(graph.Changed(), c.ChangedAfter);
    EXPECT_EQ(pictures, c.Pictured ? 1 : 0) << "a saved chart takes its preview";
  }
}

TEST_F(GraphTest, ChartAndPreviewFiles) {
  const std::string gxl = Temp("p.gxl"), gpv = Temp("p.gpv");
  TGraphList list(&FProject);
  // Missing files are no failure: loading succeeds and the list is empty.
  ASSERT_TRUE(list.LoadFromFiles(gxl, gpv));  // nothing there yet
  TGraph& first = list.AddNewGraph();
  first.AddCurve().CurveTitle = "A";
  // One third has no finite decimal form. The file keeps six digits, "0.333333", and that rounded
  // value is what comes back on reading, not the original.
  first.SettingsFlags.XMin = 1.0 / 3;
  first.SettingsFlags.Orthonormal = true;
  first.OnCreateMetaFile = [](TGraph&) { return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G', 1, 2}; };
  first.Save();
  // Left out of both files, so the chart file has two entries and the third chart is the second of
  // them, r[1] in the script below.
  list.AddNewGraph();  // never stored: no record
  TGraph& third = list.AddNewGraph();
  third.Save();  // stored without a picture: N = 0
  // Changed after its Save and still written with the new kind and step names: SaveToFiles writes
  // stored charts as they are at that moment.
  third.SetGraphType(gtCrossSectionCurves);
  third.CsCurveGraphState()->CrossSectionCurvesData().StepNames = {"Step 1"};
  ASSERT_TRUE(list.SaveToFiles(gxl, gpv).Ok);

  // An independent reader checks the layout, so an error made alike in writing and reading would
  // not go unnoticed. A preview record is a four-byte little-endian count followed by that many
  // bytes.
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
  // In printing order: two charts, four checks of the first chart, LineVariableMode 0 and the step
  // name found, then the previews. The first has 6 bytes and they match, the second has 0, and
  // nothing follows: 4 + 6 + 4 = 14 bytes, less 8 and 6.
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

// Preview records written by Python's struct: what is wrong with them is
// named with the file, the charts keep the pictures read before the fault,
// and the file stays as it was until the previews change; then it is kept
// beside the new one.
TEST_F(GraphTest, DamagedPreviewsAreNamedAndKept) {
  const std::string gxl = Temp("d.gxl"), gpv = Temp("d.gpv");
  {
    // Two stored charts, so a sound preview file holds two records. The cases below damage the
    // preview file only.
    TGraphList list(&FProject);
    list.LoadFromFiles(gxl, gpv);
    list.AddNewGraph().Save();
    list.AddNewGraph().Save();
    ASSERT_TRUE(list.SaveToFiles(gxl, gpv).Ok);
  }
  // The preview file as Python's struct packs it; nothing when Python fails.
  const auto records = [&gpv](const std::string& packing) -> std::optional<std::string> {
    // The script stands in double quotes for the shell, so the packing texts may use single quotes
    // only; a double quote would end the argument.
    const std::string command =
        "/usr/bin/python3 -c \"import struct; open('" + gpv + "', 'wb').write(" + packing + ")\" 2>/dev/null";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return files::testing::ReadFileBytes(gpv);
  };
  // The faults count pictures from 1 and bytes as found. Three zero counts make 12 bytes, of which
  // two charts use 8, so 4 are left over. In the second case of a cut picture the first one is
  // whole, and its 3 bytes stay with the chart.
  const struct {
    const char* What;
    std::string Packing;  // Python's struct builds the file
    const char* Fault;    // empty: read cleanly
    std::size_t FirstPicture;
  } cases[] = {
      {"a negative count", "struct.pack('<i', -1)", "picture 1 declares -1 bytes", 0},
      {"the first picture cut", "struct.pack('<i', 16) + b'ab'", "picture 1 declares 16 bytes, and 2 are left", 0},
      {"the second picture cut", "struct.pack('<i', 3) + b'PNG' + struct.pack('<i', 300) + b'x' * 100",
       "picture 2 declares 300 bytes, and 100 are left", 3},
      {"a count cut", "bytes(3)", "the record of picture 1 ends after 3 of its 4 count bytes", 0},
      {"a record too many", "struct.pack('<iii', 0, 0, 0)", "4 bytes follow the picture of the last chart", 0},
      {"no pictures written yet", "b''", "", 0},
      {"two empty pictures", "struct.pack('<ii', 0, 0)", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    const std::optional<std::string> bytes = records(c.Packing);
    if (!bytes) VRK_SKIP_UNLESS_CI() << "python3 is not installed";
    // A file kept by the previous case would spoil the checks of the name and the bytes kept in
    // this one.
    std::filesystem::remove(gpv + ".unread");
    FBoxes.Clear();
    {
      TGraphList list(&FProject);
      list.LoadFromFiles(gxl, gpv);
      ASSERT_EQ(list.Count(), 2);
      EXPECT_EQ(list.GetGraph(0).Preview().size(), c.FirstPicture);
      if (*c.Fault == '\0') {
        EXPECT_TRUE(FBoxes.Entries().empty());
        EXPECT_TRUE(list.LoadedCleanly());
      } else {
        ASSERT_EQ(FBoxes.Entries().size(), 1u);
        EXPECT_EQ(FBoxes.Entries()[0].Caption, "Loading curves");
        EXPECT_EQ(FBoxes.Entries()[0].Text,
                  "Unable to load the curves.\nThe chart pictures of " + gpv + " could not be read: " + c.Fault + ".");
      }
      // Nothing changed: nothing written.
      const TGraphListResult unchanged = list.SaveToFiles(gxl, gpv);
      EXPECT_TRUE(unchanged.Ok);
      EXPECT_TRUE(unchanged.Kept.empty());
      EXPECT_EQ(files::testing::ReadFileBytes(gpv), *bytes);
      // A new preview is enough to make the list write its files; the chart itself needs no Save.
      list.GetGraph(1).SetPreview({1, 2, 3});
      const TGraphListResult changed = list.SaveToFiles(gxl, gpv);
      EXPECT_TRUE(changed.Ok) << changed.Error;
      if (*c.Fault == '\0') {
        EXPECT_TRUE(changed.Kept.empty());
      } else {
        // Kept pairs the original path with the one the old file now has. There is one entry
        // because the chart file was read without fault and needs no copy.
        ASSERT_EQ(changed.Kept.size(), 1u);
        EXPECT_EQ(changed.Kept[0], std::make_pair(gpv, gpv + ".unread"));
        EXPECT_EQ(files::testing::ReadFileBytes(gpv + ".unread"), *bytes);
      }
    }
    // A fresh list shows that the new preview file is well formed in every case, including those
    // that began with a damaged one.
    TGraphList back(&FProject);
    back.LoadFromFiles(gxl, gpv);
    EXPECT_EQ(back.GetGraph(1).Preview(), (std::vector<std::uint8_t>{1, 2, 3}));
  }
}

// Chart files that hold what the list does not know: the charts it can
// read are read, the user is told what else the file holds, and the file
// is kept beside the new one when the charts are written.
TEST_F(GraphTest, ChartFilesWithUnknownContentAreNamedAndKept) {
  const std::string gxl = Temp("c.gxl"), gpv = Temp("c.gpv");
  {
    TGraphList list(&FProject);
    list.LoadFromFiles(gxl, gpv);
    list.AddNewGraph().Save();
    list.AddNewGraph().Save();
    ASSERT_TRUE(list.SaveToFiles(gxl, gpv).Ok);
  }
  const std::string good = files::testing::ReadFileBytes(gxl);
  const std::string previews = files::testing::ReadFileBytes(gpv);
  // The text is cut after its first line, the XML declaration, and after the next one, which opens
  // the list. The cases can then put an element before the list, inside it or behind it.
  const std::size_t lineEnd = good.find('\n');
  const std::string declaration = good.substr(0, lineEnd + 1);
  const std::string body = good.substr(lineEnd + 1);
  const std::size_t secondLine = body.find('\n');
  const struct {
    const char* What;
    std::string Text;
    const char* Named;  // part of the message
    int Charts;
  } cases[] = {
      {"a note before the list", declaration + "<Note/>\n" + body, "it holds an element <Note> before the chart list",
       2},
      {"the declaration swapped with the list's first line",
       body.substr(0, secondLine + 1) + declaration + body.substr(secondLine + 1),
       "Error parsing document declaration/processing instruction", 0},
      {"a second declaration behind the list", good + "<?xml version=\"1.0\"?>\n",
       "the XML declaration is not at its start", 2},
      {"an unknown entry in the list",
       declaration + body.substr(0, secondLine + 1) + "  <Legend/>\n" + body.substr(secondLine + 1),
       "entry 1 of the chart list is an element <Legend>, which is no chart", 2},
      {"no chart list", declaration + "<Charts/>\n", "it holds an element <Charts> before the chart list", 0},
      {"a chart that fails part-way",
       [&] {
         // The last <XLin> belongs to the second chart. Ten characters are replaced, the length of
         // "<XLin>true", so the closing tag stays and the XML is still well formed. Only the value
         // cannot be read, which costs that chart and not the first.
         std::string damaged = good;
         damaged.replace(damaged.rfind("<XLin>"), 10, "<XLin>maybe");
         return damaged;
       }(),
       "Cannot convert value to bool", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    files::testing::WriteFileBytes(gxl, c.Text);
    // The previous case ended by saving added charts, so the previews are put back to the two
    // records that match the original charts.
    files::testing::WriteFileBytes(gpv, previews);
    std::filesystem::remove(gxl + ".unread");
    FBoxes.Clear();
    TGraphList list(&FProject);
    list.LoadFromFiles(gxl, gpv);
    EXPECT_EQ(list.Count(), c.Charts);
    EXPECT_FALSE(list.LoadedCleanly());
    // More than one box is allowed here, but the first has to be the one about the chart file.
    ASSERT_FALSE(FBoxes.Entries().empty());
    EXPECT_EQ(FBoxes.Entries()[0].Caption, "charts");
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // message begins with the given text. The reason may stand anywhere behind it.
    EXPECT_EQ(FBoxes.Entries()[0].Text.rfind("Unable to load the charts\n" + gxl + ": ", 0), 0u)
        << FBoxes.Entries()[0].Text;
    EXPECT_NE(FBoxes.Entries()[0].Text.find(c.Named), std::string::npos) << FBoxes.Entries()[0].Text;
    // Only looked at: the files stay as they are.
    EXPECT_TRUE(list.SaveToFiles(gxl, gpv).Ok);
    EXPECT_EQ(files::testing::ReadFileBytes(gxl), c.Text);
    EXPECT_FALSE(std::filesystem::exists(gxl + ".unread"));
    // Changed: the file as it was is kept beside the new one, once.
    list.AddNewGraph().Save();
    const TGraphListResult changed = list.SaveToFiles(gxl, gpv);
    EXPECT_TRUE(changed.Ok) << changed.Error;
    ASSERT_FALSE(changed.Kept.empty());
    // Only the first entry is compared and has to be the chart file; others may follow it.
    EXPECT_EQ(changed.Kept[0], std::make_pair(gxl, gxl + ".unread"));
    EXPECT_EQ(files::testing::ReadFileBytes(gxl + ".unread"), c.Text);
    list.AddNewGraph().Save();
    EXPECT_TRUE(list.SaveToFiles(gxl, gpv).Kept.empty()) << "the new file is the list's own";
    EXPECT_FALSE(std::filesystem::exists(gxl + ".unread2"));
    pugi::xml_document written;
    ASSERT_TRUE(written.load_file(gxl.c_str()));
    // The charts that were read plus the two added since: 1 + 2 = 3 for the damaged chart. All
    // children are counted, so an unknown entry such as <Legend/> would show up here if it were
    // carried over.
    EXPECT_EQ(std::distance(written.child("GraphList").begin(), written.child("GraphList").end()), c.Charts + 2);
  }
}

TEST_F(GraphTest, ListsOnlyLookedAtWriteNothingAndFailuresKeepTheOldFiles) {
  const std::string gxl = Temp("d.gxl"), gpv = Temp("d.gpv");
  {
    // No files: a list that stays empty makes none.
    TGraphList list(&FProject);
    ASSERT_TRUE(list.LoadFromFiles(gxl, gpv));
    EXPECT_TRUE(list.SaveToFiles(gxl, gpv).Ok);
    EXPECT_FALSE(std::filesystem::exists(gxl));
    EXPECT_FALSE(std::filesystem::exists(gpv));
    // The same list that has just written nothing does write once it holds stored charts.
    list.AddNewGraph().Save();
    list.AddNewGraph().Save();
    ASSERT_TRUE(list.SaveToFiles(gxl, gpv).Ok);
  }
  const std::string good = files::testing::ReadFileBytes(gxl);
  const std::string oldPreview = files::testing::ReadFileBytes(gpv);
  {
    // Read and written again unchanged: not even the modification time
    // moves.
    const auto before = std::filesystem::last_write_time(gxl);
    TGraphList list(&FProject);
    list.LoadFromFiles(gxl, gpv);
    EXPECT_TRUE(list.SaveToFiles(gxl, gpv).Ok);
    // The time shows a rewrite even if it produced the same bytes, which a comparison of the
    // contents would miss.
    EXPECT_EQ(std::filesystem::last_write_time(gxl), before);
  }
  {
    // Running out of memory is told as such, not as a damaged file.
    FProject.FailOnMemory = true;
    TGraphList list(&FProject);
    list.LoadFromFiles(gxl, gpv);
    // Switched off at once, because the list further down has to read the same files normally.
    FProject.FailOnMemory = false;
    // Once: the pictures of the charts not read are no fault of theirs.
    ASSERT_EQ(FBoxes.Entries().size(), 1u);
    EXPECT_EQ(FBoxes.Entries()[0].Text,
              "Unable to load the charts\n" + gxl + ": there is not enough memory to read it");
    EXPECT_FALSE(list.LoadedCleanly());
    FBoxes.Clear();
  }

  // A save that cannot write keeps the old files and says so.
  TGraphList list(&FProject);
  // The list reads the two sound charts and gets a third, so the save that follows has something
  // to write and cannot succeed by doing nothing.
  list.LoadFromFiles(gxl, gpv);
  list.AddNewGraph().Save();
  // Without write permission on the folder no file can be created or renamed in it, though the
  // files already there can still be read.
  ASSERT_EQ(::chmod(FFolder.Path().c_str(), 0500), 0);
  // Has to be asked while the folder is locked; once the mode is restored the answer would be yes
  // for everybody.
  const bool writable = ::access(FFolder.Path().c_str(), W_OK) == 0;  // root writes anyway
  // The folder is unlocked right after this call and before the checks, so it can be cleaned up
  // even if one of them fails.
  const TGraphListResult failed = list.SaveToFiles(gxl, gpv);
  ::chmod(FFolder.Path().c_str(), 0700);
  if (!writable) {
    EXPECT_FALSE(failed.Ok);
    EXPECT_FALSE(failed.Error.empty());
    EXPECT_EQ(files::testing::ReadFileBytes(gxl), good);
    EXPECT_EQ(files::testing::ReadFileBytes(gpv), oldPreview);
  }
  // The same through a path that is a folder.
  list.AddNewGraph().Save();
  // A folder in the place of the chart file stops the write for root as well, so this failure is
  // checked without a condition.
  std::filesystem::create_directories(Temp("folder.gxl"));
  const TGraphListResult intoFolder = list.SaveToFiles(Temp("folder.gxl"), Temp("folder.gpv"));
  EXPECT_FALSE(intoFolder.Ok);
}

}  // namespace
}  // namespace vrk::curves
