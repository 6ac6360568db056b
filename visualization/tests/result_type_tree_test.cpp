// The result-type tree: the nodes of each dimension, the values the mapper
// gives each kind, loads, centre lines, state parameters and the names
// scripts may use.
#include "visualization/result_type_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "objectmodel/derived_property.h"
#include "objectmodel/object_manager.h"

namespace vrk::visualization {
namespace {

using namespace model;

// The names of the node properties of "node", in order.
std::vector<std::string> NodeNames(const objectmodel::TVrkObservableObject& node) {
  std::vector<std::string> names;
  for (int i = 0; i < node.IntrinsicPropertiesCount(); ++i)
    if (dynamic_cast<objectmodel::TIPVrkObject_DerivedExternal*>(node.GetIntrinsicProperty(i)) != nullptr)
      names.push_back(node.GetIntrinsicProperty(i)->Declaration()->OriginalName());
  return names;
}

class ResultTypeTree : public ::testing::Test {
 protected:
  void SetUp() override { InitializeDataModelTexts(); }
  static constexpr TContourOfStructure kPairs[] = {
      {fsSoil, ctUtot},
      {fsSoil, ctSigxxE},
      {fsSoil, ctQualitySpheres},
      {fsSoil, ctTemperature},
      {fsSoil, ctStateParameter},
      {fsPlate, ctUtot},
      {fsPlate, ctPlaneStructureN11},
      {fsPlate2D, ctUtot},
      {fsPlate2D, ct2DNx},
      {fsPointLoad, ctUx},
      {fsLineLoad, ctUy},
      {fsDistLoad, ctUz},
      {fsRigidBody, ctUtot},
  };
  objectmodel::TVrkOwned<TResultTypes> Build(bool is3D, const results::TStateParameterDeclarations* states = nullptr) {
    return TResultTypes::CreateHierarchy("ResultTypes", &FManager, states, FMapper, is3D);
  }
  // The node a path names: the value of the node property it ends at.
  static TResultTypes* Node(const TResultTypes& root, const std::string& path) {
    objectmodel::TVrkObject* found = root.GetSubObjectByIdentifier(path);
    if (auto* property = dynamic_cast<objectmodel::TVrkIntrinsicProperty*>(found))
      found = property->GetReferencedObject();
    return dynamic_cast<TResultTypes*>(found);
  }
  static const TIPResultTypeValue* Value(const TResultTypes& root, const std::string& path) {
    return dynamic_cast<const TIPResultTypeValue*>(root.GetSubObjectByIdentifier(path));
  }
  objectmodel::TVrkObjectManager FManager;
  const TResultTypeMapper FMapper{kPairs};
};

TEST_F(ResultTypeTree, OneNodePerKindOfTheDimension) {
  const auto tree3D = Build(true);
  EXPECT_EQ(tree3D->Name(), "ResultTypes");
  EXPECT_EQ(NodeNames(*tree3D),
            (std::vector<std::string>{"Soil", "Beam", "Plate", "Interface", "GeoGrid", "SurfaceLoad", "LineLoad",
                                      "PointLoad", "FixedEndAnchor", "WaterLoad", "PrescribedDisplacement", "Well",
                                      "LineDrain", "EmbeddedBeam", "NodeToNodeAnchor", "Connection", "SurfaceDrain",
                                      "RigidBody", "CenterLine"}));
  const auto tree2D = Build(false);
  EXPECT_EQ(NodeNames(*tree2D),
            (std::vector<std::string>{"Soil", "Plate", "Interface", "LineLoad", "PointLoad", "WaterLoad",
                                      "PrescribedDisplacement", "Well", "Drain", "FixedEndAnchor", "NodeToNodeAnchor",
                                      "GeoGrid", "Connection", "EmbeddedBeamRow", "CenterLine"}));
  // Loads by kind: surface loads only in 3D and only on soil, plates and
  // geogrids; rigid bodies have no state parameters.
  const auto node = [](const TResultTypes& root, const std::string& path) { return Node(root, path); };
  EXPECT_EQ(NodeNames(*node(*tree3D, "Soil")), (std::vector<std::string>{"StateParameters", "Loads"}));
  EXPECT_EQ(NodeNames(*node(*tree3D, "Soil.Loads")), (std::vector<std::string>{"Point", "Line", "Surface"}));
  EXPECT_EQ(NodeNames(*node(*tree3D, "Beam.Loads")), (std::vector<std::string>{"Point", "Line"}));
  EXPECT_EQ(NodeNames(*node(*tree2D, "Soil.Loads")), (std::vector<std::string>{"Point", "Line"}));
  EXPECT_EQ(NodeNames(*node(*tree3D, "RigidBody")), std::vector<std::string>{});
  EXPECT_EQ(NodeNames(*node(*tree3D, "Interface")), (std::vector<std::string>{"StateParameters"}));
  // Node names carry the envelope and are unique in the manager.
  EXPECT_EQ(node(*tree3D, "Soil")->Name().rfind("RT_Soil", 0), 0u);
  EXPECT_NE(node(*tree3D, "Soil.StateParameters")->Name(), node(*tree3D, "Beam.StateParameters")->Name());
}

TEST_F(ResultTypeTree, ValuesByKindLoadsAndCenterLines) {
  const auto tree = Build(true);
  const TIPResultTypeValue* utot = Value(*tree, "Soil.Utot");
  ASSERT_NE(utot, nullptr);
  EXPECT_EQ(utot->ContourType(), ctUtot);
  EXPECT_EQ(utot->StructureType(), fsSoil);
  EXPECT_TRUE(utot->ReadOnly());
  // The state-parameter quantity has no value of its own.
  EXPECT_EQ(Value(*tree, "Soil.StateParameter"), nullptr);
  EXPECT_EQ(Value(*tree, "Plate.Utot")->StructureType(), fsPlate);
  EXPECT_EQ(Value(*tree, "Beam.Utot"), nullptr);
  // Loads: the load's kind, filtered by the kind carrying it.
  const TIPResultTypeValue* pointLoad = Value(*tree, "Soil.Loads.Point.Ux");
  ASSERT_NE(pointLoad, nullptr);
  EXPECT_EQ(pointLoad->StructureType(), fsPointLoad);
  EXPECT_EQ(pointLoad->FilterStructureType(), fsSoil);
  EXPECT_EQ(Value(*tree, "Plate.Loads.Surface.Uz")->FilterStructureType(), fsPlate);
  EXPECT_EQ(Value(*tree, "Beam.Loads.Line.Uy")->FilterStructureType(), fsBeam);
  // Centre lines: their own codes, also under the long names; the two
  // repeated shear forces once.
  EXPECT_EQ(Value(*tree, "CenterLine.N")->ContourType(), ctLinearStructureN);
  EXPECT_EQ(Value(*tree, "CenterLine.LinearStructureN")->ContourType(), ctLinearStructureN);
  EXPECT_EQ(Value(*tree, "CenterLine.PlaneStructureQ13")->ContourType(), ctPlaneStructureQ13);
  EXPECT_EQ(Value(*tree, "CenterLine.N")->StructureType(), fsNone);
  EXPECT_EQ(Value(*tree, "Plate.N11")->ContourType(), ctPlaneStructureN11);
  // In 3D the mesh quality is the sphere quality; old names still resolve.
  EXPECT_EQ(Value(*tree, "Soil.QualityMesh")->ContourType(), ctQualitySpheres);
  EXPECT_EQ(Value(*tree, "Soil.QualityVolumeQ")->ContourType(), ctQualitySpheres);

  const auto tree2D = Build(false);
  // In 2D the plate node is that of the 2D plates.
  EXPECT_EQ(Value(*tree2D, "Plate.Utot")->StructureType(), fsPlate2D);
  EXPECT_EQ(Value(*tree2D, "Plate.Nx2D")->ContourType(), ct2DNx);
  EXPECT_EQ(Value(*tree2D, "CenterLine.Nx2D")->ContourType(), ct2DNx);
  EXPECT_EQ(Value(*tree2D, "Soil.QualityMesh"), nullptr);
  // Temperatures exist only in 2D trees; their old name still resolves.
  EXPECT_EQ(Value(*tree, "Soil.Temperature"), nullptr);
  ASSERT_NE(Value(*tree2D, "Soil.SoilTemperatures"), nullptr);
  EXPECT_EQ(Value(*tree2D, "Soil.SoilTemperatures")->ContourType(), ctTemperature);
}

TEST_F(ResultTypeTree, StateParametersWithSlicesPerModelAndMaterial) {
  results::TStateParameterDeclarations states;
  states.Add("Clay", "ModelX", "Alpha", "Alpha", "-", 0, 0);
  states.Add("Clay", "ModelX", "#12", "Blank", "-", 0, 1);
  states.Add("MODELX", "ModelX", "Beta", "Beta", "-", 0, 2);
  states.Add("Sand", "ModelY", "Gamma", "Gamma", "kN", 3, 0);
  const auto tree = Build(true, &states);
  auto* soilStates = dynamic_cast<TStateParameters*>(Node(*tree, "Soil.StateParameters"));
  ASSERT_NE(soilStates, nullptr);
  ASSERT_EQ(soilStates->Count(), 4);
  EXPECT_EQ(soilStates->GetTypeResult(0)->Name(), "Alpha");
  // A short name without a letter becomes a numbered name.
  EXPECT_EQ(soilStates->GetTypeResult(1)->Name(), "StateParameter_2");
  EXPECT_EQ(soilStates->GetTypeResult(1)->StateIndex(), 1);
  EXPECT_EQ(soilStates->GetTypeResult(3)->StateIndex(), 3);
  EXPECT_EQ(soilStates->GetTypeResult(3)->ContourType(), ctStateParameter);
  EXPECT_EQ(soilStates->GetTypeResult(3)->StructureType(), fsSoil);
  EXPECT_EQ(soilStates->GetTypeResult(4), nullptr);
  EXPECT_EQ(soilStates->GetTypeResult(-1), nullptr);
  // Slices by lower-cased container (the model, then the materials using
  // it): the model "ModelX" and the material "MODELX" share one; sorted.
  EXPECT_EQ(NodeNames(*soilStates), (std::vector<std::string>{"clay", "modelx", "modely", "sand"}));
  EXPECT_EQ(Value(*tree, "Soil.StateParameters.clay.Alpha")->StateIndex(), 0);
  EXPECT_NE(Value(*tree, "Soil.StateParameters.modelx.Beta"), nullptr);
  EXPECT_NE(Value(*tree, "Soil.StateParameters.clay.Beta"), nullptr);
  EXPECT_EQ(Value(*tree, "Soil.StateParameters.sand.Alpha"), nullptr);
  EXPECT_EQ(Value(*tree, "Soil.StateParameters.sand.Gamma")->StateIndex(), 3);
  // Every kind has them, with its own structure type.
  EXPECT_EQ(Value(*tree, "Plate.StateParameters.Gamma")->StructureType(), fsPlate);
}

TEST(ResultTypeValue, StateIndexBelongsToTheStateParameterQuantity) {
  InitializeDataModelTexts();
  objectmodel::TVrkObjectManager manager;
  const TContourOfStructure pairs[] = {{fsSoil, ctUtot}, {fsSoil, ctSigxxE}};
  const TResultTypeMapper mapper(pairs);
  const auto tree = TResultTypes::CreateHierarchy("ResultTypes", &manager, nullptr, mapper, true);
  auto* utot = dynamic_cast<TIPResultTypeValue*>(tree->GetSubObjectByIdentifier("Soil.Utot"));
  auto* sigma = dynamic_cast<TIPResultTypeValue*>(tree->GetSubObjectByIdentifier("Soil.SigxxE"));
  ASSERT_NE(utot, nullptr);
  ASSERT_NE(sigma, nullptr);
  utot->SetStateIndex(5);
  EXPECT_EQ(utot->ContourType(), ctStateParameter);
  EXPECT_EQ(utot->StateIndex(), 5);
  utot->SetContourType(ctUx);
  EXPECT_EQ(utot->StateIndex(), 0);
  utot->SetStateIndex(5);
  utot->SetContourType(ctStateParameter);
  EXPECT_EQ(utot->StateIndex(), 0);
  // Assigning takes quantity, kind and index, not the filter kind.
  sigma->SetFilterStructureType(fsPlate);
  utot->SetStateIndex(7);
  utot->SetStructureType(fsBeam);
  sigma->AssignContents(*utot);
  EXPECT_EQ(sigma->ContourType(), ctStateParameter);
  EXPECT_EQ(sigma->StateIndex(), 7);
  EXPECT_EQ(sigma->StructureType(), fsBeam);
  EXPECT_EQ(sigma->FilterStructureType(), fsPlate);
  objectmodel::TVarRec saved;
  ASSERT_TRUE(sigma->SaveValue(saved));
  EXPECT_EQ(objectmodel::VarRecAsString(saved), "SigxxE");
}

}  // namespace
}  // namespace vrk::visualization
