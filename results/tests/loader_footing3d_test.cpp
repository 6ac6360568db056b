// The 3D input and mesh files of the footing3d reference project (written
// by an independent implementation) against its expected.json; the
// parallel completion against one task; damaged copies of every block; and
// a project folder that loading leaves untouched.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "model/mesh/stress_point.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/zin_loader.h"
#include "results/loaders/zms_loader.h"
#include "results/tests/expect_relative.h"
#include "results/tests/loader_block_files.h"
#include "runtime/hidden_toggle_query.h"

namespace vrk::results {
namespace {

// Loads one 3D reference project and checks the resulting model against values kept in a JSON file
// beside it. Tests go through LoadFooting3D, which sets up a fresh data model, runs the input
// loader on it and then, if that succeeded, the mesh loader on the same model. The damage tests
// write altered copies into a scratch folder and compare the exact error text, so wording, order
// and line ends of the messages are part of what is checked. The reference folder itself is read
// but not written, since the other tests share it.
const std::filesystem::path kFooting3DFolder = std::filesystem::path(VRK_SOURCE_DIR) / "results/tests/data/footing3d";
const std::filesystem::path kFooting3DData = kFooting3DFolder / "footing3d.v3ddat";

// The model lives on the heap and is owned here, so it outlives the two loaders, which are locals
// of LoadFooting3D. Errors holds the text of the last loader that ran: the input loader's if that
// one failed, otherwise the mesh loader's.
struct TFootingLoad {
  std::unique_ptr<TDataModel> Model;
  bool Loaded = false;
  std::string Errors;
};

// The input file, then the mesh file, as the data loader runs them.
TFootingLoad LoadFooting3D(const std::filesystem::path& folder,
                           model::TCallType callType = model::TCallType::GeneratedMesh) {
  TFootingLoad load;
  load.Model = std::make_unique<TDataModel>(nullptr, nullptr);
  // The dimension and the call type are set before a loader is built on the model, so both loaders
  // run with them in place.
  load.Model->SetIs3D(true);
  load.Model->SetCallType(callType);
  TZinLoader input((folder / "data.zin").string(), *load.Model);
  load.Loaded = input.Load();
  load.Errors = input.ErrorText();
  // A failed input file ends the load here. The mesh loader is not run, so its messages cannot
  // replace or follow those of the input file, and Errors can be compared as one exact string.
  if (!load.Loaded) return load;
  TZmsLoader mesh((folder / "data.zms").string(), *load.Model);
  load.Loaded = mesh.Load();
  load.Errors = mesh.ErrorText();
  return load;
}

// Parsed afresh on each call. If the file cannot be opened or is not valid JSON, parse throws and
// the calling test fails there.
nlohmann::json Footing3DExpected() {
  std::ifstream in(kFooting3DFolder / "expected.json");
  return nlohmann::json::parse(in);
}

bool Contains(const std::vector<std::int32_t>& list, std::int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Counts are checked twice where the model keeps them twice: the number announced in the general
// information and the number of objects really built. Both must equal the same expected value, so
// a loader that stores a count but builds fewer nodes or elements is noticed.
TEST(LoaderFooting3D, ModelMatchesTheExpectedValues) {
  const nlohmann::json expected = Footing3DExpected();
  const TFootingLoad load = LoadFooting3D(kFooting3DData);
  ASSERT_TRUE(load.Loaded) << load.Errors;
  TDataModel& model = *load.Model;
  const model::TGenInfo& g = model.GenInfo();
  const nlohmann::json& m = expected["model"];
  EXPECT_EQ(g.NrNodes, m["node_count"].get<int>());
  EXPECT_EQ(model.Nodes().Count(), m["node_count"].get<int>());
  EXPECT_EQ(g.NrSoilElements, m["soil_element_count"].get<int>());
  EXPECT_EQ(model.SoilElementList().Count(), m["soil_element_count"].get<int>());
  EXPECT_EQ(g.NrNodesPerElement, m["nodes_per_element"].get<int>());
  EXPECT_EQ(g.NrStressPointsPerElement, m["stress_points_per_element"].get<int>());
  EXPECT_EQ(g.NrSideNodes, m["side_nodes"].get<int>());
  EXPECT_EQ(g.NumIntEl, m["interface_elements"].get<int>());
  EXPECT_EQ(m["analysis_type"], "undefined");
  EXPECT_EQ(g.AnalysisType, model::atUndefined);
  ExpectRelative(g.Gravity, m["gravity"], "gravity");
  ExpectRelative(g.WWater, m["water_weight"], "water weight");
  ExpectRelative(g.SmallestElem, m["smallest_element_size"], "smallest element size");
  EXPECT_EQ(model.Clusters().Count(), m["cluster_count"].get<int>());
  EXPECT_EQ(model.FixationsX().size(), m["fixed_x_count"].get<std::size_t>());
  EXPECT_EQ(model.FixationsY().size(), m["fixed_y_count"].get<std::size_t>());
  EXPECT_EQ(model.FixationsZ().size(), m["fixed_z_count"].get<std::size_t>());

  for (const nlohmann::json& c : expected["clusters"]) {
    const model::TCluster& cluster = model.Clusters().GetClusterByID(c["id"]);
    // Fatal on purpose: the next line takes item 0 of this list, which must not happen on a
    // cluster that came out empty although elements were expected.
    ASSERT_EQ(cluster.SoilElemList().Count(), c["element_count"].get<int>());
    EXPECT_EQ(cluster.SoilElemList().Items(0)->GlobalID().AsOneBasedIndex(), c["first_element"].get<int>());
  }
  for (const auto& [name, n] : expected["nodes"].items()) {
    SCOPED_TRACE(name);
    const model::TNode* node = model.Nodes().Get(n["id"].get<int>());
    ASSERT_NE(node, nullptr);
    ExpectRelative(node->Coord().X, n["x"], "x");
    ExpectRelative(node->Coord().Y, n["y"], "y");
    ExpectRelative(node->Coord().Z, n["z"], "z");
    // The fixation lists hold node numbers, not positions, so the node's own ID is looked up. The
    // expected flag is compared both ways: a free node that turns up in a list fails just like a
    // fixed node that is absent.
    EXPECT_EQ(Contains(model.FixationsX(), node->ID()), n["fixed_x"].get<bool>());
    EXPECT_EQ(Contains(model.FixationsY(), node->ID()), n["fixed_y"].get<bool>());
    EXPECT_EQ(Contains(model.FixationsZ(), node->ID()), n["fixed_z"].get<bool>());
  }
  // The stress points follow the element's nodes in their local order, so
  // their positions check the order the mesh loader kept.
  model.SoilSetUp().InitializeStressPoints();
  EXPECT_EQ(model.StressPoints().Count(), m["stress_point_count"].get<int>());
  for (const auto& [name, s] : expected["stress_points"].items()) {
    SCOPED_TRACE(name);
    // The JSON file counts elements from one, and the global ID is built through the one-based
    // factory to match. A plain index would pick the neighbouring element.
    const model::TSoilElem* element =
        model.SoilElementList().Get(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(s["element"]));
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->ClusterID(), s["cluster"].get<int>());
    std::vector<int> nodeIDs;
    // Ten nodes per element, in local order. The vectors are compared as they stand, so the same
    // ten numbers in another order fail.
    for (int i = 0; i < 10; ++i) nodeIDs.push_back(element->GetConnectivity(i));
    EXPECT_EQ(nodeIDs, s["element_nodes"].get<std::vector<int>>());
    const model::TStressPoint* point = element->GetStressPoint(s["local_index"].get<int>());
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->ID(), s["id"].get<int>());
    ExpectRelative(point->Coord().X, s["x"], "x");
    ExpectRelative(point->Coord().Y, s["y"], "y");
    ExpectRelative(point->Coord().Z, s["z"], "z");
  }
}

// Loads the same project twice, first with the toggle that forces a single thread and then without
// it, and compares the elements pair by pair. The outcome must not depend on how the work was
// shared out, including the order of the list.
TEST(LoaderFooting3D, CompletionGivesTheSameElementsWithOneTaskAndWithAllCores) {
  // The installed query is kept so that it can be put back. The replacement answers true for one
  // name and false for any other toggle asked during the first load.
  runtime::THiddenToggleQuery earlier = runtime::InstalledHiddenToggleQuery();
  runtime::SetHiddenToggleQuery([](std::string_view name) { return name == "TASKS_FORCE_SINGLE_THREAD"; });
  const TFootingLoad single = LoadFooting3D(kFooting3DData);
  // Restored before the second load. Left in place, the single-thread answer would hold for that
  // load too, and the test would compare two runs of the same kind.
  runtime::SetHiddenToggleQuery(std::move(earlier));
  const TFootingLoad parallel = LoadFooting3D(kFooting3DData);
  ASSERT_TRUE(single.Loaded && parallel.Loaded) << single.Errors << parallel.Errors;
  const model::TSoilElemList& a = single.Model->SoilElementList();
  const model::TSoilElemList& b = parallel.Model->SoilElementList();
  ASSERT_EQ(a.Count(), b.Count());
  for (int i = 0; i < a.Count(); ++i) {
    SCOPED_TRACE(i);
    const model::TSoilElem& x = *a.Items(i);
    const model::TSoilElem& y = *b.Items(i);
    EXPECT_EQ(x.GlobalID(), y.GlobalID());
    // Compared exactly, with no tolerance: the determinant of an element has to come from the same
    // arithmetic whichever task computes it. The next check also asks that it is positive.
    EXPECT_EQ(x.Det(), y.Det());
    EXPECT_GT(x.Det(), 0);
    EXPECT_EQ(x.IsFiltered(), y.IsFiltered());
    EXPECT_EQ(x.Degenerated(), y.Degenerated());
    EXPECT_EQ(x.IsCurved(), y.IsCurved());
    for (int n = 0; n < 10; ++n) ASSERT_EQ(x.GetConnectivity(n), y.GetConnectivity(n));
  }
}

// ---- damaged copies ----

enum class TDamage { Removed, OneValueShort, OtherType };

// A copy of "source" in "target" with one block damaged.
void WriteDamagedCopy(const std::filesystem::path& source, const std::filesystem::path& target, const std::string& name,
                      files::TBlockType type, TDamage damage) {
  // The damage is done on a file object opened from the source and then saved under another path,
  // so the source stays as it was. The named block must exist in the source with the given type,
  // because the result of the lookup is dereferenced at once.
  files::TBinaryFile file(source.string(), files::cmInMemory);
  auto& block = dynamic_cast<files::TNumericalBlock&>(*file.GetByName(name, type));
  const int count = block.Count();
  // The values are copied out before anything is deleted, since removing the block from the file
  // takes away the object they are read from. Doubles can carry both kinds: every 32-bit integer
  // has an exact double.
  std::vector<double> values(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i)
    values[static_cast<std::size_t>(i)] = type == files::btInteger
                                              ? dynamic_cast<files::TIntegerBlock&>(block).GetValue(i)
                                              : dynamic_cast<files::TDoubleBlock&>(block).GetValue(i);
  // Dropping the last value leaves the block in place with count - 1 values. The other two damages
  // remove the block first, and the retyping then adds the saved values under the same name with
  // the other type.
  if (damage == TDamage::OneValueShort) {
    block.Delete(count - 1);
  } else {
    file.Delete(name, type);
    if (damage == TDamage::OtherType) {
      if (type == files::btInteger) {
        auto& other = dynamic_cast<files::TDoubleBlock&>(file.GetOrCreateDataBlock(name, files::btDouble, true));
        for (double v : values) other.Add(v);
      } else {
        auto& other = dynamic_cast<files::TIntegerBlock&>(file.GetOrCreateDataBlock(name, files::btInteger, true));
        // Converting to an integer cuts off the fraction, so 9.8 would become 9. The values need
        // not survive here, as the loader looks blocks up by name and type together.
        for (double v : values) other.Add(static_cast<std::int32_t>(v));
      }
    }
  }
  file.SaveAsBinary(target.string());
}

TEST(LoaderFooting3D, EveryDamagedBlockIsRefusedOrReadWithinItsBounds) {
  // A row names one block, the way it is damaged and the complete text the load must report. An
  // empty text means that the load has to succeed in spite of the damage.
  struct TCase {
    const char* File;
    const char* Block;
    files::TBlockType Type;
    TDamage Damage;
    std::string Errors;  // empty: the load succeeds
  };
  const std::string noConnectivity = "Unable to find soil element connectivity block(ZMS)\r\n";
  // Messages show the type letter behind the name, so COUNTER of integers appears as COUNTERI. For
  // NODECOO one value short, 1331 nodes need 3993 coordinates; 3992 leave 1330 whole nodes, and
  // the connectivity is then refused for naming node 1331. GRAVITY and DISPLAC are optional, hence
  // their empty texts.
  const std::vector<TCase> cases = {
      {"data.zin", "COUNTER", files::btInteger, TDamage::Removed, "Unable to find ZIN.COUNTERI\r\n"},
      {"data.zin", "COUNTER", files::btInteger, TDamage::OneValueShort, "Wrong size of ZIN.COUNTERI\r\n"},
      {"data.zin", "COUNTER", files::btInteger, TDamage::OtherType, "Unable to find ZIN.COUNTERI\r\n"},
      {"data.zin", "GENERAL", files::btInteger, TDamage::Removed, "Unable to find ZIN.GENERALI\r\n"},
      {"data.zin", "GENERAL", files::btInteger, TDamage::OneValueShort, "Wrong size of ZIN.GENERALI\r\n"},
      // Retyped, each GENERAL block takes the place of the other.
      {"data.zin", "GENERAL", files::btInteger, TDamage::OtherType,
       "Unable to find ZIN.GENERALI\r\nWrong size of ZIN.GENERALR\r\n"},
      {"data.zin", "GENERAL", files::btDouble, TDamage::OtherType,
       "Wrong size of ZIN.GENERALI\r\nUnable to find ZIN.GENERALR\r\n"},
      {"data.zin", "GENERAL", files::btDouble, TDamage::Removed, "Unable to find ZIN.GENERALR\r\n"},
      {"data.zin", "GENERAL", files::btDouble, TDamage::OneValueShort, "Wrong size of ZIN.GENERALR\r\n"},
      {"data.zin", "GRAVITY", files::btDouble, TDamage::Removed, ""},
      {"data.zin", "GRAVITY", files::btDouble, TDamage::OneValueShort, ""},
      {"data.zin", "GRAVITY", files::btDouble, TDamage::OtherType, ""},
      {"data.zms", "CLUSTEL", files::btInteger, TDamage::Removed, "Unable to find ZMS.CLUSTELI\r\n"},
      {"data.zms", "CLUSTEL", files::btInteger, TDamage::OneValueShort, "No cluster found for soil element 300\r\n"},
      {"data.zms", "CLUSTEL", files::btInteger, TDamage::OtherType, "Unable to find ZMS.CLUSTELI\r\n"},
      {"data.zms", "NODECOO", files::btDouble, TDamage::Removed, "Unable to find ZMS.NODECOOR\r\n"},
      {"data.zms", "NODECOO", files::btDouble, TDamage::OneValueShort, "Invalid node number 1331 in ZMS.FSSOILCI\r\n"},
      {"data.zms", "NODECOO", files::btDouble, TDamage::OtherType, "Unable to find ZMS.NODECOOR\r\n"},
      {"data.zms", "FSSOILC", files::btInteger, TDamage::Removed, noConnectivity},
      {"data.zms", "FSSOILC", files::btInteger, TDamage::OneValueShort,
       "Wrong size of soil element connectivity block(ZMS)\r\n"},
      {"data.zms", "FSSOILC", files::btInteger, TDamage::OtherType, noConnectivity},
      {"data.zms", "DISPLAC", files::btDouble, TDamage::Removed, ""},
      {"data.zms", "DISPLAC", files::btDouble, TDamage::OneValueShort, ""},
      {"data.zms", "DISPLAC", files::btDouble, TDamage::OtherType, ""},
  };
  loader_files::TScratchFolder folder;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " " + c.Block + " " + std::to_string(c.Type) + " " +
                 std::to_string(static_cast<int>(c.Damage)));
    // Both files are copied again in each round, over those of the round before. Otherwise damage
    // done to one file would still be there when the next case damages the other one, and its
    // message would be wrong.
    for (const char* file : {"data.zin", "data.zms"})
      std::filesystem::copy_file(kFooting3DData / file, folder.Path() / file,
                                 std::filesystem::copy_options::overwrite_existing);
    WriteDamagedCopy(kFooting3DData / c.File, folder.Path() / c.File, c.Block, c.Type, c.Damage);
    const TFootingLoad load = LoadFooting3D(folder.Path());
    EXPECT_EQ(load.Loaded, c.Errors.empty());
    EXPECT_EQ(load.Errors, c.Errors);
    if (std::string(c.Block) == "DISPLAC") {
      // The fixities shrink with the block; the mesh is whole.
      const std::size_t x = load.Model->FixationsX().size();
      // A removed or retyped block gives no fixities at all. With one value missing, the last
      // incomplete entry is lost and 340 nodes remain fixed in x.
      EXPECT_EQ(x, c.Damage == TDamage::OneValueShort ? 340u : 0u);
      EXPECT_EQ(load.Model->SoilElementList().Count(), 750);
    }
    // All three kinds of damage to GRAVITY must leave the same value of 9.8 in the model, not zero
    // or a leftover of the damaged block.
    if (std::string(c.Block) == "GRAVITY") {
      EXPECT_EQ(load.Model->GenInfo().Gravity, 9.8);
    }
  }
}

