// The result types of the opened 2D reference project: the mapper probes
// the stub model the project installs, and the "ResultTypes" object names
// what it found for plane strain, its soil and its structure kinds.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/result_type_probe_models.h"
#include "app/tests/opened_project_support.h"
#include "model/definitions/contour_type_classes.h"
#include "objectmodel/derived_property.h"
#include "results/datamodel/data_model.h"
#include "visualization/result_type_tree.h"

namespace vrk::app {
namespace {

using namespace model;
using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

visualization::TResultTypes* ResultTypesOf(TOutputProjectManager& project) {
  for (objectmodel::TVrkObject* object : project.InterpreterObjects())
    if (auto* tree = dynamic_cast<visualization::TResultTypes*>(object)) return tree;
  return nullptr;
}

// The names of the node properties of "node", in order.
std::vector<std::string> ProbeNodeNames(const objectmodel::TVrkObservableObject& node) {
  std::vector<std::string> names;
  for (int i = 0; i < node.IntrinsicPropertiesCount(); ++i)
    if (dynamic_cast<objectmodel::TIPVrkObject_DerivedExternal*>(node.GetIntrinsicProperty(i)) != nullptr)
      names.push_back(node.GetIntrinsicProperty(i)->Declaration()->OriginalName());
  return names;
}

const visualization::TIPResultTypeValue* ProbeValue(const visualization::TResultTypes& tree, const std::string& path) {
  return dynamic_cast<const visualization::TIPResultTypeValue*>(tree.GetSubObjectByIdentifier(path));
}

TEST(ResultTypeProbe, TheOpenedProjectListsThePlaneStrainResultTypes) {
  TFootingCopy copy;
  // Call type 10 opens the last step as results.
  std::unique_ptr<TOutputProjectManager> project = copy.Open(CallType(10), -1);
  ASSERT_EQ(project->Data().CallType(), TCallType::CalculationResults);
  const visualization::TResultTypeMapper* mapper = project->ResultTypeMapper();
  ASSERT_NE(mapper, nullptr);
  // Soil: displacements, stresses, plastic points; the kinds of 2D plane
  // strain: 2D plates and geogrids, not the 3D ones.
  for (TContourType c : {ctUtot, ctUx, ctSigxxE, ctSigmaEffective1, ctPlasticPoint, ctPSteady, ctEps1})
    EXPECT_TRUE(mapper->IsContourOfStructure(c, fsSoil)) << c;
  EXPECT_TRUE(mapper->IsContourOfStructure(ct2DNx, fsPlate2D));
  EXPECT_TRUE(mapper->IsContourOfStructure(ct2DM, fsPlate2D));
  EXPECT_TRUE(mapper->IsContourOfStructure(ctUtot, fsGeoGrid2D));
  for (TStructureType threeD : {fsPlate, fsGeoGrid, fsBeam, fsDistLoad, fsRigidBody, fsSurfaceDrain})
    EXPECT_FALSE(mapper->IsContourOfStructure(ctUtot, threeD)) << threeD;
  // Left out by the probe's rules: node IDs of connections, plastic-point
  // histories of plates, minima of totals, material-point IDs of soil.
  EXPECT_FALSE(mapper->IsContourOfStructure(ctNodeID, fsHingePoint));
  EXPECT_TRUE(mapper->IsContourOfStructure(ctElementID, fsHingePoint));
  EXPECT_FALSE(mapper->IsContourOfStructure(ctPlasticPointHistoryMohrCoulomb, fsPlate2D));
  EXPECT_TRUE(mapper->IsContourOfStructure(ctPlasticPointHistoryMohrCoulomb, fsInterface));
  EXPECT_FALSE(mapper->IsContourOfStructure(ctUtotMin, fsSoil));
  EXPECT_FALSE(mapper->IsContourOfStructure(ctMaterialPointID, fsSoil));

  visualization::TResultTypes* tree = ResultTypesOf(*project);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(ProbeNodeNames(*tree),
            (std::vector<std::string>{"Soil", "Plate", "Interface", "LineLoad", "PointLoad", "WaterLoad",
                                      "PrescribedDisplacement", "Well", "Drain", "FixedEndAnchor", "NodeToNodeAnchor",
                                      "GeoGrid", "Connection", "EmbeddedBeamRow", "CenterLine"}));
  struct TNamed {
    const char* Path;
    TContourType Quantity;
    TStructureType Kind;
  };
  const TNamed named[] = {
      {"Soil.Utot", ctUtot, fsSoil},
      {"Soil.SigmaEffective1", ctSigmaEffective1, fsSoil},
      {"Soil.PlasticPoint", ctPlasticPoint, fsSoil},
      {"Plate.Nx2D", ct2DNx, fsPlate2D},
      {"Plate.M2D", ct2DM, fsPlate2D},
      {"Interface.InterfaceEffectiveNormalStress", ctInterfaceEffectiveNormalStress, fsInterface},
      {"Well.WellDischarge", ctWellDischarge, fsWell},
      {"NodeToNodeAnchor.AnchorForce2D", ct2DAnchorForce, fsNodeToNodeAnchor},
      {"WaterLoad.WaterLoad", ctWaterLoad, fsWDistLoad},
      {"Soil.Loads.Point.Ux", ctUx, fsPointLoad},
      {"Plate.Loads.Line.Uy", ctUy, fsLineLoad},
  };
  for (const TNamed& entry : named) {
    const visualization::TIPResultTypeValue* value = ProbeValue(*tree, entry.Path);
    ASSERT_NE(value, nullptr) << entry.Path;
    EXPECT_EQ(value->ContourType(), entry.Quantity) << entry.Path;
    EXPECT_EQ(value->StructureType(), entry.Kind) << entry.Path;
  }
  EXPECT_EQ(ProbeValue(*tree, "Soil.Loads.Point.Ux")->FilterStructureType(), fsSoil);
  // What the mapper leaves out the tree does not name.
  for (const char* absent : {"Connection.NodeID", "Plate.PlasticPointHistoryMohrCoulomb", "Soil.UtotMin",
                             "Soil.MaterialPointID", "Plate.SigxxE", "Well.PlasticPoint"})
    EXPECT_EQ(ProbeValue(*tree, absent), nullptr) << absent;
  EXPECT_NE(ProbeValue(*tree, "Connection.ElementID"), nullptr);
  // The project's soil models (Mohr-Coulomb sand, linear-elastic clay)
  // declare no state parameters.
  auto* stateNode =
      dynamic_cast<objectmodel::TVrkIntrinsicProperty*>(tree->GetSubObjectByIdentifier("Soil.StateParameters"));
  ASSERT_NE(stateNode, nullptr);
  auto* states = dynamic_cast<visualization::TStateParameters*>(stateNode->GetReferencedObject());
  ASSERT_NE(states, nullptr);
  EXPECT_EQ(states->Count(), 0);
  EXPECT_NE(ProbeValue(*tree, "Interface.PlasticPointHistoryMohrCoulomb"), nullptr);
}

// The stub model, made and probed while the project's data folder is moved
// aside; it is put back when the mapper frees the model.
class TProbeWithoutProjectFiles : public visualization::IResultTypeProbeModel {
 public:
  TProbeWithoutProjectFiles(std::filesystem::path folder, std::filesystem::path aside, bool is3D, TCallType callType,
                            bool isMPM)
      : FFolder(std::move(folder)), FAside(std::move(aside)) {
    std::filesystem::rename(FFolder, FAside);
    FModel = StubResultTypeProbeModels()(is3D, callType, isMPM);
  }
  ~TProbeWithoutProjectFiles() override {
    FModel.reset();
    std::filesystem::rename(FAside, FFolder);
  }
  results::TResultData* ResultData() override { return FModel->ResultData(); }
  TSoilElem* StubSoilElement() override { return FModel->StubSoilElement(); }
  TNode* StubSoilNode() override { return FModel->StubSoilNode(); }
  TStressPoint* StubStressPoint() override { return FModel->StubStressPoint(); }
  std::unique_ptr<TStructure> CreateStructure(TStructureType structureType) override {
    EXPECT_FALSE(std::filesystem::exists(FFolder));
    return FModel->CreateStructure(structureType);
  }
  results::TRootDataProvider& ChainFor(const results::TDataQueryContext& context) override {
    return FModel->ChainFor(context);
  }

