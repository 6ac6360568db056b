/*
 * Checks the table property through a host object that owns two tables with fixed columns and one
 * whose columns are given at run time. The tests fill tables row by row or cell by cell, then read
 * them back as numbers, as text and through the column look-ups. Undo steps are counted on the
 * fixture's object manager and change notices on the host. The flexible table needs its columns
 * from GiveFlexibleColumns before its cells are set. Argument order differs between the calls:
 * GetValue, SetValue and GetDouble take the column first, GetCellByIndex and GetCellByName the
 * row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/kinds/advanced_table.h"
#include "materials/kinds/material_types.h"
#include "objectmodel/class_registry.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/property_keys.h"
#include "objectmodel/tagged_value.h"
#include "objectmodel/undo.h"

namespace vrk::materials {
namespace {

using objectmodel::TVrkIntrinsicPropertyConfig;
using objectmodel::VrkNew;

// Depth from 0 to 100 m, then a free number.
class TDepthTable : public TIPAdvancedTableTwoDoubles {
  VRK_CLASS(TDepthTable)
 public:
  using TIPAdvancedTableTwoDoubles::TIPAdvancedTableTwoDoubles;
  void GetDoubleColumnDeclaration(int column, TDoubleColumnDeclaration& declaration) const override {
    if (column == 0) {
      declaration.Reset("Depth", "", {}, runtime::units::unLength, 0.0, 100.0);
    } else {
      // The equal limits 0 and 0 leave this column unbounded: the tests store 10 and 20 in it and
      // read them back unchanged.
      declaration.Reset("Tmax", "T_max#", {}, runtime::units::unLinload, 0.0, 0.0);
    }
  }
};

// The same columns, the first spelt in capitals.
class TUpperDepthTable : public TDepthTable {
  VRK_CLASS(TUpperDepthTable)
 public:
  using TDepthTable::TDepthTable;
  void GetDoubleColumnDeclaration(int column, TDoubleColumnDeclaration& declaration) const override {
    // The base must fill the declaration first, because its Reset sets the name that the next line
    // replaces.
    TDepthTable::GetDoubleColumnDeclaration(column, declaration);
    if (column == 0) declaration.Name = "DEPTH";
  }
};

// Owner of the tables under test. It counts the notices its sub-objects send, so a test can tell
// whether an edit reached the owner.
class TTableHost : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TTableHost)
 public:
  using TVrkObservableObject::TVrkObservableObject;
  static inline const objectmodel::TProperty<TDepthTable> Table{"Table"};
  static inline const objectmodel::TProperty<TDepthTable> Other{"Other"};
  static inline const objectmodel::TProperty<TIPFlexibleAdvancedTable> Flexible{"Flexible"};
  VRK_PROPERTIES(Table, Other, Flexible)

  void SubObjectChanged(objectmodel::TRootObject* subObject) override {
    ++Changes;
    // Passing the notice on keeps the base class's own handling in place beside the counter.
    TVrkObservableObject::SubObjectChanged(subObject);
  }
  int Changes = 0;
};

class AdvancedTable : public ::testing::Test {
 protected:
  AdvancedTable() : FHost(VrkNew<TTableHost>(&FManager)) {}
  TDepthTable& Table() { return FHost->Property(TTableHost::Table); }
  TIPFlexibleAdvancedTable& Flexible() { return FHost->Property(TTableHost::Flexible); }
  // z, Tmax and an unpublished third column for the flexible table.
  void GiveFlexibleColumns(const std::string& secondName = "Tmax") {
    objectmodel::TVrkIntrinsicPropertyDeclarationList columns;
    columns.Add(std::make_unique<objectmodel::TIPDoubleDeclaration>("z", TVrkIntrinsicPropertyConfig{}, 0.0, 0.0, ""));
    columns.Add(
        std::make_unique<objectmodel::TIPDoubleDeclaration>(secondName, TVrkIntrinsicPropertyConfig{}, 0.0, 0.0, ""));
    // This column counts towards ColCount but is left out of GetColumnNamesAsText. It holds text,
    // which lets the tests mix cell kinds in one table.
    columns.Add(std::make_unique<objectmodel::TVrkIntrinsicPropertyDeclaration>(
        "note", objectmodel::TIPText::StaticClass(),
        TVrkIntrinsicPropertyConfig{objectmodel::TVrkIntrinsicPropertyKind::ipkNotPublished}, ""));
    Flexible().ReinitializeColumnDeclarations(columns);
  }
  // Declared before the host, so it is constructed first and destroyed last; the host is given its
  // address.
  objectmodel::TVrkObjectManager FManager;
  objectmodel::TVrkOwned<TTableHost> FHost;
};

TEST_F(AdvancedTable, SetValuesFillsRowByRowAndDropsAnIncompleteRow) {
  // Five values for two columns give the rows (1, 10) and (2, 20); the 3 has no partner and is
  // dropped.
  const std::vector<double> values = {1.0, 10.0, 2.0, 20.0, 3.0};
  Table().SetValues(values);
  ASSERT_EQ(Table().RowCount(), 2);
  EXPECT_EQ(Table().ColCount(), 2);
  EXPECT_EQ(Table().GetValue(0, 1), 2.0);
  EXPECT_EQ(Table().GetValue(1, 1), 20.0);
  EXPECT_EQ(Table().ValuesAsText(), "[1, 10, 2, 20]");
  EXPECT_EQ(Table().GetColumnName(1), "Tmax");
  EXPECT_EQ(&Table().GetColumnPropertyType(0), &objectmodel::TIPDoubleWithUnit::StaticClass());
  // The column's limits hold the cells.
  Table().SetValue(0, 0, 150.0);
  EXPECT_EQ(Table().GetValue(0, 0), 100.0);
  // TDepthTable gives no type name of its own, so it answers with its base's, and the registry
  // maps that name to the base class.
  EXPECT_EQ(Table().GetObjectTypeName(), "AdvancedTable");
  EXPECT_EQ(Flexible().GetObjectTypeName(), "FlexibleAdvancedTable");
  EXPECT_EQ(objectmodel::TVrkObjectClassRegistry().GetClassByTypeName("AdvancedTable"),
            &TIPAdvancedTable::StaticClass());
  EXPECT_EQ(objectmodel::TVrkObjectClassRegistry().GetClassByTypeName("FlexibleAdvancedTable"),
            &TIPFlexibleAdvancedTable::StaticClass());
  EXPECT_TRUE(Table().ShowEmptyUnitCaptions());
}

TEST_F(AdvancedTable, CellsOutsideTheTableAreAbsent) {
  Table().SetValues(std::vector<double>{1.0, 2.0});
  struct TCase {
    int Row;
    int Column;
  };
  // With one row and two columns, the valid indices are row 0 and columns 0 and 1. Each case steps
  // just outside one of these ranges.
  for (const TCase c : {TCase{-1, 0}, TCase{1, 0}, TCase{0, 2}, TCase{0, -1}}) {
    EXPECT_EQ(Table().GetCellByIndex(c.Row, c.Column), nullptr) << c.Row << "," << c.Column;
    EXPECT_EQ(Table().GetValue(c.Column, c.Row), 0.0);
    // A write outside this table is ignored without an exception and adds no row. The flexible
    // table differs: it grows or throws.
    Table().SetValue(c.Column, c.Row, 9.0);
  }
  EXPECT_EQ(Table().RowCount(), 1);
  EXPECT_EQ(Table().ValuesAsText(), "[1, 2]");
}

TEST_F(AdvancedTable, ColumnsAreFoundByCleanName) {
  Table().AddRow();
  EXPECT_EQ(Table().GetCellByName(0, "depth"), Table().GetCellByIndex(0, 0));
  EXPECT_EQ(Table().GetCellByName(0, "  DEPTH"), Table().GetCellByIndex(0, 0));
  EXPECT_EQ(Table().GetCellByName(0, "width"), nullptr);
  // Look-up by name ignores case and leading blanks, so " TMAX" finds column 1.
  // GetTypeOfNamedColumn ignores case only.
  EXPECT_EQ(Table().GetColumnIndexByName(" TMAX"), 1);
  EXPECT_EQ(Table().GetColumnIndexByName("width"), -1);
  EXPECT_EQ(Table().GetTypeOfNamedColumn("tmax"), &objectmodel::TIPDoubleWithUnit::StaticClass());
  EXPECT_EQ(Table().GetTypeOfNamedColumn(" tmax"), nullptr);  // not normalised
}

TEST_F(AdvancedTable, SameValueComparesCleanNamesShapeAndCells) {
  auto other = VrkNew<TUpperDepthTable>(nullptr, nullptr);
  Table().SetValues(std::vector<double>{1.0, 2.0});
  // Another class is never equal, however equal its cells.
  other->SetValues(std::vector<double>{1.0, 2.0});
  EXPECT_FALSE(Table().HasSameValueAs(*other));

  TDepthTable& second = FHost->Property(TTableHost::Other);
  // The second table has no rows yet while the first has one, so the shapes differ before any cell
  // is compared.
  EXPECT_FALSE(Table().HasSameValueAs(second));
  second.SetValues(std::vector<double>{1.0, 2.0});
  EXPECT_TRUE(Table().HasSameValueAs(second));
  second.SetValue(1, 0, 3.0);
  EXPECT_FALSE(Table().HasSameValueAs(second));

  auto upper = VrkNew<TUpperDepthTable>(nullptr, nullptr);
  auto upper2 = VrkNew<TUpperDepthTable>(nullptr, nullptr);
  EXPECT_TRUE(upper->HasSameValueAs(*upper2));  // no rows, equal columns
  upper->SetValues(std::vector<double>{4.0, 5.0});
  upper2->SetValues(std::vector<double>{4.0, 5.0});
  EXPECT_TRUE(upper->HasSameValueAs(*upper2));
  // "DEPTH" and "Depth" have the same clean name, so the inequality at the start of this test
  // comes from the class and not from the spelling.
  EXPECT_EQ(upper->GetColumnDeclaration(0)->CleanName(), Table().GetColumnDeclaration(0)->CleanName());
}

TEST_F(AdvancedTable, ColumnNamesAsText) {
  GiveFlexibleColumns();
  EXPECT_EQ(Flexible().GetColumnNamesAsText(), "z, Tmax");
  EXPECT_EQ(Flexible().ColCount(), 3);
  EXPECT_THROW(GiveFlexibleColumns(), objectmodel::EVrkException);  // columns come once

  auto quoted = VrkNew<TIPFlexibleAdvancedTable>(nullptr, nullptr);
  objectmodel::TVrkIntrinsicPropertyDeclarationList columns;
  columns.Add(std::make_unique<objectmodel::TIPDoubleDeclaration>("z", TVrkIntrinsicPropertyConfig{}, 0.0, 0.0, ""));
  columns.Add(
      std::make_unique<objectmodel::TIPDoubleDeclaration>("skin factor", TVrkIntrinsicPropertyConfig{}, 0.0, 0.0, ""));
  quoted->ReinitializeColumnDeclarations(columns);
  // A name containing a blank is put in quotes, which keeps it recognisable as one name in the
  // list.
  EXPECT_EQ(quoted->GetColumnNamesAsText(), "z, \"skin factor\"");
  EXPECT_EQ(Table().GetColumnNamesAsText(), "Depth, Tmax");
}

TEST_F(AdvancedTable, RowCountChangesAreSingleUndoStepsAndNotifyTheOwner) {
  Table().SetRowCount(2);
  // Clears the step left by the first resize, so that the counts below start from zero.
  FManager.ClearRevertStacks();
  const int changes = FHost->Changes;
  Table().SetRowCount(2);
  // Setting the count a table already has records no undo step and sends no notice.
  EXPECT_EQ(FManager.RevertStacksManager()->UndoCount(), 0);
  EXPECT_EQ(FHost->Changes, changes);
  Table().SetRowCount(4);
  // Going from two rows to four adds two rows but records one step.
  EXPECT_EQ(FManager.RevertStacksManager()->UndoCount(), 1);
  EXPECT_GT(FHost->Changes, changes);
  Table().SetRowCount(1);
  EXPECT_EQ(Table().RowCount(), 1);
  // A changed cell reaches the owner as a change of the table.
  const int before = FHost->Changes;
  Table().SetValue(1, 0, 7.0);
  EXPECT_GT(FHost->Changes, before);
  Table().DeleteRow(0);
  EXPECT_EQ(Table().RowCount(), 0);
  // The table is empty at this point, so row 3 lies beyond the end and cannot be an insert
  // position.
  EXPECT_THROW(Table().InsertRow(3), runtime::EIndexOutOfBounds);
}

TEST_F(AdvancedTable, AssignCopiesColumnsAndRows) {
  GiveFlexibleColumns();
  // The table has no rows yet; writing to row 1 creates rows 0 and 1, hence the two rows expected
  // in the copy.
  Flexible().SetValue(1, 1, {objectmodel::ExtendedVarRec(4.5)});
  auto copy = VrkNew<TIPFlexibleAdvancedTable>(nullptr, nullptr);
  copy->Assign(Flexible());
  EXPECT_EQ(copy->ColCount(), 3);
  EXPECT_EQ(copy->RowCount(), 2);
  EXPECT_EQ(copy->GetDouble(1, 1, -1.0), 4.5);
  EXPECT_TRUE(copy->HasSameValueAs(Flexible()));
  // Assigning again replaces the columns instead of refusing them.
  copy->Assign(Flexible());
  EXPECT_EQ(copy->ColCount(), 3);
}

TEST_F(AdvancedTable, FlexibleTableGrowsForARowAndRefusesCellsItCannotHave) {
  GiveFlexibleColumns();
  Flexible().SetRowCount(2);
  Flexible().SetValue(0, 5, {objectmodel::ExtendedVarRec(2.5)});
  // Row 5 is the sixth row, so the table grows from two rows to six.
  EXPECT_EQ(Flexible().RowCount(), 6);
  EXPECT_EQ(Flexible().GetDouble(0, 5, -1.0), 2.5);
  Flexible().SetValue(2, 0, {objectmodel::StringVarRec("clay")});
  EXPECT_EQ(Flexible().GetString(2, 0, "none"), "clay");

  struct TCase {
    int Column;
    int Row;
    const char* Message;
  };
  // Rows are numbered from 0, so kMaxRows itself, 100000, is the first row refused. Columns never
  // grow: with three of them, column 3 is already out of range.
  const TCase refused[] = {
      {0, 1000000000, "Failed setting table item at column 0, row 1000000000"},
      {0, TIPFlexibleAdvancedTable::kMaxRows, "Failed setting table item at column 0, row 100000"},
      {0, -1, "Failed setting table item at column 0, row -1"},
      {3, 0, "Failed setting table item at column 3, row 0"},
      {-1, 0, "Failed setting table item at column -1, row 0"},
  };
  for (const TCase& c : refused) {
    try {
      Flexible().SetValue(c.Column, c.Row, {objectmodel::ExtendedVarRec(1.0)});
      // Reached only when SetValue did not throw, so a cell wrongly accepted fails the test by its
      // message.
      ADD_FAILURE() << c.Message;
    } catch (const EMaterialError& error) {
      EXPECT_STREQ(error.what(), c.Message);
    }
  }
  // The refused calls left the row count alone: the check comes before any growth.
  EXPECT_EQ(Flexible().RowCount(), 6);
  // A number cell refuses text.
  EXPECT_THROW(Flexible().SetValue(0, 0, {objectmodel::StringVarRec("x")}), EMaterialError);
  // An empty value list fails with an index error and not with the material error that a bad cell
  // position gives.
  EXPECT_THROW(Flexible().SetValue(0, 0, {}), runtime::EIndexOutOfBounds);

  // Missing cells answer the default; cells of another kind fail.
  EXPECT_EQ(Flexible().GetDouble(0, 6, -1.0), -1.0);
  EXPECT_EQ(Flexible().GetDouble(7, 0, -2.0), -2.0);
  EXPECT_EQ(Flexible().GetString(0, -1, "none"), "none");
  // Cell (2, 0) exists and holds "clay". The default stands in for missing cells only, so asking
  // for a number here throws.
  EXPECT_THROW(Flexible().GetDouble(2, 0, 0.0), objectmodel::EVarRec);
}

TEST_F(AdvancedTable, ReadOnlyOwnerRefusesCellChanges) {
  GiveFlexibleColumns();
  Table().SetValues(std::vector<double>{1.0, 2.0});
  // The lock is set on the host, yet both tables refuse changes. Columns and values therefore have
  // to be in place before it.
  FHost->SetIsPermanentlyReadOnly(true);
  EXPECT_THROW(Table().SetValue(0, 0, 5.0), objectmodel::EVrkException);
  EXPECT_THROW(Flexible().SetValue(0, 0, {objectmodel::ExtendedVarRec(1.0)}), objectmodel::EVrkException);
  EXPECT_EQ(Table().GetValue(0, 0), 1.0);
}

}  // namespace
}  // namespace vrk::materials
