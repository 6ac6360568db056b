/*
 * Exercises the scaling type, factors and power kept for each TScaleGroup, from their defaults for
 * a given mesh diagonal through automatic, manual and logarithmic scaling to saving and loading as
 * XML. Most tests build their own manager, set one group and read back the factor or a scaled
 * value. Change events are counted by a TCounter bound as handler, which has to be removed before
 * the counter goes out of scope. The MPM mode is shared by the whole program, so the test that
 * turns it on turns it off again.
 */
#include "plot/scale_factor_manager.h"

#include <gtest/gtest.h>

#include "model/definitions/contour_type.h"
#include "model/definitions/mpm_mode.h"
#include "reports/report_information.h"
#include "runtime/number_format.h"

namespace vrk::plot {
namespace {

using model::TScaleGroup;

// Counts change events. It is registered with the event manager for exactly its own lifetime, so a
// handler bound to it must not outlive it.
struct TCounter {
  TCounter() { runtime::TMulticastEventManager::Register(this); }
  ~TCounter() { runtime::TMulticastEventManager::Unregister(this); }
  void Heard() { ++Count; }
  int Count = 0;
};

// The cast is unchecked: i has to lie in 0 to kGroupCount - 1.
TScaleGroup Group(int i) { return static_cast<TScaleGroup>(i); }

TEST(ScaleFactorManager, CreateFillsDiagonalGroups) {
  // Set explicitly, because the default scaling type depends on this shared mode.
  model::SetMPMMode(false);
  const TScaleFactorManager m(100);
  EXPECT_EQ(m.MeshDiagonal(), 100);
  for (int g = 0; g < TScaleFactorManager::kGroupCount; ++g) {
    EXPECT_EQ(m.GetScalingType(Group(g)), stAutoScaling) << g;
    EXPECT_EQ(m.GetScalePower(Group(g)), 10) << g;
    // The connectivity plot is left out because its factor follows the diagonal: 0.004 * 100 =
    // 0.4.
    if (g != model::sgConnectivityPlot) {
      EXPECT_EQ(m.GetScaleFactor(Group(g)), 1.0) << g;
    }
  }
  EXPECT_DOUBLE_EQ(m.GetScaleFactor(model::sgConnectivityPlot), 0.4);
  EXPECT_DOUBLE_EQ(m.GetScaleFactorOfType(model::sgConnectivityPlot, stLogAutoScaling), 0.4);
  EXPECT_EQ(m.GetScaleFactor(model::sgLocalAxes), 1.0);

  model::SetMPMMode(true);
  const TScaleFactorManager mpm(100);
  // Already off when the type is read below, which shows that the mode counts at construction and
  // not at the query.
  model::SetMPMMode(false);
  EXPECT_EQ(mpm.GetScalingType(model::sgDeformation), stTrueScaling);
}

TEST(ScaleFactorManager, ZeroDiagonalStartsFromReset) {
  const TScaleFactorManager m(0);
  // A diagonal of zero is replaced by 1, so the connectivity factor becomes 0.004 * 1.
  EXPECT_EQ(m.MeshDiagonal(), 1.0);
  EXPECT_EQ(m.GetScaleFactor(model::sgTotalDisplacement), 1.0);
  EXPECT_EQ(m.GetScalePower(model::sgTotalDisplacement), 10.0);
  EXPECT_DOUBLE_EQ(m.GetScaleFactor(model::sgConnectivityPlot), 0.004);
}

TEST(ScaleFactorManager, TinyDiagonalBecomesOneAndResetsAgain) {
  TScaleFactorManager m(50);
  TCounter counter;
  m.OnScaleFactorChanged().AddHandler(TScaleFactorChanged::Bind<&TCounter::Heard>(&counter));
  // Manual scaling serves as a marker here: finding automatic scaling afterwards proves that the
  // reset ran.
  m.SetScalingType(model::sgStress, stManualScaling);
  m.SetMeshDiagonal(0.0005);
  EXPECT_EQ(m.MeshDiagonal(), 1.0);
  EXPECT_EQ(m.GetScalingType(model::sgStress), stAutoScaling);
  m.SetScalingType(model::sgStress, stManualScaling);
  m.SetMeshDiagonal(0.0005);  // 1.0 is stored, so this resets again
  EXPECT_EQ(m.GetScalingType(model::sgStress), stAutoScaling);
  const int before = counter.Count;
  // Equal to the stored diagonal, so nothing is reset and no event is sent.
  m.SetMeshDiagonal(1.0);
  EXPECT_EQ(counter.Count, before);
  m.OnScaleFactorChanged().RemoveHandler(TScaleFactorChanged::Bind<&TCounter::Heard>(&counter));
}

TEST(ScaleFactorManager, RoundScaleFactorToOneTwoFive) {
  struct TCase {
    double X, Expected;
  };
  // Results have a leading digit of 1, 2 or 5. Rounding never reaches the next power of ten in
  // these cases: 9.99 gives 5, not 10. The lower change-over is at 1.5, as 14 gives 10 and 15
  // gives 20. The sign is dropped, and zero gives the neutral factor 1.
  for (const TCase& c : std::vector<TCase>{{6, 5},
                                           {17.04, 20},
                                           {2, 2},
                                           {0.1, 0.1},
                                           {1, 1},
                                           {1.5, 2},
                                           {0.03, 0.02},
                                           {0.9, 0.5},
                                           {7, 5},
                                           {9.99, 5},
                                           {14, 10},
                                           {15, 20},
                                           {35, 50},
                                           {333, 500},
                                           {-6, 5},
                                           {0, 1}}) {
    const double got = RoundScaleFactor(c.X);
    // The tolerance is relative and leaves room for the single-precision power of ten, which is
    // off by about 1.5e-8 for 0.1.
    EXPECT_NEAR(got, c.Expected, 1e-6 * c.Expected) << c.X;
  }
  // The power of ten stays single precision.
  EXPECT_EQ(RoundScaleFactor(0.1), static_cast<double>(0.1f));
  // Compared exactly on purpose: a power of ten in double precision would give a slightly
  // different number and fail.
  EXPECT_EQ(RoundScaleFactor(0.02), 2 * static_cast<double>(0.01f));
}

TEST(ScaleFactorManager, AutomaticFactors) {
  TScaleFactorManager m(100);
  m.SetAutoScaleFactor(Group(3), 0.5);
  EXPECT_DOUBLE_EQ(m.GetScaleFactor(Group(3)), 5);
  EXPECT_DOUBLE_EQ(m.GetScaleFactorOfType(Group(3), stLogAutoScaling), 20);
  // Zero yields the neutral factor 1, while a tiny value such as 1e-40 below runs into the upper
  // limit.
  m.SetAutoScaleFactor(Group(4), 0);
  EXPECT_EQ(m.GetScaleFactor(Group(4)), 1.0);
  m.SetAutoScaleFactor(Group(5), 1e-40);
  EXPECT_EQ(m.GetScaleFactor(Group(5)), TScaleFactorManager::kMaxAutoScaleFactor);

  // As long as no manual factor has been set, asking for it gives the automatic 5; true scaling
  // gives 1 regardless.
  EXPECT_EQ(m.GetScaleFactorOfType(Group(3), stManualScaling), 5);
  EXPECT_EQ(m.GetScaleFactorOfType(Group(3), stTrueScaling), 1.0);
  m.SetScaleFactorOfType(Group(3), stManualScaling, 7);
  EXPECT_EQ(m.GetScaleFactorOfType(Group(3), stManualScaling), 7);

  TScaleFactorManager small(1);
  small.SetScaleFactorOfType(Group(6), stAutoScaling, 0.004);
  // For 5 the limit is 500, a hundred times the automatic factor. The same rule would give 0.4 for
  // 0.004, but the limit does not drop below 1 here.
  EXPECT_EQ(small.GetMaximumManualScaleFactor(Group(6)), 1);
  small.SetScaleFactorOfType(Group(6), stAutoScaling, 5);
  EXPECT_EQ(small.GetMaximumManualScaleFactor(Group(6)), 500);
}

TEST(ScaleFactorManager, LogarithmicScalingAndInverse) {
  TScaleFactorManager m(100);
  const TScaleGroup g = model::sgForce;
  m.SetScalingType(g, stLogManualScaling);
  m.SetScaleFactorOfType(g, stLogManualScaling, 2);
  // The formula is factor * log10(1 + |value|) with the sign put back: 2 * log10(100) = 4, hence
  // -4. Adding 1 keeps zero at zero.
  EXPECT_NEAR(m.ScaleValue(g, -99), -4, 1e-12);
  EXPECT_EQ(m.ScaleValue(g, 0), 0);
  // The way back is 10^(4 / 2) - 1 = 99.
  EXPECT_NEAR(m.InvertScaleValue(g, 4), 99, 1e-9);
  const geometry::TVrkPointRec v = m.ScaleVector(g, {0, 99, 0});
  EXPECT_NEAR(v.Y, 4, 1e-12);

  m.SetScalingType(g, stAutoScaling);
  m.SetScaleFactorOfType(g, stAutoScaling, 0);
  // A factor of 0 cannot be inverted; the result is 0 and not a division by zero.
  EXPECT_EQ(m.InvertScaleValue(g, 4), 0);
  m.SetScalingType(g, stTrueScaling);
  EXPECT_EQ(m.ScaleValue(g, 3), 3);
  EXPECT_EQ(m.InvertScaleValue(g, 3), 3);
}

TEST(ScaleFactorManager, TrueScalingPossible) {
  using reports::TReportInformation;
  // Three reports: an image with a vector of Ux, Uy and Uz allows true scaling, an image with only
  // a scalar stress contour and a table do not.
  TReportInformation deformation;
  deformation.SetOutputType(reports::otImage);
  deformation.SetHasVector(true);
  deformation.SetVectorContour({model::ctUx, model::ctUy, model::ctUz});
  EXPECT_TRUE(TScaleFactorManager::IsTrueScalingPossible(deformation));

  TReportInformation stress;
  stress.SetOutputType(reports::otImage);
  stress.SetScalarContour(0, model::ctSigxxE);
  EXPECT_FALSE(TScaleFactorManager::IsTrueScalingPossible(stress));

  TReportInformation table;
  table.SetOutputType(reports::otTable);
  EXPECT_FALSE(TScaleFactorManager::IsTrueScalingPossible(table));
}

TEST(ScaleFactorManager, XmlRoundTrip) {
  TScaleFactorManager source(100);
  // Every group gets its own numbers, so mixed-up groups would show: group 4 has manual factor 6,
  // logarithmic factor 1 and power 6. Multiples of 1.5 and 0.25 are exact in binary, which permits
  // the exact comparisons after loading. Powers start at 2 because loading refuses a power of 1.
  for (int g = 0; g < TScaleFactorManager::kGroupCount; ++g) {
    source.SetScalingType(Group(g), static_cast<TScalingType>(g % kScalingTypeCount));
    source.SetScaleFactorOfType(Group(g), stManualScaling, 1.5 * g);
    source.SetScaleFactorOfType(Group(g), stLogManualScaling, 0.25 * g);
    source.SetScalePower(Group(g), 2 + g);
  }
  pugi::xml_document doc;
  source.SaveToXML(doc.append_child("View"));
  EXPECT_TRUE(doc.child("View").child("Scaling").child("sgLocalAxes").child("ScalePower"));

  // Built with another diagonal and default factors, so matching values can only come from the
  // XML.
  TScaleFactorManager loaded(7);
  TCounter counter;
  loaded.OnScaleFactorChanged().AddHandler(TScaleFactorChanged::Bind<&TCounter::Heard>(&counter));
  loaded.LoadFromXML(doc);
  // One event for the whole load, not one per group.
  EXPECT_EQ(counter.Count, 1);
  for (int g = 0; g < TScaleFactorManager::kGroupCount; ++g) {
    EXPECT_EQ(loaded.GetScalingType(Group(g)), source.GetScalingType(Group(g))) << g;
    EXPECT_EQ(loaded.GetScaleFactorOfType(Group(g), stManualScaling), 1.5 * g) << g;
    EXPECT_EQ(loaded.GetScaleFactorOfType(Group(g), stLogManualScaling), 0.25 * g) << g;
    EXPECT_EQ(loaded.GetScalePower(Group(g)), 2 + g) << g;
    // Group 0 was saved with factors of 0, and these count as assigned too.
    EXPECT_TRUE(loaded.ManualScaleFactorAssigned(Group(g)));
    EXPECT_TRUE(loaded.LogManualScaleFactorAssigned(Group(g)));
  }
  loaded.OnScaleFactorChanged().RemoveHandler(TScaleFactorChanged::Bind<&TCounter::Heard>(&counter));
}

TEST(ScaleFactorManager, OlderXmlFormAndChecks) {
  pugi::xml_document doc;
  // In this form the factor is the text of the group's own element and the Manual attribute marks
  // it as manual. Without that attribute, as for sgForce, the group gets true scaling.
  doc.load_string(
      "<v><SCALING><sgStress Manual=\"\">12.5</sgStress><sgForce>3</sgForce>"
      "<sgMoment><Type>9</Type><ScalePower>1</ScalePower></sgMoment>"
      "<sgFlow><ScalePower>-2</ScalePower></sgFlow></SCALING></v>");
  TScaleFactorManager m(100);
  m.LoadFromXML(doc);
  EXPECT_EQ(m.GetScalingType(model::sgStress), stManualScaling);
  EXPECT_EQ(m.GetScaleFactor(model::sgStress), 12.5);
  EXPECT_EQ(m.GetScalingType(model::sgForce), stTrueScaling);
  EXPECT_EQ(m.GetScalingType(model::sgMoment), stTrueScaling);  // type 9 ignored
  // Powers of 1 and -2 are refused and the default 10 stays, as a logarithm needs a positive base
  // other than 1.
  EXPECT_EQ(m.GetScalePower(model::sgMoment), 10);
  EXPECT_EQ(m.GetScalePower(model::sgFlow), 10);
  // A group without an element keeps its scaling type.
  EXPECT_EQ(m.GetScalingType(model::sgVelocity), stAutoScaling);

  pugi::xml_document none;
  none.load_string("<v/>");
  TCounter counter;
  m.OnScaleFactorChanged().AddHandler(TScaleFactorChanged::Bind<&TCounter::Heard>(&counter));
  // Without a scaling element nothing is loaded and no event is sent.
  m.LoadFromXML(none);
  EXPECT_EQ(counter.Count, 0);

  pugi::xml_document bad;
  // The valid sgStress comes before the unreadable power of sgForce. A load that applied groups as
  // it read them would leave sgStress changed after the exception; the checks below demand all or
  // nothing.
  bad.load_string(
      "<Scaling><sgStress><Type>1</Type><ManualScaleFactor>3</ManualScaleFactor></sgStress>"
      "<sgForce><ScalePower>abc</ScalePower></sgForce></Scaling>");
  TScaleFactorManager fresh(100);
  EXPECT_THROW(fresh.LoadFromXML(bad), runtime::EConvertError);
  EXPECT_EQ(fresh.GetScalingType(model::sgStress), stAutoScaling);
  EXPECT_EQ(fresh.GetScaleFactorOfType(model::sgStress, stManualScaling), 1.0);
  m.OnScaleFactorChanged().RemoveHandler(TScaleFactorChanged::Bind<&TCounter::Heard>(&counter));
}

}  // namespace
}  // namespace vrk::plot
