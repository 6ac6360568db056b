#include "files/contour_type_list.h"

#include <gtest/gtest.h>

#include "runtime/errors.h"

namespace vrk::files {
namespace {

using model::ctNone;
using model::ctUx;
using model::ctUy;
using model::ctUz;

TEST(ContourTypeList, ReadAndWriteBeyondTheEndExtendWithNone) {
  TContourTypeList list;
  EXPECT_EQ(list.GetItems(2), ctNone);
  EXPECT_EQ(list.Count(), 3);
  list.SetItems(4, ctUx);
  EXPECT_EQ(list.GetArray(), (model::TContourTypeArray{ctNone, ctNone, ctNone, ctNone, ctUx}));
}

TEST(ContourTypeList, InsertDeleteAndIndexOfShiftEntries) {
  TContourTypeList list;
  list.Add(ctUx);
  list.Add(ctUz);
  list.Insert(1, ctUy);
  list.Add(ctUy);
  EXPECT_EQ(list.IndexOf(ctUy), 1);
  EXPECT_EQ(list.IndexOf(ctNone), -1);
  list.Delete(0);
  EXPECT_EQ(list.GetArray(), (model::TContourTypeArray{ctUy, ctUz, ctUy}));
}

TEST(ContourTypeList, AssignCopiesAndNullClears) {
  TContourTypeList source;
  source.Add(ctUx);
  TContourTypeList target;
  target.Add(ctUz);
  target.Assign(&source);
  EXPECT_EQ(target, source);
  target.Assign(nullptr);
  EXPECT_EQ(target.Count(), 0);
}

TEST(ContourTypeList, NegativeOrMissingIndexIsAnError) {
  TContourTypeList list;
  EXPECT_THROW(list.GetItems(-1), runtime::EIndexOutOfBounds);
  EXPECT_THROW(list.SetItems(-1, ctUx), runtime::EIndexOutOfBounds);
  EXPECT_THROW(list.Delete(0), runtime::EIndexOutOfBounds);
  EXPECT_THROW(list.Insert(1, ctUx), runtime::EIndexOutOfBounds);
  EXPECT_EQ(list.Count(), 0);
}

}  // namespace
}  // namespace vrk::files
