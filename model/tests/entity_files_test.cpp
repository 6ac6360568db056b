// Synthetic entity files: references, cycles, names, types and malformed
// files. Each file is also read by Python's json module, which tells how
// many objects and reference objects it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

#include "cmake/test_support/numpy_check.h"
#include "cmake/test_support/requirements.h"
#include "model/entities/entity_adapters.h"
#include "model/entities/entity_model.h"
#include "model/entities/json_entities.h"
#include "model/structures/structure_connection.h"
#include "model/tests/entity_stand_in.h"
#include "model/tests/structure_test_kinds.h"
#include "runtime/errors.h"

namespace vrk::model {
namespace {

using testing::TEntityStandIn;
using testing::TTempEntityFile;

// A model over one synthetic file for phase 0 and an empty mesh.
struct TFileModel {
  // The path goes into EntityFiles[0] after Model has been built, which works because the model
  // reads the file at first use, not in its constructor. File and Data are declared before Model
  // so that they exist when it is built and are destroyed after it.
  explicit TFileModel(const std::string& text) : File(text) { Data.EntityFiles[0] = File.Path(); }
  TTempEntityFile File;
  TEntityStandIn Data;
  TModel Model{Data, Data};

  // Objects and reference objects of the file, as Python counts them; empty
  // without Python.
  std::vector<double> PythonCounts() const {
    // The walk counts the root and the reference objects too. An object with both ref and type is
    // no reference: there ref is the number of a structure chain, as in {"type": "Plate", "ref":
    // 3}.
    const auto counts = test_support::RunNumpy(
        "import json\n"
        "doc = json.load(open('" +
        File.Path() +
        "'))\n"
        "objects = refs = 0\n"
        "def walk(o):\n"
        "    global objects, refs\n"
        "    objects += 1\n"
        "    if 'ref' in o and 'type' not in o: refs += 1\n"
        "    for c in o.get('objects', []): walk(c)\n"
        "walk(doc)\n"
        "print(objects, refs)");
    return counts.value_or(std::vector<double>{});
  }
  // The registered entities of the file (references make none).
  int JsonEntityCount() {
    int count = 0;
    const auto entities = Model.EntityRegistry().CreateEntityEnumerableByType<TJSONEntity>();
    for (TEntity* entity : *entities) {
      (void)entity;
      ++count;
    }
    return count;
  }
};

std::vector<std::string> ChildNames(TEntity& entity) {
  std::vector<std::string> names;
  for (TEntity* child : entity.GetChildren()) names.push_back(child->Name());
  return names;
}

// Needs no earlier call of Root(): looking a name up on a fresh model builds the tree first. The
// name has to exist, since the result is dereferenced.
TEntity& Named(TModel& model, const std::string& name) { return *model.EntityRegistry().GetNamedEntity(name); }

// A reference object points to an entity made elsewhere, so the registered entities number objects
// minus refs; the first file below has 9 objects and 3 references, hence 6 entities. Without
// Python the function returns early and compares nothing.
void ExpectPythonCounts(TFileModel& file, int objects, int refs) {
  const std::vector<double> counts = file.PythonCounts();
  if (!VRK_AVAILABLE(!counts.empty(), "python3 with numpy")) return;
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts[0], objects);
  EXPECT_EQ(counts[1], refs);
  EXPECT_EQ(file.JsonEntityCount(), objects - refs);
}

TEST(EntityFilesTest, ReferencesLandAtTheirRecordedPlacesWithOffsets) {
  // Two references after one parsed child are both recorded at index 1.
  TFileModel file(R"({"uid": "R", "objects": [
      {"uid": "A", "objects": [{"ref": "B"}, {"uid": "X"}, {"ref": "C"}, {"ref": "D"}]},
      {"uid": "B"}, {"uid": "C"}, {"uid": "D"}]})");
  TEntity& a = Named(file.Model, "A");
  // The parsed children of A are just X. B is recorded at 0, C and D at 1, and a reference lands
  // behind those put in before it: 0 + 0, 1 + 1 and 1 + 2 give the places 0, 2 and 3 around X.
  EXPECT_EQ(ChildNames(a), (std::vector<std::string>{"B", "X", "C", "D"}));
  TEntity& b = Named(file.Model, "B");
  // The root holds B in the file itself and becomes parent 0; A comes second because references
  // are resolved after parsing.
  ASSERT_EQ(b.ParentsCount(), 2);
  EXPECT_EQ(b.GetParent(0), file.Model.Root());
  EXPECT_EQ(b.GetParent(1), &a);
  // A second parent clears IsSubTree above the shared entity only.
  EXPECT_TRUE(b.IsSubTree());
  EXPECT_FALSE(a.IsSubTree());
  EXPECT_FALSE(file.Model.Root()->IsSubTree());
  ExpectPythonCounts(file, 9, 3);
}