// The blocks keep their size and type here and one value is overwritten, so the size checks pass
// and the refusal has to come from looking at the value itself.
TEST(LoaderFooting3D, ValuesNoElementOrNodeCanHaveAreRefusedNamingTheirBlock) {
  struct TCase {
    const char* File;
    const char* Block;
    files::TBlockType Type;
    // Zero-based position in the block. Coordinates are stored three to a node: position 7 is 7 /
    // 3 = 2 with rest 1, the y of node 3, and position 3992 is 1330 with rest 2, the z of node
    // 1331.
    int Index;
    double Value;
    std::string Errors;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<TCase> cases = {
      {"data.zin", "GENERAL", files::btInteger, 3, -4,
       "Invalid value -4 at position 3 of ZIN.GENERALI: elements of 10 nodes have 4 stress points\r\n"},
      {"data.zin", "GENERAL", files::btInteger, 3, 40000,
       "Invalid value 40000 at position 3 of ZIN.GENERALI: elements of 10 nodes have 4 stress points\r\n"},
      {"data.zms", "NODECOO", files::btDouble, 7, std::nan(""),
       "Coordinate NAN of node 3 in ZMS.NODECOOR is not a finite number\r\n"},
      {"data.zms", "NODECOO", files::btDouble, 3992, -inf,
       "Coordinate -INF of node 1331 in ZMS.NODECOOR is not a finite number\r\n"},
  };
  loader_files::TScratchFolder folder;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.File) + " " + c.Block + " " + std::to_string(c.Index));
    for (const char* file : {"data.zin", "data.zms"})
      std::filesystem::copy_file(kFooting3DData / file, folder.Path() / file,
                                 std::filesystem::copy_options::overwrite_existing);
    {
      // The file is read from and saved to the same path. The inner braces end the life of this
      // object before the loaders open that path.
      files::TBinaryFile file((folder.Path() / c.File).string(), files::cmInMemory);
      if (c.Type == files::btInteger)
        file.SetIntValue(c.Block, c.Index, static_cast<std::int32_t>(c.Value));
      else
        file.SetDblValue(c.Block, c.Index, c.Value);
      file.SaveAsBinary((folder.Path() / c.File).string());
    }
    const TFootingLoad load = LoadFooting3D(folder.Path());
    EXPECT_FALSE(load.Loaded);
    EXPECT_EQ(load.Errors, c.Errors);
  }
}

