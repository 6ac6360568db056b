// Tree definitions: the order of ordinary and advanced groups, rows placed
// by reference, rows with identification suffixes, the viewer registry's
// nearest-ancestor choice, and the property columns expanded per material
// and scaled to the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "materials/base/material_list.h"
#include "materials/pages/material_tree_definition.h"
#include "materials/tests/material_test_classes.h"
#include "objectmodel/intrinsic_property.h"
#include "objectmodel/property_kinds.h"
#include "runtime/errors.h"

namespace vrk::materials {
namespace {

using objectmodel::VrkNew;
using testing::TTestMaterial;

// The captions or row names of a group's children, groups marked "+" when
// advanced, each with its level.
std::vector<std::string> Outline(const TTreeDefinitionGroup& group) {
  // A group two levels down that is advanced reads like "Sub+@2", a row like "EA@2". Children of
  // child groups are not listed, so a nested group needs an Outline call of its own.
  std::vector<std::string> lines;
  for (int i = 0; i < group.ItemCount(); ++i) {
    const TTreeDefinitionNode* item = group.GetItem(i);
    if (const auto* child = dynamic_cast<const TTreeDefinitionGroup*>(item))
      lines.push_back(child->Caption() + (child->IsAdvanced() ? "+" : "") + "@" + std::to_string(child->Level()));
    else
      lines.push_back(dynamic_cast<const TTreeDefinitionIntrinsicProperty*>(item)->IntrinsicPropertyName() + "@" +
                      std::to_string(item->Level()));
  }
  return lines;
}

TEST(MaterialTreeDefinition, AdvancedGroupsStayLastAndRowsGoWhereTheirReferenceIs) {
  // The root is at level 0, which puts its direct children at level 1.
  TTreeDefinitionGroup root("Root", 0, false);
  root.AddGroup("A");
  root.AddAdvancedGroup("C");
  root.AddGroup("B");
  EXPECT_EQ(Outline(root), (std::vector<std::string>{"A@1", "B@1", "C+@1"}));
  // A new advanced group goes to the front of the advanced ones, directly after the ordinary
  // groups. That is why D comes before C although it was added later.
  root.AddAdvancedGroup("D");
  EXPECT_EQ(Outline(root), (std::vector<std::string>{"A@1", "B@1", "D+@1", "C+@1"}));
  // Rows are always appended, after the advanced groups too.
  root.AddIntrinsicProperty("Comments");
  EXPECT_EQ(Outline(root).back(), "Comments@1");

  // Inserted groups take their parent's advanced flag.
  TTreeDefinitionGroup* advanced = root.GetGroup("C");
  // The assertion stops the test before a null group is used.
  ASSERT_NE(advanced, nullptr);
  EXPECT_TRUE(advanced->InsertGroup("Sub")->IsAdvanced());
  EXPECT_FALSE(root.InsertGroup("First")->IsAdvanced());
  EXPECT_EQ(Outline(root).front(), "First@1");
  EXPECT_EQ(root.GetGroup("c"), nullptr);    // captions are case-sensitive
  EXPECT_EQ(root.GetGroup("Sub"), nullptr);  // direct children only

  // Identification suffixes.
  TTreeDefinitionGroup* a = root.GetGroup("A");
  // A suffix of 2 is appended to the name, while -1 adds nothing.
  EXPECT_EQ(a->AddIntrinsicProperty("Tstart", 2)->IntrinsicPropertyName(), "Tstart2");
  EXPECT_EQ(a->AddIntrinsicProperty("Tstart", -1)->IntrinsicPropertyName(), "Tstart");
  a->AddIntrinsicProperty("EA");
  TTreeDefinitionGroup* parameters = a->AddGroup("Parameters");
  parameters->AddIntrinsicProperty("w");

  // A group reference: first in the group, one level deeper; a row
  // reference: right after the row, at its level; found in sub-groups.
  root.AddIntrinsicProperty("Eref", "Parameters", -1);
  // The call is made on the root, but the row lands beside EA inside group A, because the
  // reference is also searched for in sub-groups.
  root.AddIntrinsicProperty("EI", "EA", -1);
  root.AddIntrinsicProperty("nu", "w", -1);
  EXPECT_EQ(Outline(*a), (std::vector<std::string>{"Tstart2@2", "Tstart@2", "EA@2", "EI@2", "Parameters@2"}));
  // Eref named the group and became its first row, ahead of the existing w; nu named w and follows
  // it.
  EXPECT_EQ(Outline(*parameters), (std::vector<std::string>{"Eref@3", "w@3", "nu@3"}));
  // A reference naming nothing is an error naming it.
  try {
    root.AddIntrinsicProperty("x", "Nowhere", -1);
    FAIL() << "no error";
  } catch (const runtime::ERuntimeError& error) {
    EXPECT_NE(std::string(error.what()).find("\"Nowhere\""), std::string::npos) << error.what();
  }
  // Insert by index.
  EXPECT_EQ(parameters->InsertIntrinsicProperty(1, "psi")->Level(), 3);
  // Index 1 puts the row between Eref and w. The group then has four rows, so index 9 in the next
  // check is out of range.
  EXPECT_EQ(Outline(*parameters)[1], "psi@3");
  EXPECT_THROW(parameters->InsertIntrinsicProperty(9, "far"), runtime::EIndexOutOfBounds);
}

// Viewers that answer for a class and say which they are.
template <int Tag>
class TTaggedViewer : public TTreeNodeViewer {
 public:
  // The class handled is passed in while the tag is part of the type. Viewers with different tags
  // are therefore different classes, even when they handle the same one.
  explicit TTaggedViewer(const objectmodel::TClassDescriptor* handled) : FHandled(handled) {}
  const objectmodel::TClassDescriptor* HandledClass() const override { return FHandled; }
  std::string GetText(TMaterialColumnType) const override { return std::to_string(Tag); }

