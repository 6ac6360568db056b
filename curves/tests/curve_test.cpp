// One curve: its spectra from its points, its time step, axis exchange and
// inversion, and its form in the chart file (read by Python's xml.etree).

#include <gtest/gtest.h>
#include <unistd.h>
#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "curves/curves_errors.h"
#include "curves/data/curve.h"
#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/phases/gen_info.h"
#include "objectmodel/object_manager.h"
#include "runtime/message_box.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::curves {
namespace {

// Checks what TCurve derives from a list of points and how it is stored in XML. MakeCurve builds
// most of the curves in memory; RecalcTimeStep or the test itself then sets TimeStep where it
// matters, and the Fill methods turn the points into ComputedCurveData, returning false when there
// is no spectrum. Points and ComputedCurveData are separate, and axis exchange works on one or the
// other. The last test writes a curve with SaveToXML, reads it into a second curve and lets Python
// parse the same document.
constexpr double kCurveTestPi = std::numbers::pi;
// NaN compares unequal even to itself, so values made from this constant are checked with
// std::isnan and not with EXPECT_EQ.
constexpr double kCurveTestNaN = std::numeric_limits<double>::quiet_NaN();

class CurveTest : public ::testing::Test {
 protected:
  // Runs before each test, so the caption and unit lookups don't depend on which test ran first.
  // Both initialisers are therefore called many times in one process and must bear repetition.
  void SetUp() override {
    model::InitializeDataModelTexts();
    InitializeCurveQuantityNames();
  }
  // A curve of (x_i, y_i) with phase numbers; phases 0 .. phases - 1,
  // enabled unless listed.
  std::unique_ptr<TCurve> MakeCurve(const std::vector<double>& x, const std::vector<double>& y,
                                    const std::vector<int>& phaseOfPoint, int phases,
                                    const std::vector<int>& disabled = {}) {
    // The curve gets a plain pointer to the fixture's FGenInfo, so it must not outlive the
    // fixture. XAxis makes X the time axis of the spectra and leaves Y for the data.
    auto curve = std::make_unique<TCurve>(FGenInfo.get(), XAxis);
    curve->Initialize();
    // The loop is bounded by x alone: y, and phaseOfPoint unless it is empty, need at least as
    // many entries.
    for (std::size_t i = 0; i < x.size(); ++i) {
      TPointRec point;
      point.FCoordinates = {x[i], y[i], 0};
      point.FPhaseNo = phaseOfPoint.empty() ? 0 : phaseOfPoint[i];
      point.FStepNo = static_cast<int>(i);
      // Each point links to the one before it; the first gets -1 for no predecessor.
      point.FPrevPoint = static_cast<int>(i) - 1;
      curve->Points.push_back(point);
    }
    // NumSteps is kept apart from the size of Points, so it has to be set whenever points are
    // added by hand.
    curve->NumSteps = static_cast<int>(x.size());
    for (int p = 0; p < phases; ++p) {
      auto phase = std::make_unique<TPhase>();
      phase->PhaseNo = p;
      // With three phases and disabled = {1}, phases 0 and 2 are enabled and phase 1 is not. The
      // phase number equals its index in Phases.
      phase->Enabled = std::find(disabled.begin(), disabled.end(), p) == disabled.end();
      curve->Phases.push_back(std::move(phase));
    }
    return curve;
  }

