// Which quantities each kind of entity offers, found by probing the
// provider chains, or fixed for stores of the in-house results library.
#include "visualization/result_type_mapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "model/definitions/contour_type_classes.h"
#include "model/definitions/data_model_texts.h"
#include "model/definitions/model_components.h"
#include "model/elements/soil_elem_3d_tetra.h"
#include "model/structures/structure_lines.h"
#include "results/store/in_house_results.h"
#include "results/tests/store_test_project.h"
#include "runtime/errors.h"

namespace vrk::visualization {
namespace {

using namespace model;

// Answers every quantity with 1, except: ctUy with NaN, ctUz with the
// error flag set, ctUtot by raising a provider error, ctUx not at all.
class TProbeAnswers : public results::TDataProvider {
 public:
  using TDataProvider::TDataProvider;
  static inline std::vector<TContourType> Asked;

 protected:
  bool DoGetScalarData(const results::TDataQueryContext& context, double& value) override {
    Asked.push_back(context.FContourType);
    value = 1;
    switch (context.FContourType) {
      case ctUx: return false;
      case ctUy: value = std::numeric_limits<double>::quiet_NaN(); return true;
      case ctUz: context.SetErrorStatus(true); return true;
      case ctUtot: throw results::EDataProvider("not here");
      default: return true;
    }
  }
};

// The mapper of a store that is probed with nothing, so that the tests
// fill it chain by chain.
class ResultTypeMapper : public ::testing::Test {
 protected:
  ResultTypeMapper()
      : FStore(FProject, nullptr, false), FMapper(true, TCallType::CalculationResults, false, FStore, {}) {
    FRoot.Add<TProbeAnswers>();
    TProbeAnswers::Asked.clear();
  }
  results::testing::TStoreTestProject FProject;
  results::TResultData FStore;
  TResultTypeMapper FMapper;
  results::TRootDataProvider FRoot;
};

TEST_F(ResultTypeMapper, OnlyQuantitiesAnsweredWithANumberAreMapped) {
  EXPECT_EQ(FMapper.Count(), 0);
  FMapper.ProbeChain(results::TDataQueryContext::InitializeRecord(&FStore), fsSoil, FRoot);
  EXPECT_TRUE(FMapper.IsContourOfStructure(ctSigxxE, fsSoil));
  EXPECT_TRUE(FMapper.IsContourOfStructure(ctPlasticPointHistoryCap, fsSoil));
  for (TContourType notANumber : {ctUx, ctUy, ctUz, ctUtot})
    EXPECT_FALSE(FMapper.IsContourOfStructure(notANumber, fsSoil)) << notANumber;
  // Only the kind probed.
  EXPECT_FALSE(FMapper.IsContourOfStructure(ctSigxxE, fsPlate));
  // The excluded quantities are not even asked.
  for (TContourType excluded : {ctUndefined, ctCUx, ctCUtot, ctNone, ctLinearStructureT3_EnvelopeMax}) {
    EXPECT_FALSE(FMapper.IsContourOfStructure(excluded, fsSoil));
    EXPECT_EQ(std::count(TProbeAnswers::Asked.begin(), TProbeAnswers::Asked.end(), excluded), 0) << excluded;
  }
}

TEST_F(ResultTypeMapper, ExclusionsByKindOfEntity) {
  FMapper.ProbeChain(results::TDataQueryContext::InitializeRecord(&FStore), fsHingePoint, FRoot);
  FMapper.ProbeChain(results::TDataQueryContext::InitializeRecord(&FStore), fsInterface, FRoot);
  FMapper.ProbeChain(results::TDataQueryContext::InitializeRecord(&FStore), fsPlate, FRoot);
  FMapper.ProbeChain(results::TDataQueryContext::InitializeRecord(&FStore), fsRigidBody, FRoot);
  // Node IDs and local numbers are no quantity of connections.
  EXPECT_FALSE(FMapper.IsContourOfStructure(ctNodeID, fsHingePoint));
  EXPECT_FALSE(FMapper.IsContourOfStructure(ctLocalNumber, fsHingePoint));
  EXPECT_TRUE(FMapper.IsContourOfStructure(ctNodeID, fsPlate));
  // Plastic-point histories belong to soil and interfaces only.
  EXPECT_TRUE(FMapper.IsContourOfStructure(ctPlasticPointHistoryLiquefaction, fsInterface));
  EXPECT_FALSE(FMapper.IsContourOfStructure(ctPlasticPointHistoryLiquefaction, fsPlate));
  EXPECT_FALSE(FMapper.IsContourOfStructure(ctPlasticPointHistoryMohrCoulomb, fsHingePoint));
  // Rigid bodies: their own quantities only, minima of totals included;
  // other kinds never get a minimum of a total.
  int rigidBodyTypes = 0;
  for (std::size_t ordinal = 1; ordinal < kContourTypeCount; ++ordinal) {
    const auto c = static_cast<TContourType>(ordinal);
    if (IsRigidBodyContourType(c)) ++rigidBodyTypes;
    EXPECT_EQ(FMapper.IsContourOfStructure(c, fsRigidBody), IsRigidBodyContourType(c)) << c;
    if (IsTotalMinimumContourType(c)) {
      EXPECT_FALSE(FMapper.IsContourOfStructure(c, fsPlate)) << c;
    }
  }
  EXPECT_EQ(rigidBodyTypes, 642 - 569 + 1);
}

// A store of the in-house library: the fixed soil list, nothing probed.
class TNoResults : public results::IResults {
 public:
  std::int32_t GetResultCount(std::uint64_t& count) override {
    count = 0;
    return 0;
  }
  std::int32_t GetResultName(std::uint64_t, std::string&) override { return -1; }
  std::int32_t GetResultDataSize(std::uint64_t, std::uint32_t&) override { return -1; }
  std::int32_t GetResultLocation(std::uint64_t, std::string&) override { return -1; }
  std::int32_t GetNodeResultContinuity(std::uint64_t, std::string&) override { return -1; }
  std::int32_t GetNodeScalar(std::uint64_t, std::int64_t, std::int64_t, double&) override { return -1; }
  std::int32_t GetNodeVector(std::uint64_t, std::int64_t, std::int64_t, double*) override { return -1; }
  std::int32_t GetNodeTensor(std::uint64_t, std::int64_t, std::int64_t, double*) override { return -1; }
  std::int32_t GetStressPointScalar(std::uint64_t, std::int64_t, std::int64_t, double&) override { return -1; }
  std::int32_t GetStressPointVector(std::uint64_t, std::int64_t, std::int64_t, double*) override { return -1; }
  std::int32_t GetStressPointTensor(std::uint64_t, std::int64_t, std::int64_t, double*) override { return -1; }
  std::int32_t GetMaterialPointScalar(std::uint64_t, std::uint64_t, double&) override { return -1; }
  std::int32_t GetMaterialPointVector(std::uint64_t, std::uint64_t, double*) override { return -1; }
  std::int32_t GetMaterialPointTensor(std::uint64_t, std::uint64_t, double*) override { return -1; }
  std::int32_t GetMaterialPointCoordinates(std::uint64_t, double&, double&, double&) override { return -1; }
};

TEST(ResultTypeMapperInHouse, SoilOffersTheFixedListAndNoStructureAnything) {
  results::testing::TStoreTestProject project;
  results::TResultData store(project, nullptr, false);
  store.SetRodkinResults(std::make_shared<TNoResults>());
  bool probed = false;
  const TResultTypeMapper mapper(true, TCallType::CalculationResults, false, store,
                                 [&probed](bool, TCallType, bool) -> std::unique_ptr<IResultTypeProbeModel> {
                                   probed = true;
                                   return nullptr;
                                 });
  EXPECT_FALSE(probed);
  EXPECT_EQ(mapper.Count(), 248);
  const auto list = TResultTypeMapper::InHouseSoilContourTypes();
  ASSERT_EQ(list.size(), 248u);
  EXPECT_EQ(list.front(), ctX);
  EXPECT_EQ(list.back(), ctHydraulicGradientz);
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
  for (TContourType c : {ctX, ctUtot, ctStateParameter, ctPlasticPoint, ctMaterialPointID, ctSig1_0})
    EXPECT_TRUE(mapper.IsContourOfStructure(c, fsSoil)) << c;
  for (TContourType c : {ctCUtot, ctNodeID, ctLinearStructureN}) EXPECT_FALSE(mapper.IsContourOfStructure(c, fsSoil));
  for (int s = 2; s < kStructureTypeCount; ++s)
    EXPECT_FALSE(mapper.IsContourOfStructure(ctUtot, static_cast<TStructureType>(s))) << s;
}

// A probe model that makes beams of every kind asked and records the
// kinds and the chains asked; "missing" gets no stub. Every chain answers
// as TProbeAnswers does.
class TRecordingProbeModel : public IResultTypeProbeModel {
 public:
  TRecordingProbeModel(results::TResultData& store, std::vector<TStructureType>& asked, TStructureType missing,
                       int& chains)
      : FStore(store), FAsked(asked), FMissing(missing), FChains(chains) {
    FRoot.Add<TProbeAnswers>();
  }
  results::TResultData* ResultData() override { return &FStore; }
  TSoilElem* StubSoilElement() override { return &FElement; }
  TNode* StubSoilNode() override { return &FNode; }
  TStressPoint* StubStressPoint() override { return &FStressPoint; }
  std::unique_ptr<TStructure> CreateStructure(TStructureType type) override {
    FAsked.push_back(type);
    if (type == FMissing) return nullptr;
    return std::make_unique<TStructureBeam>(0);
  }
  // Every chain answers as TProbeAnswers does.
  results::TRootDataProvider& ChainFor(const results::TDataQueryContext&) override {
    ++FChains;
    return FRoot;
  }

