// The displacements, velocities and accelerations read straight from their
// node buffers give, bit for bit, what the soil-node provider chain answers
// for every element node of the reference projects, and the reader stands
// aside for any other chain.

#include "results/providers/derived_water_providers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "results/providers/atomic_soil_providers.h"
#include "results/store/result_groups.h"
#include "results/tests/buffer_reader_test_support.h"
#include "results/tests/data_loader_support.h"

namespace vrk::results {
namespace {

using buffer_reader_testing::AddProviders;
using buffer_reader_testing::OpenStep;
using buffer_reader_testing::ReaderCaseName;
using buffer_reader_testing::ReaderCases;
using buffer_reader_testing::SameDouble;
using buffer_reader_testing::TReaderCase;
using data_loader_testing::TOpenedProjectCopy;

class NodeDisplacementReaderTest : public ::testing::TestWithParam<TReaderCase> {};

TEST_P(NodeDisplacementReaderTest, ReadsWhatTheChainAnswersAtEveryElementNode) {
  const auto& [files, step, phase] = GetParam();
  TOpenedProjectCopy project(files, model::TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader;
  ASSERT_TRUE(OpenStep(project, loader, step, phase,
                       {model::ctUtot, model::ctdUtot, model::ctPUtot, model::ctVtot, model::ctAtot}));
  TDataModel& model = *project.Model;

  // Every quantity the reader takes at every element node, against the
  // chain with any element, smoothing, parameter and default; how many it
  // took, and |u| at the last node.
  auto compareAll = [&](double& lastUtot) {
    int ready = 0;
    for (int t = model::ctUx; t <= model::ctAtot; ++t) {
      const auto contourType = static_cast<model::TContourType>(t);
      SCOPED_TRACE("quantity " + std::to_string(t));
      const TNodeDisplacementReader reader = model.NodeValueReader(contourType);
      if (!reader.Ready()) continue;
      ++ready;
      for (model::TSoilElem* soilElem : model.SoilElementList())
        for (model::TNode* node : soilElem->Nodes()) {
          double value = 0;
          EXPECT_TRUE(reader.Read(node->ID(), value)) << "node " << node->ID();
          for (bool smoothed : {false, true}) {
            const double chain = model.GetSoilNodeContourTypeData(contourType, soilElem, node, 3, 0.0, smoothed);
            if (!SameDouble(value, chain)) {
              ADD_FAILURE() << "node " << node->ID() << ": " << value << " against " << chain;
              return ready;
            }
          }
          if (contourType == model::ctUtot) lastUtot = value;
        }
    }
    return ready;
  };
  double metres = 0;
  // The total, incremental and phase displacements at least.
  EXPECT_GE(compareAll(metres), 12);
  EXPECT_GT(metres, 0);
  // In other units: the conversion is the chain's too.
  model.GenInfo().PresentationUnitConverter().Length().SetProjectUnit("mm");
  ASSERT_TRUE(model.UnitsChanged());
  double millimetres = 0;
  EXPECT_GE(compareAll(millimetres), 12);
  EXPECT_NEAR(millimetres, 1000 * metres, 1e-9 * millimetres);
  // Nothing for a node beyond the buffer (where the chain raises), nor for
  // a quantity outside the families.
  double value = 0;
  EXPECT_FALSE(model.NodeValueReader(model::ctUtot).Read(1 << 30, value));
  EXPECT_FALSE(model.NodeValueReader(model::ctUxMax).Ready());
  EXPECT_FALSE(model.NodeValueReader(model::ctX).Ready());
}

INSTANTIATE_TEST_SUITE_P(Projects, NodeDisplacementReaderTest, ReaderCases(), ReaderCaseName);

TEST(NodeDisplacementReader, StandsAsideForAnyOtherChain) {
  TOpenedProjectCopy project(data_loader_testing::kFooting3D, model::TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader;
  ASSERT_TRUE(OpenStep(project, loader, 3, 2, {}));
  const TResultData& store = project.Model->ResultData();
  // The default chain's first providers in another order, and with a hint
  // cache.
  TRootDataProvider reordered;
  AddProviders<TAtomicSoilDataProvider, TAtomicSoilNodeDataProvider, TDerivedPointDataProvider,
               TDerivedNodeDataProvider, TDerivedDisplacementDataProvider>(reordered);
  EXPECT_FALSE(TNodeDisplacementReader(store, reordered, model::ctUtot).Ready());
  TRootDataProvider cached;
  AddProviders<TAtomicSoilNodeDataProvider, TAtomicSoilDataProvider, TDerivedPointDataProvider,
               TDerivedNodeDataProvider, TDerivedDisplacementDataProvider>(cached);
  EXPECT_TRUE(TNodeDisplacementReader(store, cached, model::ctUtot).Ready());
  cached.SetupLocalCaching();
  EXPECT_FALSE(TNodeDisplacementReader(store, cached, model::ctUtot).Ready());
  TRootDataProvider empty;
  EXPECT_FALSE(TNodeDisplacementReader(store, empty, model::ctUtot).Ready());
}

// A quantity marked not present (a step found to lack it) has no value
// anywhere: the chain answers NaN for it and for what derives from it
// instead of the buffer behind it, and neither buffer reader takes it. The
// quantities still present keep their values.
TEST(NodeDisplacementReader, AQuantityNotPresentHasNoValueAnywhere) {
  TOpenedProjectCopy project(data_loader_testing::kFooting2D, model::TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader;
  ASSERT_TRUE(OpenStep(project, loader, 4, 2, {model::ctUtot, model::ctdUtot, model::ctSigxxE}));
  TDataModel& model = *project.Model;
  model::TSoilElem* element = model.SoilElementList().Items(0);
  model::TNode* node = element->Nodes()[0];
  ASSERT_TRUE(std::isfinite(model.GetSoilNodeContourTypeData(model::ctUy, element, node, 0, 0.0, false)));
  ASSERT_TRUE(std::isfinite(model.GetSoilNodeContourTypeData(model::ctSigxxE, element, node, 0, 0.0, false)));
  ASSERT_TRUE(model.NodeValueReader(model::ctUy).Ready());
  ASSERT_TRUE(model.ElementNodeValueReader(model::ctSigmaEffective1, false).Ready());

  model.ResultData().SetResultGroupsNotPresent({rgTotalDisplacements, rgStresses});
  for (const model::TContourType type :
       {model::ctUy, model::ctUtot, model::ctSigxxE, model::ctSigmaEffective1, model::ctPrincipalEffectiveStress}) {
    SCOPED_TRACE(type);
    EXPECT_TRUE(std::isnan(model.GetSoilNodeContourTypeData(type, element, node, 0, 0.0, false)));
  }
  EXPECT_FALSE(model.NodeValueReader(model::ctUy).Ready());
  EXPECT_FALSE(model.ElementNodeValueReader(model::ctSigmaEffective1, false).Ready());
  // The incremental displacements are another group: still there.
  EXPECT_TRUE(std::isfinite(model.GetSoilNodeContourTypeData(model::ctdUtot, element, node, 0, 0.0, false)));
}

}  // namespace
}  // namespace vrk::results
