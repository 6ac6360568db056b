// After reading the material file of a pt2DKindA or pt2DKindB project the
// data loader repaints the structure materials with the user's colours of
// their kinds of structure (the colour table's slots); other projects, and
// soil materials, keep the colours of the file.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "materials/base/material.h"
#include "results/tests/data_loader_support.h"

namespace vrk::results {
namespace {

using data_loader_testing::TOpenedProjectCopy;
using data_loader_testing::TProjectFiles;

struct TMaterialColorCase {
  TProjectFiles Files;
  model::TProjectType ProjectType;
  bool Repainted;
};

void PrintTo(const TMaterialColorCase& c, std::ostream* os) {
  *os << c.Files.Name << " project type " << static_cast<int>(c.ProjectType);
}

class DataLoaderMaterialColors : public ::testing::TestWithParam<TMaterialColorCase> {
 protected:
  void TearDown() override { SetStructureMaterialSlotColors(nullptr); }
};

// The colours of the materials after a Load of a fresh copy.
std::vector<std::int32_t> LoadedMaterialColours(const TMaterialColorCase& c) {
  TOpenedProjectCopy project(c.Files, model::TCallType::CalculationResults);
  // The opened project knows its kind before it loads.
  project.Model->GenInfo().ProjectType = c.ProjectType;
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  EXPECT_TRUE(loader->Load(4, 2)) << loader->LoadProblems();
  std::vector<std::int32_t> colours;
  for (int i = 0; i < project.MaterialList->Count(); ++i)
    colours.push_back(project.MaterialList->GetMaterial(i)->GetColor());
  return colours;
}

TEST_P(DataLoaderMaterialColors, StructureMaterialsOfTwoDimensionalKindsTakeTheSlotColours) {
  const TMaterialColorCase& c = GetParam();
  const std::vector<std::int32_t> fileColours = LoadedMaterialColours(c);
  std::vector<int> slotsAsked;
  SetStructureMaterialSlotColors([&slotsAsked](int slot) {
    slotsAsked.push_back(slot);
    return runtime::TColor(0x010101 * slot);
  });
  // The reference projects hold soil materials only: their colours stay.
  EXPECT_EQ(LoadedMaterialColours(c), fileColours);
  EXPECT_EQ(!slotsAsked.empty(), c.Repainted);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DataLoaderMaterialColors,
    ::testing::Values(TMaterialColorCase{data_loader_testing::kFooting2D, model::pt2DKindA, true},
                      TMaterialColorCase{data_loader_testing::kFooting2D, model::pt2DKindB, true},
                      TMaterialColorCase{data_loader_testing::kFooting2D, model::ptUndefined, false},
                      TMaterialColorCase{data_loader_testing::kFooting3D, model::pt3DKindD, false}));

}  // namespace
}  // namespace vrk::results
