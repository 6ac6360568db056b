// The effective stresses read straight from the stress buffer give, bit for
// bit, what the soil-node provider chain answers at every element node of
// the reference projects, smoothed and not, and the reader stands aside for
// any other chain or quantity.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "results/buffers/wide_lanes.h"
#include "results/providers/atomic_soil_providers.h"
#include "results/providers/derived_soil_providers.h"
#include "results/providers/derived_water_providers.h"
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

constexpr model::TContourType kStressMeasures[] = {model::ctSigxxE,
                                                   model::ctSigyyE,
                                                   model::ctSigzzE,
                                                   model::ctSigxy,
                                                   model::ctSigyz,
                                                   model::ctSigzx,
                                                   model::ctMeanEffStress,
                                                   model::ctDeviatoricStress,
                                                   model::ctMobilizedShearStrength,
                                                   model::ctSigmaEffective1,
                                                   model::ctSigmaEffective2,
                                                   model::ctSigmaEffective3};

class ElementNodeStressReaderTest : public ::testing::TestWithParam<TReaderCase> {};

TEST_P(ElementNodeStressReaderTest, ReadsWhatTheChainAnswersAtEveryElementNode) {
  const auto& [files, step, phase] = GetParam();
  TOpenedProjectCopy project(files, model::TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader;
  ASSERT_TRUE(OpenStep(project, loader, step, phase, {model::ctSigzzE}));
  TDataModel& model = *project.Model;

  // Every measure at every element node, against the chain with another
  // parameter and default; the vertical stress at the first element's first
  // node, unsmoothed.
  auto compareAll = [&](double& firstSzz) {
    for (const model::TContourType contourType : kStressMeasures)
      for (const bool smoothed : {false, true}) {
        SCOPED_TRACE("quantity " + std::to_string(contourType) + (smoothed ? ", smoothed" : ""));
        const TElementNodeStressReader reader = model.ElementNodeValueReader(contourType, smoothed);
        if (!reader.Ready()) {
          ADD_FAILURE() << "the reader does not take it";
          return;
        }
        for (model::TSoilElem* soilElem : model.SoilElementList()) {
          // Node by node and the element at once.
          std::vector<double> element(soilElem->Nodes().size());
          ASSERT_TRUE(reader.ReadElement(*soilElem, element));
          for (std::size_t i = 0; i < element.size(); ++i) {
            model::TNode* node = soilElem->Nodes()[i];
            double value = 0;
            ASSERT_TRUE(reader.Read(*soilElem, node->ID(), value)) << "node " << node->ID();
            const double chain = model.GetSoilNodeContourTypeData(contourType, soilElem, node, 3, -7.0, smoothed);
            if (!SameDouble(value, chain) || !SameDouble(element[i], chain)) {
              ADD_FAILURE() << "element " << soilElem->GlobalID().AsOneBasedIndex() << ", node " << node->ID() << ": "
                            << value << " and " << element[i] << " against " << chain;
              return;
            }
          }
        }
      }
    model::TSoilElem& first = *model.SoilElementList().Items(0);
    ASSERT_TRUE(model.ElementNodeValueReader(model::ctSigzzE, false).Read(first, first.Nodes()[0]->ID(), firstSzz));
  };
  double kiloNewtonPerSquareMetre = 0;
  compareAll(kiloNewtonPerSquareMetre);
  EXPECT_NE(kiloNewtonPerSquareMetre, 0);
  // In other units: the conversion is the chain's too.
  model.GenInfo().PresentationUnitConverter().Length().SetProjectUnit("mm");
  ASSERT_TRUE(model.UnitsChanged());
  double perSquareMillimetre = 0;
  compareAll(perSquareMillimetre);
  EXPECT_NEAR(perSquareMillimetre, 1e-6 * kiloNewtonPerSquareMetre, 1e-9 * std::fabs(kiloNewtonPerSquareMetre));

  // A node of another element: what the chain answers there too (no value).
  model::TSoilElem& first = *model.SoilElementList().Items(0);
  model::TSoilElem& last = *model.SoilElementList().Items(model.SoilElementList().Count() - 1);
  const std::int32_t foreign = last.Nodes()[0]->ID();
  ASSERT_LT(first.GetNodeIndex(foreign), 0);
  double value = 0;
  EXPECT_TRUE(model.ElementNodeValueReader(model::ctSigzzE, false).Read(first, foreign, value));
  EXPECT_TRUE(
      SameDouble(value, model.GetSoilNodeContourTypeData(model::ctSigzzE, &first, last.Nodes()[0], 0, 0.0, false)));
  // Quantities beyond the effective stress tensor are the chain's.
  for (const model::TContourType other : {model::ctSigzzT, model::ctPActive, model::ctUtot, model::ctEpszz})
    EXPECT_FALSE(model.ElementNodeValueReader(other, false).Ready()) << other;
}

INSTANTIATE_TEST_SUITE_P(Projects, ElementNodeStressReaderTest, ReaderCases(), ReaderCaseName);

// The principal stresses of an element in one batch, four tensors at a
// time where the processor has AVX2 and two-wide otherwise: on either path
// the bits of one tensor at a time, at every node of the 3D footing (ten
// nodes an element, so a batch ends on two tensors), smoothed and not.
TEST(ElementNodeStressReader, PrincipalStressesOfAnElementOnEitherPath) {
  TOpenedProjectCopy project(data_loader_testing::kFooting3D, model::TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader;
  ASSERT_TRUE(OpenStep(project, loader, 3, 2, {model::ctSigzzE}));
  TDataModel& model = *project.Model;
  std::vector<TLaneChoice> choices{TLaneChoice::Two};
  if (ProcessorHasWideLanes()) choices.push_back(TLaneChoice::Processor);
  int compressive = 0;
  for (const TLaneChoice choice : choices)
    for (const model::TContourType contourType :
         {model::ctSigmaEffective1, model::ctSigmaEffective2, model::ctSigmaEffective3})
      for (const bool smoothed : {false, true}) {
        SCOPED_TRACE("quantity " + std::to_string(contourType) + (smoothed ? ", smoothed" : "") +
                     (choice == TLaneChoice::Two ? ", two-wide" : ", four-wide"));
        const TElementNodeStressReader reader = model.ElementNodeValueReader(contourType, smoothed);
        ASSERT_TRUE(reader.Ready());
        const TLaneChoice saved = ChooseLanes(choice);
        for (model::TSoilElem* soilElem : model.SoilElementList()) {
          std::vector<double> element(soilElem->Nodes().size());
          ASSERT_EQ(element.size(), 10u);
          ASSERT_TRUE(reader.ReadElement(*soilElem, element));
          for (std::size_t i = 0; i < element.size(); ++i) {
            const std::int32_t node = soilElem->Nodes()[i]->ID();
            double one = 0;
            ASSERT_TRUE(reader.Read(*soilElem, node, one));
            ASSERT_TRUE(SameDouble(element[i], one)) << "node " << node << ": " << element[i] << " against " << one;
            compressive += one < 0 ? 1 : 0;
          }
        }
        ChooseLanes(saved);
      }
  EXPECT_GT(compressive, 0);
}

TEST(ElementNodeStressReader, StandsAsideForAnyOtherChain) {
  TOpenedProjectCopy project(data_loader_testing::kFooting3D, model::TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader;
  ASSERT_TRUE(OpenStep(project, loader, 3, 2, {}));
  const TResultData& store = project.Model->ResultData();
  // The default chain up to the stress provider, then with one provider
  // left out, and with a hint cache.
  TRootDataProvider own;
  AddProviders<TAtomicSoilNodeDataProvider, TAtomicSoilDataProvider, TDerivedPointDataProvider,
               TDerivedNodeDataProvider, TDerivedDisplacementDataProvider, TDerivedWaterDataProvider,
               TDerivedFlowDataProvider, TDerivedStressDataProvider>(own);
  EXPECT_TRUE(TElementNodeStressReader(store, own, model::ctSigzzE, false).Ready());
  TRootDataProvider shorter;
  AddProviders<TAtomicSoilNodeDataProvider, TAtomicSoilDataProvider, TDerivedPointDataProvider,
               TDerivedNodeDataProvider, TDerivedDisplacementDataProvider, TDerivedWaterDataProvider,
               TDerivedStressDataProvider>(shorter);
  EXPECT_FALSE(TElementNodeStressReader(store, shorter, model::ctSigzzE, false).Ready());
  own.SetupLocalCaching();
  EXPECT_FALSE(TElementNodeStressReader(store, own, model::ctSigzzE, false).Ready());
  TRootDataProvider empty;
  EXPECT_FALSE(TElementNodeStressReader(store, empty, model::ctSigzzE, false).Ready());
  EXPECT_FALSE(TElementNodeStressReader().Ready());
}

}  // namespace
}  // namespace vrk::results