 private:
  results::TResultData& FStore;
  std::vector<TStructureType>& FAsked;
  TStructureType FMissing;
  TSoilElem3DTetra FElement{TSoilElem::TGlobalID::CreateFromZeroBasedIndex(0)};
  TNode FNode{1, 0, 0, 0};
  TStressPoint FStressPoint{1, 0, 0, 0};
  int& FChains;
  results::TRootDataProvider FRoot;
};

TEST(ResultTypeMapperProbe, SoilAndEveryKindOfTheResultTreeAreProbedAndAMissingStubIsAnError) {
  InitializeDataModelTexts();
  results::testing::TStoreTestProject project;
  results::TResultData store(project, nullptr, false);
  for (bool is3D : {true, false}) {
    std::vector<TStructureType> asked;
    int chains = 0;
    const TResultTypeMapper mapper(is3D, TCallType::CalculationResults, false, store,
                                   [&](bool probeIs3D, TCallType callType, bool isMPM) {
                                     EXPECT_EQ(probeIs3D, is3D);
                                     EXPECT_EQ(callType, TCallType::CalculationResults);
                                     EXPECT_FALSE(isMPM);
                                     return std::make_unique<TRecordingProbeModel>(store, asked, fsNone, chains);
                                   });
    std::vector<TStructureType> expected;
    for (int s = 0; s < kStructureTypeCount; ++s) {
      const auto type = static_cast<TStructureType>(s);
      if (type == fsNone || type == fsSoil || type == fsWall || type == fsHeatpipe || type == fsVolumePile ||
          type == fsAnchorGroutBody || type == fsFloor || !IsStructureTypeInResultTree(type, is3D))
        continue;
      expected.push_back(type);
    }
    EXPECT_EQ(asked, expected) << "3D " << is3D;
    // Three soil chains, then the structure and its node for each kind (the
    // stub beams have no stress points).
    EXPECT_EQ(chains, 3 + 2 * static_cast<int>(expected.size()));
    EXPECT_TRUE(mapper.IsContourOfStructure(ctSigxxE, fsSoil));
    EXPECT_FALSE(mapper.IsContourOfStructure(ctUy, fsSoil));
    for (TStructureType type : expected) {
      EXPECT_EQ(mapper.IsContourOfStructure(ctX, type), type != fsRigidBody) << type;
      EXPECT_EQ(mapper.IsContourOfStructure(ctNodeID, type), type != fsHingePoint && type != fsRigidBody) << type;
    }
  }
  std::vector<TStructureType> asked;
  int chains = 0;
  try {
    TResultTypeMapper(true, TCallType::CalculationResults, false, store, [&](bool, TCallType, bool) {
      return std::make_unique<TRecordingProbeModel>(store, asked, fsWell, chains);
    });
    ADD_FAILURE() << "no error";
  } catch (const runtime::ERuntimeError& error) {
    EXPECT_STREQ(error.what(), "Unimplemented stub structure fsWell");
  }
}

}  // namespace
}  // namespace vrk::visualization