TEST(EntityFilesTest, AReferenceThatWouldCloseACycleIsDropped) {
  TFileModel file(R"({"uid": "R", "objects": [
      {"uid": "A", "objects": [{"uid": "B", "objects": [{"ref": "A"}]}, {"ref": "C"}]},
      {"uid": "C"}]})");
  // The reference from B back to A goes, its sibling to C stays. B ends up without children and A
  // keeps the root as sole parent, so nothing of the dropped link remains.
  EXPECT_EQ(ChildNames(Named(file.Model, "A")), (std::vector<std::string>{"B", "C"}));
  EXPECT_TRUE(Named(file.Model, "B").GetChildren().empty());
  EXPECT_EQ(Named(file.Model, "A").ParentsCount(), 1);
  ExpectPythonCounts(file, 6, 2);
}

TEST(EntityFilesTest, ManySharedReferencesAreWalkedOncePerEntity) {
  // L0 refers twice to L1, L1 twice to L2, ... : 2^40 paths from L0 to L40.
  // The levels are listed deepest first, so that each level's references
  // are resolved after those below it.
  constexpr int kLevels = 40;
  std::string objects;
  for (int level = kLevels; level >= 0; --level) {
    const std::string next = "L" + std::to_string(level + 1);
    objects += R"({"uid": "L)" + std::to_string(level) + "\"";
    // For level 0 this gives {"uid": "L0", "objects": [{"ref": "L1"}, {"ref": "L1"}]}; the deepest
    // level gets no objects.
    if (level < kLevels) objects += R"(, "objects": [{"ref": ")" + next + R"("}, {"ref": ")" + next + "\"}]";
    objects += level > 0 ? "}, " : "}";
  }
  TFileModel file(R"({"uid": "R", "objects": [)" + objects + "]}");
  TEntity& top = Named(file.Model, "L0");
  EXPECT_EQ(top.GetChildren().size(), 2u);
  std::size_t walked = 0;
  EXPECT_FALSE(TModel::HasCycle(top, &walked));
  // One visit for each of the 41 levels, although every level but the last refers to the next one
  // twice.
  EXPECT_EQ(walked, static_cast<std::size_t>(kLevels + 1));
  ExpectPythonCounts(file, 1 + (kLevels + 1) + 2 * kLevels, 2 * kLevels);
}

TEST(EntityFilesTest, NamesTypesAndTheMissingFile) {
  TFileModel file(R"({"uid": "R", "objects": [
      {"description": "Only described"}, {"uid": "U"},
      {"uid": "b", "type": "beam", "ref": "3"}, {"uid": "P", "type": "Plate", "ref": "3"},
      {"uid": "S", "type": "LineDisplacement"}]})");
  // An entity without uid is named by its description, and one without description is described by
  // its uid.
  TEntity& described = Named(file.Model, "Only described");
  EXPECT_EQ(described.GetDescription(), "Only described");
  EXPECT_EQ(Named(file.Model, "U").GetDescription(), "U");
  // typeid demands the exact class, where a dynamic_cast would also accept a derived one. The type
  // names match by case: beam is no chain type, so the entity stays a plain one despite its ref.
  EXPECT_EQ(typeid(Named(file.Model, "b")), typeid(TJSONEntity));
  EXPECT_EQ(typeid(Named(file.Model, "S")), typeid(TJSONEntity));
  auto* plate = dynamic_cast<TStructureChainEntity*>(&Named(file.Model, "P"));
  ASSERT_NE(plate, nullptr);
  // A ref given as the text "3" is read as the number 3; the chain test further down writes it as
  // a bare number.
  EXPECT_EQ(plate->GetChainID(), 3);
  // No structure of chain 3 in the mesh: a leaf without material.
  EXPECT_TRUE(plate->GetIsLeaf());
  EXPECT_EQ(plate->GetMaterial(), nullptr);

  TEntityStandIn data;
  TModel model(data, data);
  EXPECT_EQ(model.Root()->Name(), "{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(typeid(*model.Root()), typeid(TJSONEntity));
  EXPECT_EQ(ChildNames(*model.Root()), (std::vector<std::string>{"Nodes", "Stress points", "Materials"}));
}

