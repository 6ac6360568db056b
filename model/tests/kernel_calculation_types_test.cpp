// The kernel's calculation-type names: 501 entries, named only at the codes
// the kernel uses.
#include "model/definitions/kernel_calculation_types.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vrk::model {
namespace {

// "Consolidation" stands at both 2 and 302, so a name cannot be turned back into a single code.
TEST(KernelCalculationTypesTest, NamesSitAtTheirCodesAndTheRestIsEmpty) {
  const auto& names = KernelCalculationTypeNames();
  ASSERT_EQ(names.size(), 501u);
  const struct {
    int Code;
    const char* Name;
  } cases[] = {{0, "Groundwater"}, {2, "Consolidation"}, {16, "FieldStress"},      {100, "ManualControl"},
               {105, "Transient"}, {203, "PhiC_OLD"},    {213, "ReleaseSystemAB"}, {302, "Consolidation"},
               {303, "Safety"},    {400, "Gravity"},     {500, "MPMStatic"}};
  // Literal pairs pin each name to its code, so an entry slipped into the table by mistake, which
  // would shift the later ones, is noticed.
  for (const auto& entry : cases) EXPECT_EQ(KernelCalculationTypeName(entry.Code), entry.Name) << entry.Code;
  // Codes 0-16, 100-105, 200-213, 300-303, 400 and 500.
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& name) { return !name.empty(); }),
            17 + 6 + 14 + 4 + 1 + 1);
  // These codes lie next to the named ranges, plus -1 and 501 just outside the table. An unnamed
  // or out-of-range code gives an empty text and does not throw.
  for (int code : {-1, 17, 99, 106, 214, 304, 401, 499, 501}) EXPECT_EQ(KernelCalculationTypeName(code), "") << code;
}

}  // namespace
}  // namespace vrk::model
