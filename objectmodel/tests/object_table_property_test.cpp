/*
 * Checks properties that refer to another object, properties that hold a table of numbers, and a
 * registry of property names kept per class. The fixture builds a host on its own manager, and the
 * tests reach the host's properties through static keys declared on the host class. Values are
 * written through those keys, then read back together with the manager's undo entries, where index
 * 0 is the latest. The registry is static state shared by the whole process, so its test empties
 * it before ending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectmodel/object_manager.h"
#include "objectmodel/object_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/table_property.h"

namespace vrk::objectmodel {
namespace {

class TRefTarget : public TVrkObservableObject {
  VRK_CLASS(TRefTarget)
 public:
  explicit TRefTarget(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
};
class TRefTargetChild : public TRefTarget {
  VRK_CLASS(TRefTargetChild)
 public:
  explicit TRefTargetChild(TVrkObjectManager* manager) : TRefTarget(manager) {}
};
class TRefHost : public TVrkObservableObject {
  VRK_CLASS(TRefHost)
 public:
  explicit TRefHost(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  // Without allowSubclass the class must match exactly, so a TRefTargetChild is refused here and
  // accepted by AnyTarget.
  static inline const TProperty<TIPVrkObject> Exact{"Exact", {.objectClass = &TRefTarget::StaticClass}};
  static inline const TProperty<TIPVrkObject> AnyTarget{
      "AnyTarget", {.objectClass = &TRefTarget::StaticClass, .allowSubclass = true}};
  // No class is declared, so assigning an object is refused whatever its type.
  static inline const TProperty<TIPVrkObject> Unbound{"Unbound"};
  static inline const TProperty<TIPTable> Grid{"Grid"};
  static inline const TProperty<TIPXYList> Curve{"Curve"};
  VRK_PROPERTIES(Exact, AnyTarget, Unbound, Grid, Curve)
};

class ObjectTablePropertyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FHost = VrkNew<TRefHost>(&FManager);
    // Drops whatever creating the host recorded, so undo counts and names in a test come from that
    // test's own steps.
    FManager.ClearRevertStacks();
  }
  TIPVrkObject& Ref(const TProperty<TIPVrkObject>& key) { return FHost->Property(key); }
  // Returns the base type so that Grid and Curve go through one helper; a test that needs the XY
  // methods casts back down.
  template <class TKey>
  TIPTable& Table(const TKey& key) {
    return FHost->Property(key);
  }
  // Turns the outcome of an assignment into text that can be compared. Exceptions of other types
  // are not caught and fail the test.
  std::string AssignError(const TProperty<TIPVrkObject>& property, TVrkObject* value) {
    try {
      Ref(property).SetValue(value);
    } catch (const EIntrinsicPropertyAssignError& e) {
      return e.what();
    }
    return "accepted";
  }

  // Declared before the host because members are destroyed in reverse order: the host goes first,
  // while its manager still exists.
  TVrkObjectManager FManager;
  TVrkOwned<TRefHost> FHost;
};

TEST_F(ObjectTablePropertyTest, ReferenceFollowsTheObjectThroughDeletionAndUndo) {
  TVrkOwned<TRefTarget> target = VrkNew<TRefTarget>(&FManager);
  target->SetName("Pile");
  Ref(TRefHost::Exact).SetValue(target.get());
  EXPECT_EQ(Ref(TRefHost::Exact).Value(), target.get());
  ASSERT_GE(FManager.UndoCount(), 1);
  EXPECT_EQ(FManager.GetUndoName(0), "Set RefHost_1.Exact to \"Pile\"");

  // The move below empties the owner, so the address is kept to recognise the object after the
  // undo.
  TRefTarget* raw = target.get();
  FreeWithUndo(std::move(target));
  EXPECT_EQ(Ref(TRefHost::Exact).Value(), nullptr);  // reads as none
  EXPECT_FALSE(Ref(TRefHost::Exact).IsEmpty());      // but still refers to it
  // Undoing the deletion is enough for the reference to read the object again; the property is not
  // written a second time.
  FManager.Undo();
  EXPECT_EQ(Ref(TRefHost::Exact).Value(), raw);
  TVrkOwned<TRefTarget> restored(raw);  // the undone deletion hands the object back

  // Dotted identifiers follow the reference to the object's own properties.
  ASSERT_NE(raw->GetIntrinsicPropertyByName("Name"), nullptr);
  EXPECT_EQ(FHost->GetSubObjectByIdentifier("Exact.Name"), raw->GetIntrinsicPropertyByName("Name"));

  Ref(TRefHost::Exact).SetValue(nullptr);
  EXPECT_TRUE(Ref(TRefHost::Exact).IsEmpty());
  EXPECT_EQ(FHost->GetSubObjectByIdentifier("Exact.Name"), nullptr);
  EXPECT_EQ(FManager.GetUndoName(0), "Set RefHost_1.Exact to \"nil\"");
}

TEST_F(ObjectTablePropertyTest, ReferenceChecksTheDeclaredClass) {
  auto child = VrkNew<TRefTargetChild>(&FManager);
  auto other = VrkNew<TRefHost>(&FManager);
  EXPECT_EQ(AssignError(TRefHost::Exact, child.get()),
            "Expected property of type TRefTarget, but got type TRefTargetChild");
  EXPECT_EQ(AssignError(TRefHost::Exact, other.get()), "Expected property of type TRefTarget, but got type TRefHost");
  EXPECT_EQ(AssignError(TRefHost::AnyTarget, child.get()), "accepted");
  EXPECT_EQ(AssignError(TRefHost::AnyTarget, other.get()),
            "Expected property of type TRefTarget, but got type TRefHost");
  EXPECT_EQ(AssignError(TRefHost::Unbound, child.get()),
            "TIPVrkObject requires an associated class in its declaration.");
  // The refused assignments changed nothing: Exact is still empty, and AnyTarget keeps the child
  // accepted before the host was refused.
  EXPECT_TRUE(Ref(TRefHost::Exact).IsEmpty());
  EXPECT_EQ(Ref(TRefHost::AnyTarget).Value(), child.get());

  // Tagged values and comparison.
  TVarRec saved;
  ASSERT_TRUE(Ref(TRefHost::AnyTarget).SaveValue(saved));
  EXPECT_EQ(VarRecAsObject(saved), child.get());
  // A null object is a valid value to load, while a value with an integer tag is reported by
  // false, not by an exception.
  EXPECT_TRUE(Ref(TRefHost::Exact).LoadValue(ObjectVarRec(nullptr)));
  EXPECT_FALSE(Ref(TRefHost::Exact).LoadValue(IntegerVarRec(1)));
  EXPECT_FALSE(Ref(TRefHost::Exact).HasSameValueAs(Ref(TRefHost::AnyTarget)));
  Ref(TRefHost::Exact).Assign(Ref(TRefHost::AnyTarget));  // takes the GUID as it is, no class test
  EXPECT_EQ(Ref(TRefHost::Exact).Value(), child.get());
  EXPECT_TRUE(Ref(TRefHost::Exact).HasSameValueAs(Ref(TRefHost::AnyTarget)));
}

TEST_F(ObjectTablePropertyTest, TableFillsRowsAndRecordsOnlyChanges) {
  TIPTable& grid = Table(TRefHost::Grid);
  // The column count comes first because the flat list is cut into rows by it: 7 values over 3
  // columns give 3 rows, the last being 7, 0, 0. The undo text lists the 7 values given, without
  // the padding.
  grid.SetColCount(3);
  const std::vector<double> seven = {1, 2, 3, 4, 5, 6, 7};
  grid.SetValues(seven);
  ASSERT_EQ(grid.RowCount(), 3);
  EXPECT_EQ(grid.Values(), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 0, 0}));
  EXPECT_EQ(FManager.GetUndoName(0), "Set RefHost_1.Grid to \"[1, 2, 3, 4, 5, 6, 7]\"");

  FManager.ClearRevertStacks();
  const std::vector<double> nine = {1, 2, 3, 4, 5, 6, 7, 8, 0.5};
  // The first call changes the last two cells from 0 to 8 and 0.5 and is recorded; the second
  // finds equal values and adds no entry.
  grid.SetValues(nine);
  grid.SetValues(nine);
  EXPECT_EQ(FManager.UndoCount(), 1);
  TVarRec saved;
  ASSERT_TRUE(grid.SaveValue(saved));
  EXPECT_EQ(VarRecAsString(saved), "[1, 2, 3, 4, 5, 6, 7, 8, 0.5]");
  EXPECT_FALSE(grid.LoadValue(saved));

  grid.SetValue(2, 2, 9.0);  // a single cell: no undo entry
  EXPECT_EQ(FManager.UndoCount(), 1);
  EXPECT_EQ(grid.GetValue(2, 2), 9.0);
  // Valid rows and columns both run from 0 to 2, so 3 is the first index refused in either
  // direction.
  EXPECT_THROW(grid.GetValue(3, 0), runtime::EIndexOutOfBounds);
  EXPECT_THROW(grid.GetValue(0, 3), runtime::EIndexOutOfBounds);

  // Growing adds rows of zeros, and shrinking to one row keeps the first three values.
  grid.SetRowCount(5);
  EXPECT_EQ(grid.RowCount(), 5);
  EXPECT_EQ(grid.GetValue(4, 1), 0.0);
  grid.SetRowCount(1);
  EXPECT_EQ(grid.Values(), (std::vector<double>{1, 2, 3}));

  grid.SetColCount(0);  // removes the rows
  EXPECT_EQ(grid.RowCount(), 0);
  grid.SetRowCount(5);  // no columns: no rows
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_THROW(grid.SetValues(seven), runtime::EIndexOutOfBounds);
  EXPECT_FALSE(FManager.IsUndoRedoSnapshotOpened());  // closed despite the failure
}

TEST_F(ObjectTablePropertyTest, XYListAndCopies) {
  auto& curve = *dynamic_cast<TIPXYList*>(&Table(TRefHost::Curve));
  EXPECT_EQ(curve.ColCount(), 2);
  EXPECT_EQ(curve.RowCount(), 0);
  try {
    curve.GetX(0);
    FAIL();
  } catch (const EVrkException& e) {
    EXPECT_STREQ(e.what(), "GetX index out of range");
  }
  EXPECT_THROW(curve.GetY(0), EVrkException);
  // With two columns the list is read as the pairs (0, 1) and (2, 3), so index 1 gives x = 2 and y
  // = 3.
  const std::vector<double> points = {0, 1, 2, 3};
  curve.SetValues(points);
  EXPECT_EQ(curve.GetX(1), 2.0);
  EXPECT_EQ(curve.GetY(1), 3.0);

  TIPTable& grid = Table(TRefHost::Grid);
  // Starts from a different width to show that Assign takes over the column count as well as the
  // values.
  grid.SetColCount(4);
  grid.Assign(curve);
  EXPECT_EQ(grid.ColCount(), 2);
  EXPECT_TRUE(grid.HasSameValueAs(curve));
}

TEST(NonMultipliableRegistryTest, PropertyNamesIgnoreCaseClassNamesDoNot) {
  TIPNonMultipliableRegistry::AddOrSetValue("TPlate", {"Thickness", "MATERIAL"});
  EXPECT_TRUE(TIPNonMultipliableRegistry::Contains("TPlate", "thickness"));
  EXPECT_TRUE(TIPNonMultipliableRegistry::Contains("TPlate", "Material"));
  EXPECT_FALSE(TIPNonMultipliableRegistry::Contains("tplate", "thickness"));
  EXPECT_FALSE(TIPNonMultipliableRegistry::Contains("TPlate", "Length"));
  // Later tests in the same process would otherwise still find the TPlate entry.
  TIPNonMultipliableRegistry::Clear();
  EXPECT_FALSE(TIPNonMultipliableRegistry::Contains("TPlate", "thickness"));
}

}  // namespace
}  // namespace vrk::objectmodel
