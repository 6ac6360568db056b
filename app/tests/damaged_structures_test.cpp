// A structure of the wall reference project whose node reference in the
// mesh file names no node: every call type that reads the mesh refuses the
// opening with the same message naming the structure and its node, so that
// no view (the forces view of a generated mesh among them) meets the empty
// node; the sound project opens in each of them.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "app/output_project_manager.h"
#include "app/tests/opened_project_support.h"
#include "files/binary_file.h"

namespace vrk::app::damaged_structures_test {
namespace {

using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

// MINBEAMI holds the 10 chain numbers of the wall's plates, then 3 node
// numbers per plate: position 17 is node 1 of plate 3.
constexpr int kPlate3Node1 = 10 + 2 * 3 + 1;

void SetMeshValue(const TFootingCopy& copy, const char* block, int index, std::int32_t value) {
  files::TBinaryFile mesh(copy.Data("data.msh").string(), true);
  mesh.SetIntValue(block, index, value);
  mesh.SaveAsBinary(copy.Data("data.msh").string());
}

TEST(DamagedStructures, ANodeReferenceNamingNoNodeIsRefusedByEveryCallType) {
  // Generated mesh, mesh point selection, the previews, the results and
  // the program's own choice of them.
  for (const int callType : {1, 2, 3, 4, 5, 10}) {
    // The results of a step are opened at their step; the others choose.
    const int step = callType == 5 ? 3 : -1;
    for (const std::int32_t reference : {1073741823, -5, 0, 692}) {
      SCOPED_TRACE("call type " + std::to_string(callType) + ", node " + std::to_string(reference));
      TFootingCopy copy("wall2d", "wall2d.v2dx");
      SetMeshValue(copy, "MINBEAM", kPlate3Node1, reference);
      std::unique_ptr<TOutputProjectManager> project = copy.NewProject(CallType(callType));
      EXPECT_FALSE(project->InitializeProject(step));
      ASSERT_EQ(copy.Boxes.Entries().size(), 1u);
      EXPECT_EQ(copy.Boxes.Entries()[0].Caption, "Data model status");
      EXPECT_NE(copy.Boxes.Entries()[0].Text.find("Node 1 of structure 3 of type 4 is not set"), std::string::npos)
          << copy.Boxes.Entries()[0].Text;
    }
    SCOPED_TRACE("call type " + std::to_string(callType) + ", sound");
    TFootingCopy sound("wall2d", "wall2d.v2dx");
    EXPECT_TRUE(sound.NewProject(CallType(callType))->InitializeProject(step));
    EXPECT_TRUE(sound.Boxes.Entries().empty());
  }
}

}  // namespace
}  // namespace vrk::app::damaged_structures_test