 private:
  std::filesystem::path FFolder, FAside;
  std::unique_ptr<visualization::IResultTypeProbeModel> FModel;
};

// The stub is made of nothing the project holds: with the project's data
// folder gone while the mapper probes, it finds the same quantities.
TEST(ResultTypeProbe, TheProbeReadsNoFileOfTheProject) {
  TFootingCopy copy;
  const std::unique_ptr<TOutputProjectManager> reference = copy.Open(CallType(5), 4);
  ASSERT_NE(reference->ResultTypeMapper(), nullptr);

  std::unique_ptr<TOutputProjectManager> project = copy.NewProject(CallType(5));
  const std::filesystem::path aside = copy.Folder() / "aside";
  int made = 0;
  project->SetResultTypeProbeModelFactory(
      [&](bool is3D, TCallType callType, bool isMPM) -> std::unique_ptr<visualization::IResultTypeProbeModel> {
        ++made;
        return std::make_unique<TProbeWithoutProjectFiles>(copy.Data(), aside, is3D, callType, isMPM);
      });
  ASSERT_TRUE(project->InitializeProject(4));
  ASSERT_EQ(made, 1);
  EXPECT_TRUE(std::filesystem::exists(copy.Data("data.004")));
  const visualization::TResultTypeMapper& found = *project->ResultTypeMapper();
  const visualization::TResultTypeMapper& expected = *reference->ResultTypeMapper();
  EXPECT_GT(expected.Count(), 1000);
  EXPECT_EQ(found.Count(), expected.Count());
  for (int s = 0; s < kStructureTypeCount; ++s)
    for (std::size_t c = 0; c < kContourTypeCount; ++c) {
      const auto quantity = static_cast<TContourType>(c);
      const auto kind = static_cast<TStructureType>(s);
      ASSERT_EQ(found.IsContourOfStructure(quantity, kind), expected.IsContourOfStructure(quantity, kind))
          << s << " " << c;
    }
}

}  // namespace
}  // namespace vrk::app