// fsNone marks a type that has no chain in that dimension, as EmbeddedBeam in 2D, or that is
// unknown, as the lower-case beam.
TEST(EntityFilesTest, ChainsMapTheirTypeByDimension) {
  const struct {
    const char* Type;
    TStructureType In3D, In2D;
  } cases[] = {{"Plate", fsPlate, fsPlate2D},
               {"FixedEndAnchor", fsPointSupport, fsFixedAnchor},
               {"EmbeddedBeam", fsEmbeddedPile, fsNone},
               {"Geogrid", fsGeoGrid, fsGeoGrid2D},
               {"WaterLoad", fsWDistLoad, fsWDistLoad},
               {"Connection2D", fsHingePoint, fsHingePoint},
               {"beam", fsNone, fsNone}};
  for (const auto& entry : cases) {
    EXPECT_EQ(StructureTypeOfChain(entry.Type, true), entry.In3D) << entry.Type;
    EXPECT_EQ(StructureTypeOfChain(entry.Type, false), entry.In2D) << entry.Type;
  }
}

TEST(EntityFilesTest, AChainAdoptsTheStructuresOfItsNumber) {
  TTempEntityFile entityFile(R"({"uid": "R", "objects": [{"uid": "P", "type": "Plate", "ref": 3}]})");
  TEntityStandIn data;
  data.AddMaterials(1);
  data.EntityFiles[0] = entityFile.Path();
  // Chain 2 is in the mesh to show that P takes up the structure of its own number 3 and leaves
  // others alone.
  TStructure& other = data.AddStructure(std::make_unique<testing::TTestLine2D>(1, 2));
  other.SetChainNo(2);
  TStructure& plate = data.AddStructure(std::make_unique<testing::TTestLine2D>(2, 2));
  plate.SetChainNo(3);
  data.StructureMaterials[&plate] = 0;
  TModel model(data, data);
  TEntity& chain = *model.EntityRegistry().GetNamedEntity("P");
  ASSERT_EQ(chain.GetChildren().size(), 1u);
  EXPECT_EQ(chain.GetChildren()[0], model.EntityRegistry().GetInternalEntity(plate));
  // The chain takes its material from the structure it adopted, and the registry then finds it
  // under that material.
  EXPECT_EQ(chain.GetMaterial(), data.MaterialPtr(0));
  EXPECT_EQ(model.EntityRegistry().GetStructureTypeForEntity(chain), fsPlate2D);
  ASSERT_NE(model.EntityRegistry().GetEntitiesForMaterial(data.MaterialPtr(0)), nullptr);
  EXPECT_EQ(model.EntityRegistry().GetEntitiesForMaterial(data.MaterialPtr(0))->front(), &chain);
}

TEST(EntityFilesTest, AConnectionReplacesItsChainsByTheConnectionJoiningThem) {
  TTempEntityFile entityFile(R"({"uid": "R", "objects": [
      {"uid": "P1", "type": "Plate", "ref": "1"}, {"uid": "P2", "type": "Plate", "ref": "2"},
      {"uid": "K", "type": "Connection", "objects": [{"ref": "P1"}, {"ref": "P2"}]}]})");
  TEntityStandIn data;
  data.BuildMesh({1}, 4);
  data.EntityFiles[0] = entityFile.Path();
  TStructure& first = data.AddStructure(std::make_unique<testing::TTestLine2D>(1, 2));
  first.SetChainNo(1);
  TStructure& second = data.AddStructure(std::make_unique<testing::TTestLine2D>(2, 2));
  second.SetChainNo(2);
  auto connection = std::make_unique<TStructureConnectionPlatePlate2D>();
  // Joined the other way round: the match is symmetric.
  TConnectionNodePair& pair = connection->AddNodePair(data.MutableNodes().Get(1), data.MutableNodes().Get(2));
  pair.SetReferencePart(&second);
  pair.SetCustomPart(&first);
  TStructure& joint = data.AddStructure(std::move(connection));
  TModel model(data, data);
  TEntity& entity = *model.EntityRegistry().GetNamedEntity("K");
  // K refers to two chains but has one child: the adapter of the connection whose pair joins a
  // structure of chain 1 with one of chain 2.
  ASSERT_EQ(entity.GetChildren().size(), 1u);
  TEntity* adapter = entity.GetChildren()[0];
  EXPECT_EQ(adapter, model.EntityRegistry().GetInternalEntity(joint));
  EXPECT_EQ(adapter->GetDescription(), "Connection");
  EXPECT_EQ(model.EntityRegistry().GetNamedEntity("P1")->ParentsCount(), 1);
}