 private:
  const objectmodel::TClassDescriptor* FHandled;
};

// The viewer registry is shared by the whole process, so the fixture remembers what it registered
// and removes it again. Otherwise later tests would find these viewers.
class MaterialTreeViewers : public ::testing::Test, public testing::TMaterialTestBase {
 protected:
  ~MaterialTreeViewers() override {
    for (const TTreeNodeViewer* viewer : FRegistered) TTreeNodeViewers::UnregisterTreeNodeViewer(viewer);
  }
  template <int Tag>
  void Register(const objectmodel::TClassDescriptor* handled) {
    auto viewer = std::make_unique<TTaggedViewer<Tag>>(handled);
    // The address is taken before the move, which leaves the local pointer empty.
    FRegistered.push_back(viewer.get());
    TTreeNodeViewers::RegisterTreeNodeViewer(std::move(viewer));
  }
  std::vector<const TTreeNodeViewer*> FRegistered;
};

TEST_F(MaterialTreeViewers, TheNearestRegisteredAncestorAnswersAndTheFirstOnATie) {
  auto material = VrkNew<TTestMaterial>(&Manager);
  TTreeDefinitionGroup root("Root", 0, false);
  TTreeDefinitionIntrinsicProperty* eref = root.AddIntrinsicProperty("Eref");
  TTreeDefinitionIntrinsicProperty* name = root.AddIntrinsicProperty("MaterialName");
  TTreeDefinitionIntrinsicProperty* missing = root.AddIntrinsicProperty("NoSuchProperty");
  // These two checks protect the dereference that follows, which reads the actual class of the
  // Eref property from the material.
  ASSERT_NE(eref->PropertyOf(material.get()), nullptr);
  ASSERT_NE(name->PropertyOf(material.get()), nullptr);
  const objectmodel::TClassDescriptor& parameterClass = eref->PropertyOf(material.get())->ClassType();

  // No viewer yet: rows stay hidden.
  EXPECT_FALSE(eref->HasTreeNodeViewerForMaterial(material.get()));
  EXPECT_EQ(eref->TreeNodeViewer(material.get()), nullptr);

  // Viewer 1 handles the general property class, 2 and 3 the exact class of Eref, and 4 the
  // groups. Any property can thus fall back to 1, while Eref has nearer candidates.
  Register<1>(&objectmodel::TVrkIntrinsicProperty::StaticClass());
  Register<2>(&parameterClass);
  Register<3>(&parameterClass);  // as near as 2, registered later
  Register<4>(&TTreeDefinitionGroup::StaticClass());
  // The refusal concerns the viewer's own class: tag 1 is already registered, and naming another
  // handled class does not help.
  EXPECT_THROW(Register<1>(&parameterClass), objectmodel::EVrkException);

  TTreeNodeViewer* viewer = eref->TreeNodeViewer(material.get());
  ASSERT_NE(viewer, nullptr);
  // Viewers 2 and 3 are both at distance 0, and the earlier registration wins. The viewer comes
  // back bound to the material, the node and the property it was asked for.
  EXPECT_EQ(viewer->GetText(mcValue), "2");
  EXPECT_EQ(viewer->Material(), material.get());
  EXPECT_EQ(viewer->TreeDefinitionNode(), eref);
  EXPECT_EQ(viewer->Property(), eref->PropertyOf(material.get()));
  // The class of this property is not covered by viewers 2 and 3, so the general viewer 1 answers.
  EXPECT_EQ(name->TreeNodeViewer(material.get())->GetText(mcValue), "1");
  EXPECT_TRUE(name->HasTreeNodeViewerForMaterial(material.get()));
  // Without the property or without a material: no viewer.
  EXPECT_FALSE(missing->HasTreeNodeViewerForMaterial(material.get()));
  EXPECT_EQ(missing->TreeNodeViewer(material.get()), nullptr);
  EXPECT_FALSE(eref->HasTreeNodeViewerForMaterial(nullptr));
  // Groups by their own class, bound to no material.
  TTreeNodeViewer* groupViewer = root.TreeNodeViewer(material.get());
  ASSERT_NE(groupViewer, nullptr);
  EXPECT_EQ(groupViewer->GetText(mcCaption), "4");
  EXPECT_EQ(groupViewer->Material(), nullptr);
  // The answer is false even though the group has just supplied a viewer. This query therefore
  // cannot tell whether a group has one.
  EXPECT_FALSE(root.HasTreeNodeViewerForMaterial(material.get()));

  // Support levels count parent steps; classes outside give -1.
  const TTaggedViewer<9> base(&objectmodel::TVrkIntrinsicProperty::StaticClass());
  EXPECT_EQ(base.GetSupportLevel(&objectmodel::TVrkIntrinsicProperty::StaticClass()), 0);
  // The expected level is computed from the class tree, so the test still holds if a class is
  // inserted between the two.
  EXPECT_EQ(
      base.GetSupportLevel(&objectmodel::TIPColor::StaticClass()),
      objectmodel::TIPColor::StaticClass().InheritanceDistance(&objectmodel::TVrkIntrinsicProperty::StaticClass()));
  EXPECT_EQ(base.GetSupportLevel(&TTreeDefinitionGroup::StaticClass()), -1);
  EXPECT_EQ(base.GetSupportLevel(nullptr), -1);
}

TEST(MaterialColumns, PropertyUnitAndOneValueColumnPerMaterial) {
  // Declared before the list so that the manager is destroyed after it.
  testing::TMaterialTestBase base;
  auto list = VrkNew<TVrkMaterialList>(&base.Manager, true);
  std::vector<TVrkMaterial*> materials;
  for (int i = 0; i < 3; ++i) materials.push_back(list->CreateMaterial(&TTestMaterial::StaticClass(), true, smNone0));
  const TVrkMaterialListFilter three(*list, false, &TTestMaterial::StaticClass());
  ASSERT_EQ(three.Count(), 3);
  // Property and Unit appear once and Value is repeated for each material: 2 + 3 = 5 columns.
  const TActualColumsArray columns = MaterialPropertyColumns().DetermineActualColumns(three);
  ASSERT_EQ(columns.size(), 5u);
  // The value columns follow the order of creation. They are the ones that scroll and take the
  // focus, and their text is not converted.
  const struct {
    TMaterialColumnType Type;
    const char* Caption;
    TVrkMaterial* Material;
    bool Fixed, CanHaveFocus, ConvertText;
    int Width;
  } expected[] = {
      {mcCaption, "Property", nullptr, true, false, true, 175},
      {mcUnit, "Unit", nullptr, true, false, true, 50},
      {mcValue, "Value", materials[0], false, true, false, 150},
      {mcValue, "Value", materials[1], false, true, false, 150},
      {mcValue, "Value", materials[2], false, true, false, 150},
  };
  for (std::size_t i = 0; i < columns.size(); ++i) {
    EXPECT_EQ(columns[i].ColumnType, expected[i].Type) << i;
    EXPECT_EQ(columns[i].Caption, expected[i].Caption) << i;
    EXPECT_EQ(columns[i].Material, expected[i].Material) << i;
    EXPECT_EQ(columns[i].Fixed, expected[i].Fixed) << i;
    EXPECT_EQ(columns[i].CanHaveFocus, expected[i].CanHaveFocus) << i;
    EXPECT_EQ(columns[i].ConvertText, expected[i].ConvertText) << i;
    EXPECT_EQ(columns[i].Width, expected[i].Width) << i;
  }
  // The definition itself still has three columns; expansion produces a separate array.
  EXPECT_EQ(MaterialPropertyColumns().ColumnCount(), 3);
  // No material: Property and Unit only.
  const TVrkMaterialListFilter none(*list, false, &testing::TTestSubMaterial::StaticClass());
  // The filter asks for the subclass while the list holds materials of its parent class, so
  // nothing matches and no value column is made.
  EXPECT_EQ(MaterialPropertyColumns().DetermineActualColumns(none).size(), 2u);
}

// The screen width is the design width times pixels per inch / 96. At 120, 50 becomes 62.5 and
// rounds down to the even 62, while 150 becomes 187.5 and rounds up to 188. Plain rounding of
// halves upwards would give 63 for the first.
TEST(MaterialColumns, DesignWidthsScaleToTheScreenWithHalvesToEven) {
  const struct {
    int PixelsPerInch, Design, Screen;
  } cases[] = {{96, 175, 175}, {192, 175, 350}, {120, 50, 62}, {120, 150, 188}, {120, 30, 38}, {144, 1, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(ScaleDesignPixels(c.Design, c.PixelsPerInch), c.Screen) << c.Design << " at " << c.PixelsPerInch;
    // SetWidth scales by this process-wide value, so it has to be set before the column gets its
    // width.
    SetMaterialScreenPixelsPerInch(c.PixelsPerInch);
    TMaterialColumnDefinition column(mcValue, "Value");
    EXPECT_EQ(column.SetWidth(c.Design).Width(), c.Screen);
  }
  // At 96 design and screen pixels are equal, so the limits below can be read directly. It also
  // keeps the last value of the loop, 144, from reaching later tests.
  SetMaterialScreenPixelsPerInch(96);
  // Limits keep the width within them once either is set.
  TMaterialColumnDefinition column(mcValue, "Value");
  column.SetWidth(150);
  EXPECT_FALSE(column.MinMaxWidthSet());
  // Setting a limit corrects the present width at once, from 150 to 100, and later widths are held
  // to it too.
  EXPECT_EQ(column.SetMaxWidth(100).Width(), 100);
  EXPECT_EQ(column.SetWidth(300).Width(), 100);
  // The minimum of 120 is above the maximum of 100, and the minimum prevails.
  EXPECT_EQ(column.SetMinWidth(120).Width(), 120);
  EXPECT_EQ(column.SetWidth(20).Width(), 120);
}

}  // namespace
}  // namespace vrk::materials