// Names, sizes, times and bytes of every file below "folder".
std::map<std::string, std::string> FolderState(const std::filesystem::path& folder) {
  std::map<std::string, std::string> state;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    // The key is the path relative to the folder, so an added, removed or renamed file changes the
    // map. A folder contributes its write time alone; a regular file adds its bytes after a bar,
    // which catches a rewrite that left the time unchanged.
    std::string& s = state[std::filesystem::relative(entry.path(), folder).string()];
    s = std::to_string(entry.last_write_time().time_since_epoch().count());
    if (entry.is_regular_file()) {
      std::ifstream in(entry.path(), std::ios::binary);
      s += "|" + std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
  }
  return state;
}

TEST(LoaderFooting3D, LoadingWritesNothingIntoTheProjectFolder) {
  loader_files::TScratchFolder folder;
  // The whole reference folder is copied with its subfolders, and the snapshot starts at the
  // scratch root. A file written beside the project, not just inside it, would therefore be
  // noticed too.
  std::filesystem::copy(kFooting3DFolder, folder.Path() / "footing3d", std::filesystem::copy_options::recursive);
  const auto before = FolderState(folder.Path());
  const TFootingLoad load = LoadFooting3D(folder.Path() / "footing3d" / "footing3d.v3ddat");
  ASSERT_TRUE(load.Loaded) << load.Errors;
  // The loaded model is still alive at this point, so the comparison covers what loading does and
  // not what happens when the model is destroyed.
  EXPECT_EQ(FolderState(folder.Path()), before);
}

}  // namespace
}  // namespace vrk::results
