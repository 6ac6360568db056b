/*
 * Checks how TStateParameters turns the state variables of user-defined soil models into one list
 * of declarations. A fake material source answers the questions about names, models and variables
 * from a small table, while clusters refer to soil materials by number. The counts per material
 * are reset and set first; BuildStateParameterDeclarations then combines them with the table,
 * fills the declarations and gives each cluster its offset and count. Other tests add declarations
 * by hand to check the index order, the short names and the errors for bad indices.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "model/mesh/cluster.h"
#include "model/model_errors.h"
#include "results/datamodel/state_parameter_declarations.h"
#include "results/tests/buffer_test_mesh.h"
#include "runtime/errors.h"

namespace vrk::results {
namespace {

struct TFakeUdsmMaterial {
  std::string Name, Library, Model;
  std::vector<std::pair<std::string, std::string>> Variables;  // name, unit
};

// Soil materials numbered from 1 with their user-defined models (none when
// Model is empty).
class TFakeStateParameterMaterials : public IStateParameterMaterials {
 public:
  // Keeps a reference to the materials, which must outlive this object, but takes over the table.
  TFakeStateParameterMaterials(const testing::TTestMaterials& materials, std::vector<TFakeUdsmMaterial> udsm)
      : FMaterials(materials), FUdsm(std::move(udsm)) {}
  int SoilMaterialCount() const override { return static_cast<int>(FUdsm.size()); }
  const model::TVrkMaterial* GetSoilMaterialByNumber(std::int32_t number) const override {
    return FMaterials.GetSoilMaterialByNumber(number);
  }
  std::string MaterialName(const model::TVrkMaterial& material) const override { return Of(material).Name; }
  std::string GetUserDefinedModelKey(const model::TVrkMaterial& material) const override {
    const auto& m = Of(material);
    // Materials with equal keys count as using the same model: "lib" and "Hypo" give "libHypo" for
    // both clay and silt. An empty key means no user-defined model.
    return m.Model.empty() ? "" : m.Library + m.Model;
  }
  std::string GetUserDefinedModelName(const model::TVrkMaterial& material) const override { return Of(material).Model; }
  int GetUserDefinedStateVariableCount(const model::TVrkMaterial& material) const override {
    return static_cast<int>(Of(material).Variables.size());
  }
  void GetUserDefinedStateVariableNameAndUnit(const model::TVrkMaterial& material, int index, std::string& name,
                                              std::string& unit) const override {
    const auto& variables = Of(material).Variables;
    name = unit = "";
    // An index past the last variable leaves both strings empty instead of reading beyond the
    // table.
    if (index < static_cast<int>(variables.size())) std::tie(name, unit) = variables[static_cast<std::size_t>(index)];
  }
  model::TUnitType GetUnitTypeFromString(const std::string& units) const override {
    return units == "kN/m2" ? model::utStress : model::utUndefined;
  }

 private:
  const TFakeUdsmMaterial& Of(const model::TVrkMaterial& material) const {
    // Colour 1 is the first entry of the table, so the table needs a row for each material that is
    // asked about.
    return FUdsm[static_cast<std::size_t>(material.Color() - 1)];  // the test materials number by colour
  }
  const testing::TTestMaterials& FMaterials;
  std::vector<TFakeUdsmMaterial> FUdsm;
};

struct TStateParameterSetting {
  // Stands before the clusters, which are given its address, so that it is destroyed after them.
  testing::TTestMaterials Materials{3};
  model::TClusterList Clusters;
  TStateParameters Parameters;

  model::TCluster& AddCluster(int soilMatNo) {
    auto& cluster = Clusters.Add(std::make_unique<model::TCluster>(Clusters.Count() + 1, &Materials));
    cluster.SetID(Clusters.Count());
    cluster.SetSoilMatNo(soilMatNo);
    return cluster;
  }
};

TEST(StateParameterTest, MaterialsSharingAModelShareOneBlock) {
  TStateParameterSetting s;
  TFakeStateParameterMaterials materials(s.Materials,
                                         {{"Clay", "lib", "Hypo", {{"e", ""}, {"p", "kN/m2"}, {"1st_q.x", "kN/m2"}}},
                                          {"Silt", "lib", "Hypo", {{"e", ""}, {"p", "kN/m2"}, {"1st_q.x", "kN/m2"}}},
                                          {"Sand", "", "", {}}});
  model::TCluster& clay = s.AddCluster(1);
  model::TCluster& silt = s.AddCluster(2);
  model::TCluster& sand = s.AddCluster(3);
  // Sizes the table of counts, so it has to come before the counts are set; the declarations are
  // built from them last.
  s.Parameters.ResetStateParameterCounts(materials.SoilMaterialCount());
  s.Parameters.SetStateParameterCount(1, 5);
  s.Parameters.SetStateParameterCount(-2, 3);  // entry |number|
  s.Parameters.BuildStateParameterDeclarations(materials, s.Clusters);

  // Clay and silt have three variables each but share one block, so the total is 3 and not 6, and
  // both start at offset 0. Sand has no model and gets the offset -1.
  EXPECT_EQ(s.Parameters.GetTotalUDSMStateParameterCount(), 3);
  EXPECT_EQ(s.Parameters.GetStateParameterCount(1), 3);  // cut to the model's variables
  EXPECT_EQ(s.Parameters.GetMaxNumberStateParameters(), 3);
  EXPECT_EQ(clay.UDSMOffset(), 0);
  EXPECT_EQ(silt.UDSMOffset(), 0);
  EXPECT_EQ(sand.UDSMOffset(), -1);
  EXPECT_EQ(clay.StateParameterCount(), 3);
  EXPECT_EQ(sand.StateParameterCount(), 0);

  const TStateParameterDeclarations& declarations = s.Parameters.Declarations();
  EXPECT_EQ(declarations.GetItems(1).Name, "[Hypo] p");
  EXPECT_EQ(declarations.GetItems(1).Units, "kN/m2");
  EXPECT_EQ(declarations.GetItems(2).Index, 2);
  // The short name of "1st_q.x" loses the leading digit and the dot; the underscore inside stays.
  EXPECT_EQ(declarations.GetShortName(2), "st_qx");
  std::vector<std::string> containers;
  declarations.EnumerateContainersOfParameter(0, [&](const std::string& name) { containers.push_back(name); });
  // The model comes first, then the materials that use it in the order of their numbers. Index 3
  // is one past the last parameter, and the callback is not called for it.
  EXPECT_EQ(containers, (std::vector<std::string>{"Hypo", "Clay", "Silt"}));
  containers.clear();
  declarations.EnumerateContainersOfParameter(3, [&](const std::string& name) { containers.push_back(name); });
  EXPECT_TRUE(containers.empty());

  model::TStateParameterRec rec;
  model::TUnitType unitType = model::utNone;
  s.Parameters.GetStateParameterData(1, rec, unitType, &materials);
  EXPECT_EQ(rec.Name, "[Hypo] p");
  EXPECT_EQ(unitType, model::utStress);
  // An index without a declaration still gets a record: the name counts from 1, so index 7 reads
  // "State parameter 8", while Index keeps the 7.
  s.Parameters.GetStateParameterData(7, rec, unitType, &materials);
  EXPECT_EQ(rec.Name, "State parameter 8");
  EXPECT_EQ(rec.Index, 7);
  EXPECT_EQ(unitType, model::utUndefined);
}

TEST(StateParameterTest, ModelWithoutDeclaredVariablesKeepsTheCountAsRead) {
  TStateParameterSetting s;
  TFakeStateParameterMaterials materials(s.Materials,
                                         {{"Rock", "lib", "Bare", {}}, {"B", "", "", {}}, {"C", "", "", {}}});
  s.AddCluster(1);
  s.Parameters.ResetStateParameterCounts(3);
  s.Parameters.SetStateParameterCount(1, 2);
  s.Parameters.BuildStateParameterDeclarations(materials, s.Clusters);
  ASSERT_EQ(s.Parameters.GetTotalUDSMStateParameterCount(), 2);
  // The model names no variables, so the count of 2 that was set is kept and the names are made up
  // from the position: index 1 becomes number 2.
  const auto second = s.Parameters.Declarations().GetItems(1);
  EXPECT_EQ(second.Name, "[Bare] State parameter 2");
  EXPECT_EQ(second.Units, "");
}

TEST(StateParameterTest, ConsistencyAndShortNames) {
  TStateParameters parameters;
  for (int i : {0, 1, 2}) parameters.AddStateParameterData("p" + std::to_string(i), "", i);
  EXPECT_NO_THROW(parameters.Declarations().CheckConsistency());
  parameters.ClearStateParameterData();
  parameters.AddStateParameterData("a", "", 0);
  // The indices 0 and 2 leave a gap at 1, which the check must report; 0, 1, 2 above passed.
  parameters.AddStateParameterData("b", "", 2);
  try {
    parameters.Declarations().CheckConsistency();
    FAIL() << "no error raised";
  } catch (const model::EModelError& error) {
    EXPECT_STREQ(error.what(), "State parameter (local index) consistency check failure!");
  }

  // Digits and underscores are dropped up to the first other character, and dots and spaces
  // throughout. So "a_1" stays whole, "9" leaves nothing, and a name that starts with bytes above
  // 127 is kept as it is.
  const std::pair<const char*, const char*> names[] = {
      {"12_abc", "abc"}, {"_x.y z", "xyz"}, {"a_1", "a_1"}, {"9", ""}, {"\xCE\xB5_1", "\xCE\xB5_1"}};
  TStateParameterDeclarations declarations;
  for (const auto& [name, expected] : names) {
    declarations.Clear();
    declarations.Add("", "", name, name, "", 0, 0);
    EXPECT_EQ(declarations.GetShortName(0), expected) << name;
  }
}

TEST(StateParameterTest, BadIndicesRaiseTheRangeError) {
  TStateParameters parameters;
  parameters.ResetStateParameterCounts(2);
  EXPECT_THROW(parameters.SetStateParameterCount(3, 1), runtime::EIndexOutOfBounds);
  // The sign of a number is ignored, so -3 means entry 3, which lies outside a table of two just
  // as 3 does.
  EXPECT_THROW(parameters.GetStateParameterCount(-3), runtime::EIndexOutOfBounds);
  EXPECT_THROW(parameters.Declarations().GetItems(0), runtime::EIndexOutOfBounds);
  TStateParameters empty;
  // With no counts set at all the maximum is 0 and no error is raised.
  EXPECT_EQ(empty.GetMaxNumberStateParameters(), 0);
}

}  // namespace
}  // namespace vrk::results