  // The order of these members matters: the manager takes the register's address and FGenInfo is
  // created with the manager. Destruction runs in reverse, so the object goes before the manager
  // and the register.
  objectmodel::TUniqueIDRegister FRegister;
  objectmodel::TVrkObjectManager FManager{&FRegister};
  objectmodel::TVrkOwned<model::TGenInfo> FGenInfo = objectmodel::VrkNew<model::TGenInfo>(&FManager);
  // Records message boxes during a test, so that a test can also assert that none was raised.
  runtime::TMessageBoxRecorder FBoxes;
};

TEST_F(CurveTest, NewCurveAndOrigins) {
  TCurve curve(FGenInfo.get(), YAxis);
  // The constructor's axis is the time axis; with Y given, X is left for the data.
  EXPECT_EQ(curve.SpectrumDataAxis(), XAxis);
  EXPECT_TRUE(curve.IsMinimaShown);
  EXPECT_TRUE(curve.SettingsFlags.AutoSpectrum);
  // -1 stands for no usable time step, the same value RecalcTimeStep gives for uneven points.
  EXPECT_EQ(curve.TimeStep, -1);
  EXPECT_EQ(curve.Zeta, 0.05);
  EXPECT_TRUE(curve.OldFormat());
  // With ctNone the axis takes its quantity from FProjectDataType, hence the caption "Step" below.
  curve.PointX().FContourType = model::ctNone;
  curve.PointX().FProjectDataType = pdtStep;
  curve.PointY().FContourType = model::ctUy;
  EXPECT_FALSE(curve.OldFormat());
  EXPECT_EQ(curve.GetAxesDescription(XAxis), "Step");
  EXPECT_EQ(curve.GetAxesDescription(YAxis), model::ContourTypeCaptions()[model::ctUy]);
  EXPECT_EQ(curve.GetUnitType(YAxis), model::ContourTypeUnitTypes()[model::ctUy]);
  // A state parameter without its getter: a numbered caption, no unit.
  curve.PointY().FContourType = model::ctStateParameter;
  // The index counts from 0 and the caption from 1, so 2 reads "State parameter 3".
  curve.PointY().FStateParam = 2;
  EXPECT_EQ(curve.GetAxesDescription(YAxis), "State parameter 3");
  EXPECT_EQ(curve.GetUnitType(YAxis), model::utUndefined);
  // This curve has no phases, so both -1 and 4 are out of range; the answer is false and not an
  // error.
  EXPECT_FALSE(curve.IsPhaseEnabled(TPhaseNoRec::Create(-1)));
  EXPECT_FALSE(curve.IsPhaseEnabled(TPhaseNoRec::Create(4)));
  EXPECT_EQ(CurveDataOriginToCalcOrigin(cdoOtherCXX), model::cpcoPreCalc);
  EXPECT_EQ(CurveDataOriginToCalcOrigin(cdoClipboard), model::cpcoPostCalc);
  EXPECT_THROW(CurveDataOriginToCalcOrigin(static_cast<TCurveDataOrigin>(9)), ECurvesError);
}

TEST_F(CurveTest, TimeStep) {
  // Steps of 0.01 throughout give 0.01; 0.01 followed by 0.02 is uneven and gives -1; a single
  // point has no interval and also gives -1.
  const struct {
    std::vector<double> X;
    double Expected;
  } cases[] = {{{0, 0.01, 0.02, 0.03}, 0.01}, {{0, 0.01, 0.03}, -1}, {{5}, -1}};
  for (const auto& c : cases) {
    auto curve = MakeCurve(c.X, std::vector<double>(c.X.size(), 0.0), {}, 1);
    curve->RecalcTimeStep();
    // Differences such as 0.03 - 0.02 are not exactly 0.01 in binary, hence the small tolerance.
    EXPECT_NEAR(curve->TimeStep, c.Expected, 1e-15);
  }
}

TEST_F(CurveTest, DisabledPhasesAndSpectrumAxes) {
  // All phases disabled: no spectrum of any kind.
  auto none = MakeCurve({0, 0.1, 0.2}, {1, 2, 3}, {0, 0, 0}, 1, {0});
  // A valid time step is set by hand so that the refusals below come from the disabled phase and
  // not from a missing step.
  none->TimeStep = 0.1;
  EXPECT_FALSE(none->FillFourierData(stFreq, fsAmplitude));
  EXPECT_FALSE(none->FillAmplificationData(stFreq));
  EXPECT_FALSE(none->FillAriasIntensityData(false, 9.81));
  EXPECT_FALSE(none->FillPSAData(1));
  EXPECT_FALSE(none->FillDRFData(1));
  // A disabled phase inside the span gives zeros to the Fourier samples and
  // is left out of the response-spectrum samples.
  auto middle = MakeCurve({0, 0.1, 0.2, 0.3}, {1, 5, 5, 2}, {0, 1, 1, 2}, 3, {1});
  std::vector<double> samples;
  ASSERT_TRUE(middle->PreparePointYData(samples));
  // Both 5s of phase 1 become 0 but keep their places: dropping them would shorten the record and
  // break the even spacing a Fourier transform needs.
  EXPECT_EQ(samples, (std::vector<double>{1, 0, 0, 2}));
  // A period axis starts at (0, 0), then 1 / (i df).
  middle->FillSpectrumData({7, 3, 2}, stPeriod, 0.5);
  ASSERT_EQ(middle->ComputedCurveData.size(), 3U);
  // Index 0 is frequency 0, whose period would be a division by zero, so the sample 7 is replaced
  // by the point (0, 0).
  EXPECT_EQ(middle->ComputedCurveData[0].FCoordinates[XAxis], 0);
  EXPECT_EQ(middle->ComputedCurveData[0].FCoordinates[YAxis], 0);
  // 1 / (1 * 0.5) = 2 and 1 / (2 * 0.5) = 1: periods fall as the index rises.
  EXPECT_DOUBLE_EQ(middle->ComputedCurveData[1].FCoordinates[XAxis], 2);
  EXPECT_DOUBLE_EQ(middle->ComputedCurveData[2].FCoordinates[XAxis], 1);
  EXPECT_EQ(middle->ComputedCurveData[2].FCoordinates[YAxis], 2);
  middle->FillSpectrumData({7, 3}, stAngFreq, 0.5);
  // Angular frequency is 2 pi i df, here 2 pi * 1 * 0.5 = pi.
  EXPECT_DOUBLE_EQ(middle->ComputedCurveData[1].FCoordinates[XAxis], kCurveTestPi);
}

TEST_F(CurveTest, Amplification) {
  // Top = 2 bottom: the power ratio is 4 wherever the bottom has power.
  std::vector<double> x, top;
  // 64 samples 0.01 apart give a frequency spacing of 1 / 0.64 = 1.5625. The 12.5 component falls
  // on bin 8, while 5 lies at 3.2 and so spreads power over its neighbours.
  for (int i = 0; i < 64; ++i) {
    x.push_back(i * 0.01);
    top.push_back(2 * std::sin(2 * kCurveTestPi * 5 * i * 0.01) + std::cos(2 * kCurveTestPi * 12.5 * i * 0.01));
  }
  auto curve = MakeCurve(x, top, {}, 1);
  // Y holds the top signal and Z the bottom one; half the amplitude is a quarter of the power.
  for (std::size_t i = 0; i < x.size(); ++i) curve->Points[i].FCoordinates[ZAxis] = top[i] / 2;
  curve->RecalcTimeStep();
  ASSERT_TRUE(curve->FillAmplificationData(stFreq));
  ASSERT_EQ(curve->ComputedCurveData.size(), 32U);
  for (const TPointRec& point : curve->ComputedCurveData) {
    const double ratio = point.FCoordinates[YAxis];
    EXPECT_TRUE(ratio == 0 || std::fabs(ratio - 4) < 1e-9) << ratio;
  }
  // A bottom without power: 0 there.
  for (TPointRec& point : curve->Points) point.FCoordinates[ZAxis] = 0;
  ASSERT_TRUE(curve->FillAmplificationData(stFreq));
  // A zero denominator has to give 0 here, not infinity or NaN.
  for (const TPointRec& point : curve->ComputedCurveData) EXPECT_EQ(point.FCoordinates[YAxis], 0);
}

TEST_F(CurveTest, AriasOfASineOverWholeCycles) {
  const double amplitude = 3, g = 9.81, dt = 0.002, duration = 4;
  std::vector<double> x, y;
  // Adding 0.5 rounds 4 / 0.002 to 2000 even if the quotient falls just below it. With <= this
  // makes 2001 points, the last at time 4.
  for (int i = 0; i <= static_cast<int>(duration / dt + 0.5); ++i) {
    x.push_back(i * dt);
    y.push_back(amplitude * std::sin(2 * kCurveTestPi * 2 * i * dt));
  }
  auto curve = MakeCurve(x, y, {}, 1);
  curve->RecalcTimeStep();
  ASSERT_TRUE(curve->FillAriasIntensityData(false, g));
  // The intensity is pi / (2 g) times the integral of the squared acceleration. Over 8 whole
  // cycles the squared sine averages 1/2, so the result is pi * 9 * 4 / (4 * 9.81), about 2.882.
  EXPECT_NEAR(curve->ComputedCurveData.back().FCoordinates[YAxis],
              kCurveTestPi * amplitude * amplitude * duration / (4 * g), 1e-9);
  EXPECT_NEAR(curve->ComputedCurveData.back().FCoordinates[XAxis], duration, 1e-9);
  ASSERT_TRUE(curve->FillAriasIntensityData(true, g));
  // With true the values are percentages of the final intensity, so the last is exactly 100.
  EXPECT_EQ(curve->ComputedCurveData.back().FCoordinates[YAxis], 100);
}

TEST_F(CurveTest, DRFOfAccelerationsInGIsScaledByGravity) {
  // Both curves below share this object, so the factor of 9.81 between them comes only from their
  // Y quantity.
  FGenInfo->Gravity = 9.81;
  std::vector<double> x, y;
  for (int i = 0; i < 200; ++i) {
    x.push_back(i * 0.01);
    y.push_back(std::sin(2 * kCurveTestPi * i * 0.01));
  }
  auto inG = MakeCurve(x, y, {}, 1);
  inG->PointY().FContourType = static_cast<model::TContourType>(248);  // ctAgx
  auto plain = MakeCurve(x, y, {}, 1);
  plain->PointY().FContourType = model::GetContourTypeFromIdentifier("ctAx");
  ASSERT_TRUE(inG->FillDRFData(0.5));
  ASSERT_TRUE(plain->FillDRFData(0.5));
  ASSERT_EQ(inG->ComputedCurveData.size(), 50U);
  for (std::size_t i = 0; i < 50; ++i)
    EXPECT_NEAR(inG->ComputedCurveData[i].FCoordinates[YAxis], 9.81 * plain->ComputedCurveData[i].FCoordinates[YAxis],
                1e-12);
  // PSA values are taken as they are; no period to compute is no spectrum.
  ASSERT_TRUE(inG->FillPSAData(0.5));
  EXPECT_FALSE(inG->FillPSAData(0.001));
  // The refused spectrum is reported by the return value alone, without a message box.
  EXPECT_TRUE(FBoxes.Entries().empty());
}

TEST_F(CurveTest, ExchangeAndInvert) {
  auto curve = MakeCurve({1, 2, 3}, {4, 5, 6}, {}, 1);
  curve->InvX = true;
  // With false the raw points are exchanged and the inversion flags move along with them; a second
  // call restores both.
  curve->ExchangeAxes(false);
  EXPECT_EQ(curve->Points[0].FCoordinates[XAxis], 4);
  EXPECT_TRUE(curve->InvY);
  curve->ExchangeAxes(false);
  EXPECT_EQ(curve->Points[0].FCoordinates[XAxis], 1);
  EXPECT_TRUE(curve->InvX);
  curve->ComputedCurveData = {TPointRec{{7, 8, 0}}};
  // With true only the computed points and the roles of the spectrum axes change; the raw point
  // keeps its X of 1.
  curve->ExchangeAxes(true);
  EXPECT_EQ(curve->SpectrumTimeAxis(), YAxis);
  EXPECT_EQ(curve->SpectrumDataAxis(), XAxis);
  EXPECT_EQ(curve->ComputedCurveData[0].FCoordinates[XAxis], 8);
  EXPECT_EQ(curve->Points[0].FCoordinates[XAxis], 1);
  // Fewer steps than points: the inversion stops after NumSteps, so the third point keeps its 3.
  curve->NumSteps = 2;
  curve->InvertValues(true, false);
  EXPECT_EQ(curve->Points[0].FCoordinates[XAxis], -1);
  EXPECT_EQ(curve->Points[1].FCoordinates[XAxis], -2);
  EXPECT_EQ(curve->Points[2].FCoordinates[XAxis], 3);
  EXPECT_EQ(curve->Points[0].FCoordinates[YAxis], 4);
}

TEST_F(CurveTest, ChartFileFormAndLegacyForms) {
  auto curve = MakeCurve({0, 1, 2}, {0.5, kCurveTestNaN, 2}, {0, 0, 1}, 2);
  // Together with the next line this gives the three points a Z of 0, 3 and NaN, one for each way
  // of writing it.
  curve->Points[2].FCoordinates[ZAxis] = kCurveTestNaN;
  curve->Points[1].FCoordinates[ZAxis] = 3;
  curve->CurveTitle = "Curve 1";
  curve->CurveNo = 1;
  curve->PointX().FContourType = model::ctNone;
  curve->PointX().FProjectDataType = pdtStep;
  curve->PointY().FContourType = model::ctUy;
  curve->DisplayOptions().LineColor = 0xFF0000;
  curve->DisplayOptions().SetInterval(3);
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Curves");
  curve->SaveToXML(root);
  // Z of 0 is left out; NaN is written as such.
  const pugi::xml_node first = root.child("Curve").child("DataPoints").first_child();
  EXPECT_FALSE(first.attribute("Z"));
  EXPECT_STREQ(first.next_sibling().attribute("Y").value(), "NaN");
  TCurve back(FGenInfo.get(), XAxis);
  back.LoadFromXML(root.child("Curve"), nullptr);
  ASSERT_EQ(back.Points.size(), 3U);
  EXPECT_EQ(back.NumSteps, 3);
  // The attribute left out on writing comes back as 0, so nothing is lost.
  EXPECT_EQ(back.Points[0].FCoordinates[ZAxis], 0);
  EXPECT_TRUE(std::isnan(back.Points[1].FCoordinates[YAxis]));
  EXPECT_EQ(back.Points[1].FCoordinates[ZAxis], 3);
  EXPECT_TRUE(std::isnan(back.Points[2].FCoordinates[ZAxis]));
  EXPECT_EQ(back.Points[2].FPhaseNo, 1);
  EXPECT_EQ(back.CurveTitle, "Curve 1");
  EXPECT_EQ(back.PointY().FContourType, model::ctUy);
  EXPECT_EQ(back.PointX().FProjectDataType, pdtStep);
  EXPECT_EQ(back.DisplayOptions().LineColor, 0xFF0000U);
  EXPECT_EQ(back.DisplayOptions().Interval(), 3);
  ASSERT_EQ(back.Phases.size(), 2U);
  EXPECT_TRUE(back.Phases[1]->Enabled);
  // The clone goes through the same form.
  std::unique_ptr<TCurve> clone = curve->CreateClone(nullptr);
  EXPECT_EQ(clone->Points.size(), 3U);
  EXPECT_EQ(clone->CurveTitle, "Curve 1");

  // An older chart: display values in "Settings", points in "Points".
  pugi::xml_document legacy;
  ASSERT_TRUE(
      legacy.load_string("<Curve><Settings><CurveNo>4</CurveNo><LineColor>255</LineColor><MarkerStyle>2</MarkerStyle>"
                         "<Interval>0</Interval><UseFFT>F</UseFFT><NumSteps>2</NumSteps></Settings>"
                         "<Points><P><PrevPoint>-1</PrevPoint><StepNo>3</StepNo><X>1,5</X><Y>2</Y></P>"
                         "<P><PrevPoint>0</PrevPoint><StepNo>4</StepNo><X>2.5</X><Y>-1</Y></P></Points></Curve>"));
  TCurve old(FGenInfo.get(), XAxis);
  old.LoadFromXML(legacy.child("Curve"), nullptr);
  EXPECT_EQ(old.CurveNo, 4);
  EXPECT_EQ(old.DisplayOptions().LineColor, 255U);
  EXPECT_EQ(old.DisplayOptions().MarkerStyle, psDiamond);
  // An interval of 0 in the file is raised to 1.
  EXPECT_EQ(old.DisplayOptions().Interval(), 1);
  EXPECT_FALSE(old.SettingsFlags.UseFFT);
  ASSERT_EQ(old.Points.size(), 2U);
  // The decimal comma of "1,5" is accepted beside the point of "2.5".
  EXPECT_EQ(old.Points[0].FCoordinates[XAxis], 1.5);
  // Step numbers come from the file and not from the position: index 1 holds step 4.
  EXPECT_EQ(old.Points[1].FStepNo, 4);
  // A value that is no Boolean fails the read with the chart file's message.
  pugi::xml_document bad;
  ASSERT_TRUE(bad.load_string("<Curve><Settings><InvX>maybe</InvX></Settings></Curve>"));
  TCurve refused(FGenInfo.get(), XAxis);
  EXPECT_THROW(refused.LoadFromXML(bad.child("Curve"), nullptr), ECurvesError);

  // Python reads what we wrote: the order of the children, the Booleans and
  // the NaN.
  const std::string path = ::testing::TempDir() + "curve_" + std::to_string(::getpid()) + ".xml";
  // Saves the document that LoadFromXML read above, so a second, independent reader judges the
  // same output.
  ASSERT_TRUE(document.save_file(path.c_str()));
  const auto python = test_support::RunNumpy(
      "import xml.etree.ElementTree as ET, math\nc = ET.parse('" + path +
      "').getroot().find('Curve')\n"
      "print(1 if [e.tag for e in c] == ['Settings', 'Phases', 'DataPoints', 'PointX', 'PointY', 'PointZ', "
      "'TimeStep', 'Smoothing', 'SmoothingSize', 'DataOrigin', 'DisplayOptions'] else 0)\n"
      "s = c.find('Settings')\nprint(1 if s.find('Visible').text == 'true' and s.find('InvX').text == 'false' else "
      "0)\n"
      "p = c.find('DataPoints').findall('Point')\nprint(len(p), float(p[0].get('Y')), 1 if math.isnan(float(p[1].get("
      "'Y'))) else 0, 1 if p[0].get('Z') is None else 0)\n"
      "print(int(c.find('PointY').find('ContourType').text), int(c.find('DisplayOptions').find('Interval').text))");
  // Removed before the skip and the comparison, so no outcome of those leaves the file behind.
  std::remove(path.c_str());
  // The result is empty if Python could not be run, so this check must come before it is
  // dereferenced.
  if (!python) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not installed";
  // In the order printed: child order, Booleans, 3 points, the first Y, NaN in the second Y, no Z
  // on the first point, the contour type of Y and the interval.
  EXPECT_EQ(*python, (std::vector<double>{1, 1, 3, 0.5, 1, 1, static_cast<double>(model::ctUy), 3}));
}

}  // namespace
}  // namespace vrk::curves