TEST(EntityFilesTest, ADuplicateNameFailsTheBuildAndLeavesNoRoot) {
  TFileModel file(R"({"uid": "R", "objects": [{"uid": "A"}, {"uid": "A"}]})");
  EXPECT_THROW(file.Model.Root(), EEntityNameError);
  EXPECT_EQ(file.Model.NodesEntity(), nullptr);
  // The failed build is thrown away and the model stays out of date, so the next Root() tries
  // again and fails the same way instead of returning half a tree.
  EXPECT_TRUE(file.Model.IsOutOfDate());
  EXPECT_THROW(file.Model.Root(), EEntityNameError);
}

TEST(EntityFilesTest, MalformedFilesEndInAnOrderlyFailure) {
  std::string deep = R"({"uid": "0")";
  // Level 0 is the root and the loop nests kMaxEntityDepth + 1 objects within it, one more than
  // the constant. The braces stay open until the second loop, which closes an object and its array
  // per level.
  for (int level = 1; level <= kMaxEntityDepth + 1; ++level)
    deep += R"(, "objects": [{"uid": ")" + std::to_string(level) + "\"";
  for (int level = 1; level <= kMaxEntityDepth + 1; ++level) deep += "}]";
  deep += "}";
  const struct {
    const char* What;
    std::string Text;
  } cases[] = {
      {"not JSON", R"({"uid": "R", "objects": [)"},
      {"trailing comma (strict)", R"({"uid": "R",})"},
      {"root is a reference", R"({"ref": "R"})"},
      {"root is an array", R"([{"uid": "R"}])"},
      {"objects is not an array", R"({"uid": "R", "objects": {"uid": "A"}})"},
      {"an item is not an object", R"({"uid": "R", "objects": [3]})"},
      {"connection joins no chains",
       R"({"uid": "R", "objects": [{"uid": "K", "type": "Connection", "objects": [{"ref": "P"}, {"ref": "Q"}]},
           {"uid": "P"}, {"uid": "Q"}]})"},
      {"nesting too deep", deep},
  };
  for (const auto& entry : cases) {
    TFileModel file(entry.Text);
    try {
      file.Model.Root();
      ADD_FAILURE() << entry.What << ": no failure";
    } catch (const EModelException& error) {
      // One text covers every cause in this table, so What is needed to tell the cases apart.
      EXPECT_STREQ(error.what(), "Could not build the entity-hierarchy.") << entry.What;
    }
    EXPECT_EQ(file.Model.NodesEntity(), nullptr) << entry.What;
    EXPECT_EQ(file.Model.EntityCount(), 0) << entry.What;
    EXPECT_EQ(file.Model.StressPointsEntity(), nullptr) << entry.What;
    EXPECT_TRUE(file.Model.IsOutOfDate()) << entry.What;
  }

  // A folder in the file's place fails the same way.
  TFileModel folder("{}");
  std::filesystem::remove(folder.File.Path());
  std::filesystem::create_directory(folder.File.Path());
  EXPECT_THROW(folder.Model.Root(), EModelException);
  std::filesystem::remove(folder.File.Path());
  EXPECT_EQ(folder.Model.EntityCount(), 0);
}

TEST(EntityFilesTest, ReferenceToNoEntityFails) {
  TFileModel file(R"({"uid": "R", "objects": [{"uid": "A", "objects": [{"ref": "missing"}]}]})");
  try {
    file.Model.Root();
    ADD_FAILURE() << "no failure";
  } catch (const EEntityNameError& error) {
    // This failure keeps its own type, text and the missing name, unlike the malformed files,
    // which end in the general message.
    EXPECT_STREQ(error.what(), "Item not found");
    EXPECT_EQ(error.Name(), "missing");
  }
}

// The document of a phase is read again at a step change whenever the file
// differs from the one read before: a rewrite that keeps its size, its time
// of writing or both (the time put back by hand) is still seen.
TEST(EntityFilesTest, AStepChangeReadsTheEntityFileAgainWhenItChanged) {
  TFileModel file(R"({"uid": "R", "objects": [{"uid": "A1"}]})");
  const std::filesystem::path path = file.File.Path();
  // The file's entities, before the groups every tree gets.
  const auto fileChildren = [&file] {
    std::vector<std::string> names = ChildNames(*file.Model.Root());
    const std::vector<std::string> groups = {"Nodes", "Stress points", "Materials"};
    // The size test comes first so that end() - 3 is not formed on a shorter list. The expectation
    // does not stop the lambda, hence the min below: with one name, 1 - min(1, 3) is 0 and not a
    // wrapped unsigned number.
    EXPECT_TRUE(names.size() >= groups.size() && std::equal(groups.begin(), groups.end(), names.end() - 3));
    names.resize(names.size() - std::min(names.size(), groups.size()));
    return names;
  };
  EXPECT_EQ(fileChildren(), std::vector<std::string>{"A1"});
  // A minute old: a file written just now is read again at every change,
  // as a second write within the clock's tick could keep its stamp.
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(path) - std::chrono::minutes(1);
  std::filesystem::last_write_time(path, written);
  struct TCase {
    const char* What;
    std::string Text;
    int SecondsLater;  // the new time of writing against the first
    std::vector<std::string> Children;
  };
  // The rows run in order on one model, each against the state the row before left, while the time
  // is relative to the first. From D1 to E1 both the size and the time, -5, stay the same, so a
  // check of these two alone would miss the change.
  const std::vector<TCase> cases = {
      {"unchanged", "", 0, {"A1"}},
      {"same size, written later", R"({"uid": "R", "objects": [{"uid": "B1"}]})", 5, {"B1"}},
      {"other size, same time", R"({"uid": "R", "objects": [{"uid": "C1"}, {"uid": "C2"}]})", 5, {"C1", "C2"}},
      {"same size, written earlier", R"({"uid": "R", "objects": [{"uid": "D1"}, {"uid": "D2"}]})", -5, {"D1", "D2"}},
      {"same size, time put back", R"({"uid": "R", "objects": [{"uid": "E1"}, {"uid": "E2"}]})", -5, {"E1", "E2"}},
  };
  for (const TCase& entry : cases) {
    SCOPED_TRACE(entry.What);
    if (!entry.Text.empty()) {
      // The temporary stream closes at the end of this statement. Kept open, it could write after
      // the time is set below and stamp the file anew.
      std::ofstream(path, std::ios::binary | std::ios::trunc) << entry.Text;
      std::filesystem::last_write_time(path, written + std::chrono::seconds(entry.SecondsLater));
    }
    ++file.Data.StepNo;
    EXPECT_EQ(fileChildren(), entry.Children);
  }
  // Gone, the phase has the empty root; a folder in its place is refused.
  std::filesystem::remove(path);
  ++file.Data.StepNo;
  EXPECT_EQ(file.Model.Root()->Name(), "{00000000-0000-0000-0000-000000000000}");
  std::filesystem::create_directory(path);
  ++file.Data.StepNo;
  EXPECT_THROW(file.Model.Root(), EModelException);
  // The folder has to go before a file can be written under its path. The refused step leaves no
  // trace: at the next one the new file is read normally.
  std::filesystem::remove(path);
  std::ofstream(path, std::ios::binary) << R"({"uid": "R", "objects": [{"uid": "E1"}]})";
  ++file.Data.StepNo;
  EXPECT_EQ(fileChildren(), std::vector<std::string>{"E1"});
}

}  // namespace
}  // namespace vrk::model
