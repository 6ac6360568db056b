// The material property trees offscreen: the text dump of a plate's
// mechanical page (one value column) and of three plates side by side,
// rows that stop being published disappear with their emptied group, the
// caption bands, white and locked cells read back from the drawn picture,
// the keyboard walks from editable cell to editable cell, and a click
// toggles a Boolean only in an editable tree.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "materials/base/material_list.h"
#include "materials/client/output_material_client.h"
#include "materials/pages/non_soil_tree_controllers.h"
#include "materials/structures/plate_materials.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/property_kinds.h"
#include "views/gui/materials/material_tree.h"
#include "views/gui/tests/material_tree_test_support.h"

namespace vrk::views::gui::materials {
namespace {

namespace mat = vrk::materials;

// The lines of a tree's text dump.
std::vector<std::string> DumpLines(const TVrkVirtualTree& tree) {
  std::vector<std::string> lines;
  const std::string text = tree.ToString();
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

class MaterialTreeTest : public ::testing::Test {
 protected:
  MaterialTreeTest() {
    mat::CreateOutputMaterialClient(true, false);
    FList = objectmodel::VrkNew<mat::TVrkMaterialList>(&FManager, true);
  }
  ~MaterialTreeTest() override {
    FTrees.clear();
    FFilters.clear();
    FList.reset();
    mat::FreeMaterialClient();
  }

  mat::TMatPlate2D& AddPlate(const std::string& name) {
    auto plate = objectmodel::VrkNew<mat::TMatPlate2D>(&FManager);
    plate->SetIdentification(name);
    mat::TMatPlate2D& made = *plate;
    FList->Add(plate.release());
    return made;
  }

  // A tree of the plate page on every set of the list, in a shown window.
  TMaterialTree& PlateTree(const std::vector<mat::TVrkMaterial*>& sets, bool readOnly) {
    // Each tree keeps its filter for as long as it shows.
    FFilters.push_back(std::make_unique<mat::TVrkMaterialListFilter>(*FList, true, &mat::TVrkMaterial::StaticClass()));
    auto window = std::make_unique<QWidget>();
    window->resize(700, 600);
    auto* layout = new QVBoxLayout(window.get());
    auto* tree = new TMaterialTree(window.get(), mat::MaterialPropertyColumns());
    layout->addWidget(tree);
    auto* after = new QLineEdit(window.get());
    after->setObjectName("after");
    layout->addWidget(after);
    tree->SetReadOnly(readOnly);
    const mat::TMaterialTreeController* controller = mat::TMaterialTreeControllers::GetAssociatedObjectFor(
        sets.front(), &mat::TNonSoilTreeController::StaticClass());
    EXPECT_NE(controller, nullptr);
    tree->LoadTreeDefinition(*controller);
    tree->SetMaterials(FFilters.back().get());
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    FTrees.push_back(std::move(window));
    return *tree;
  }

  // The node of a row by its property name.
  TVrkTreeNode* Row(const TMaterialTree& tree, const std::string& name) {
    return test_support::PropertyRow(tree, name);
  }

  objectmodel::TVrkObjectManager FManager;
  objectmodel::TVrkOwned<mat::TVrkMaterialList> FList;
  std::vector<std::unique_ptr<mat::TVrkMaterialListFilter>> FFilters;
  std::vector<std::unique_ptr<QWidget>> FTrees;
};

TEST_F(MaterialTreeTest, ThePlatePageDumpsItsColumnsRowsAndTexts) {
  mat::TMatPlate2D& plate = AddPlate("Footing plate");
  TMaterialTree& tree = PlateTree({&plate}, true);
  const std::vector<std::string> lines = DumpLines(tree);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "HEADER:Heigth=25;ColumnCount=4");
  EXPECT_EQ(lines[1], "COLUMN:Number=0;Width=175;Text=\"Property\"");
  EXPECT_EQ(lines[2], "COLUMN:Number=1;Width=50;Text=\"Unit\"");
  EXPECT_EQ(lines[3], "COLUMN:Number=2;Width=150;Text=\"Value\"");
  EXPECT_EQ(lines[4].rfind("COLUMN:Number=3;Width=", 0), 0u) << lines[4];
  EXPECT_TRUE(lines[4].ends_with(";Text=\"\"")) << "the filler has no caption";
  // The first group and its first rows: number, identification.
  const int height = tree.DefaultNodeHeight();
  EXPECT_EQ(lines[5], "ROW:Number=0;Height=" + std::to_string(height));
  EXPECT_EQ(lines[6], "COLUMN:Number=0;Text=\"Material set\"");
  EXPECT_EQ(lines[7], "COLUMN:Number=1;Text=\"\"");
  const std::string text = tree.ToString();
  EXPECT_NE(text.find("COLUMN:Number=2;Text=\"Footing plate\""), std::string::npos) << text;
  EXPECT_NE(text.find("Text=\"Properties\""), std::string::npos);
  // A material parameter's value and unit come from the parameter.
  const TVrkTreeNode* ea = Row(tree, "EA");
  ASSERT_NE(ea, nullptr);
  EXPECT_EQ(tree.Renderer()->GetText(*ea, 2), mat::FormatMaterialValue(plate.GetParameterValue(mat::ppEAy)));
  EXPECT_FALSE(tree.Renderer()->GetText(*ea, 1).empty()) << "EA has a unit";
  EXPECT_EQ(tree.Renderer()->GetText(*ea, 3), "") << "the filler";
}

TEST_F(MaterialTreeTest, ThreePlatesShowSideBySideAndOnlyValuesTakeTheFocus) {
  mat::TMatPlate2D& a = AddPlate("A");
  mat::TMatPlate2D& b = AddPlate("B");
  mat::TMatPlate2D& c = AddPlate("C");
  TMaterialTree& tree = PlateTree({&a, &b, &c}, true);
  const std::vector<std::string> lines = DumpLines(tree);
  EXPECT_EQ(lines[0], "HEADER:Heigth=25;ColumnCount=6");
  EXPECT_EQ(lines[3], "COLUMN:Number=2;Width=150;Text=\"Value\"");
  EXPECT_EQ(lines[4], "COLUMN:Number=3;Width=150;Text=\"Value\"");
  EXPECT_EQ(lines[5], "COLUMN:Number=4;Width=150;Text=\"Value\"");
  TVrkTreeNode* name = Row(tree, "MaterialName");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(tree.Renderer()->GetText(*name, 2), "A");
  EXPECT_EQ(tree.Renderer()->GetText(*name, 3), "B");
  EXPECT_EQ(tree.Renderer()->GetText(*name, 4), "C");
  EXPECT_EQ(tree.ColumnMaterial(4), &c);
  EXPECT_EQ(tree.ColumnMaterial(0), &a) << "the caption column names the first set";
  EXPECT_EQ(tree.ColumnMaterial(5), nullptr) << "the filler has none";
  for (int column = 0; column < 6; ++column)
    EXPECT_EQ(tree.CanFocusCell(*name, column), column >= 2 && column <= 4) << column;
  // GetNode ignores the letter case of a row's name.
  EXPECT_EQ(tree.GetNode(mat::ppMaterialName, -1), name);
}

TEST_F(MaterialTreeTest, FixedColumnsStayWhileTheValuesScrollSideways) {
  for (const char* name : {"A", "B", "C", "D", "E"}) AddPlate(name);
  TMaterialTree& tree = PlateTree({FList->GetMaterial(0)}, true);
  tree.window()->resize(420, 400);
  QTest::qWait(20);
  auto* frozen = tree.findChild<QTreeView*>("FrozenColumns");
  ASSERT_NE(frozen, nullptr);
  EXPECT_FALSE(frozen->isVisible()) << "nothing scrolled: the tree's own fixed cells show";
  EXPECT_EQ(tree.FixedColumnsWidth(), 175 + 50);
  ASSERT_GT(tree.horizontalScrollBar()->maximum(), 0) << "five value columns do not fit";
  tree.horizontalScrollBar()->setValue(tree.horizontalScrollBar()->maximum());
  QTest::qWait(20);
  EXPECT_TRUE(frozen->isVisible()) << "the fixed columns stay in front";
  if (const char* pictures = std::getenv("VRK_TEST_PICTURES"))
    tree.window()->grab().save(QString(pictures) + "/material_tree_scrolled.png");
  EXPECT_EQ(frozen->width(), 175 + 50);
  EXPECT_FALSE(frozen->isColumnHidden(0));
  EXPECT_TRUE(frozen->isColumnHidden(2));
  // Scrolling to a fixed column does nothing.
  EXPECT_FALSE(tree.ScrollColumnIntoView(0));
  EXPECT_FALSE(tree.ScrollColumnIntoView(1));
  EXPECT_TRUE(tree.ScrollColumnIntoView(3));
  // Both views scroll down together.
  tree.verticalScrollBar()->setValue(tree.verticalScrollBar()->maximum());
  EXPECT_EQ(frozen->verticalScrollBar()->value(), tree.verticalScrollBar()->value());
}

TEST_F(MaterialTreeTest, UnpublishedRowsAndTheirEmptiedGroupDisappear) {
  mat::TMatPlate2D& plate = AddPlate("P");
  TMaterialTree& tree = PlateTree({&plate}, true);
  TVrkTreeNode* ea = Row(tree, "EA");
  ASSERT_NE(ea, nullptr);
  TVrkTreeNode* group = ea->Parent;
  ASSERT_TRUE(ea->Visible);
  // Unpublish every row of the "Properties" group, then end an update.
  std::vector<objectmodel::TVrkIntrinsicProperty*> unpublished;
  for (auto& child : group->Children)
    if (objectmodel::TVrkIntrinsicProperty* property = tree.NodeToIntrinsicProperty(*child, 2);
        property != nullptr && property->IsPublished()) {
      property->SetNotPublished(true);
      unpublished.push_back(property);
    }
  ASSERT_FALSE(unpublished.empty());
  unpublished.front()->SetNotPublished(false);
  plate.BeginUpdateObservable().NotifyObservers();
  plate.EndUpdateObservable().NotifyObservers();
  EXPECT_TRUE(group->Visible) << "one row still shows";
  for (auto& child : group->Children)
    EXPECT_EQ(child->Visible, tree.NodeToIntrinsicProperty(*child, 2) == unpublished.front()) << child->Index;
  unpublished.front()->SetNotPublished(true);
  plate.EndUpdateObservable().NotifyObservers();
  EXPECT_FALSE(group->Visible) << "the group of no shown row";
  EXPECT_TRUE(group->Parent->Children.front()->Visible) << "\"Material set\" stays";
}

TEST_F(MaterialTreeTest, BandsWhiteAndLockedCellsAreDrawn) {
  mat::TMatPlate2D& plate = AddPlate("P");
  TMaterialTree& tree = PlateTree({&plate}, true);
  QTest::qWait(50);
  const QImage shot = tree.viewport()->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  TVrkTreeNode* group = tree.HiddenRoot().Children.front().get();
  TVrkTreeNode* name = Row(tree, "MaterialName");
  TVrkTreeNode* number = Row(tree, "MaterialNumber");
  ASSERT_NE(name, nullptr);
  ASSERT_NE(number, nullptr);
  const auto colourAt = [&](const TVrkTreeNode& node, int column, int dx) {
    const QRect cell = tree.CellRect(node, column);
    return QColor(shot.pixel(cell.left() + dx, cell.bottom() - 1));
  };
  // The group's own band (level 1, index 0) runs across its caption cell.
  EXPECT_EQ(colourAt(*group, 0, 100), LevelBandColour(1, true));
  // A row: its group's band first, then the neutral caption area.
  EXPECT_EQ(colourAt(*name, 0, 5), LevelBandColour(1, true));
  EXPECT_EQ(colourAt(*name, 0, 100), NeutralCellColour());
  EXPECT_EQ(colourAt(*name, 1, 10), NeutralCellColour()) << "unit cells";
  // A writable property's value cell is white, a read-only one neutral.
  const bool nameLocked = tree.ValueCellIsLocked(*name, 2);
  EXPECT_EQ(colourAt(*name, 2, 140), nameLocked ? NeutralCellColour() : QColor(Qt::white));
  tree.NodeToIntrinsicProperty(*name, 2)->SetReadOnly(true);
  EXPECT_TRUE(tree.ValueCellIsLocked(*name, 2));
  tree.viewport()->repaint();
  const QImage locked = tree.viewport()->grab().toImage();
  const QRect cell = tree.CellRect(*name, 2);
  EXPECT_EQ(QColor(locked.pixel(cell.left() + 140, cell.bottom() - 1)), NeutralCellColour());
  // Band colours of the table, by level and sibling index.
  EXPECT_EQ(LevelBandColour(1, true), QColor(183, 216, 255));
  EXPECT_EQ(LevelBandColour(2, false), QColor(230, 255, 209));
  EXPECT_EQ(LevelBandColour(3, true), QColor(251, 255, 174));
  // Text was drawn: the picture has more than the fill colours.
  std::set<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 2)
    for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
  EXPECT_GT(colours.size(), 6u);
}

TEST_F(MaterialTreeTest, TheKeysWalkTheEditableCellsAndLeaveByTab) {
  mat::TMatPlate2D& a = AddPlate("A");
  TMaterialTree& tree = PlateTree({&a}, true);
  tree.setFocus();
  // The editable value cells in display order.
  std::vector<TVrkTreeNode*> editable;
  for (TVrkTreeNode* node : tree.VisibleNodes())
    if (tree.CanEditCell(*node, 2)) editable.push_back(node);
  ASSERT_GE(editable.size(), 3u);
  tree.SetFocusedCell(editable[0], 2);
  QTest::keyClick(&tree, Qt::Key_Down);
  EXPECT_EQ(tree.FocusedNode(), editable[1]);
  QTest::keyClick(&tree, Qt::Key_Up);
  EXPECT_EQ(tree.FocusedNode(), editable[0]);
  // Up at the first editable cell of the first value column: Shift+Tab.
  auto* window = tree.window();
  auto* after = window->findChild<QLineEdit*>("after");
  QTest::keyClick(&tree, Qt::Key_Up);
  EXPECT_FALSE(tree.hasFocus());
  EXPECT_EQ(tree.FocusedNode(), nullptr) << "leaving clears the focused cell";
  // Down at the last editable cell: Tab to the next control.
  tree.setFocus();
  tree.SetFocusedCell(editable.back(), 2);
  QTest::keyClick(&tree, Qt::Key_Down);
  EXPECT_TRUE(after->hasFocus());
  // Right among siblings: from the last editable sibling back to the first
  // editable one of the same group.
  std::vector<TVrkTreeNode*> siblings;
  for (auto& child : editable[0]->Parent->Children)
    if (child->Visible && tree.CanEditCell(*child, 2)) siblings.push_back(child.get());
  ASSERT_GE(siblings.size(), 2u);
  tree.setFocus();
  tree.SetFocusedCell(siblings.back(), 2);
  QTest::keyClick(&tree, Qt::Key_Right);
  EXPECT_EQ(tree.FocusedNode(), siblings.front()) << "Right wraps among the siblings";
  QTest::keyClick(&tree, Qt::Key_Left);
  EXPECT_EQ(tree.FocusedNode(), siblings.back());
}

TEST_F(MaterialTreeTest, AClickTogglesABooleanOnlyInAnEditableTree) {
  mat::TMatPlate2D& plate = AddPlate("P");
  TMaterialTree& editable = PlateTree({&plate}, false);
  TVrkTreeNode* isotropic = Row(editable, "IsIsotropic");
  ASSERT_NE(isotropic, nullptr);
  auto* property = dynamic_cast<objectmodel::TIPBoolean*>(editable.NodeToIntrinsicProperty(*isotropic, 2));
  ASSERT_NE(property, nullptr);
  ASSERT_TRUE(isotropic->Visible);
  const bool before = property->Value();
  const QRect cell = editable.CellRect(*isotropic, 2);
  QTest::mouseClick(editable.viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(property->Value(), !before) << "one click toggles";
  EXPECT_EQ(editable.FocusedNode(), isotropic);

  TMaterialTree& readOnly = PlateTree({&plate}, true);
  TVrkTreeNode* row = Row(readOnly, "IsIsotropic");
  QTest::mouseClick(readOnly.viewport(), Qt::LeftButton, {}, readOnly.CellRect(*row, 2).center());
  EXPECT_EQ(property->Value(), !before) << "a read-only tree only focuses";
  EXPECT_EQ(readOnly.FocusedNode(), row);
  EXPECT_EQ(readOnly.FocusedColumn(), 2);
  // Text cells of the caption column never take the focus.
  QTest::mouseClick(readOnly.viewport(), Qt::LeftButton, {}, readOnly.CellRect(*row, 0).center());
  EXPECT_EQ(readOnly.FocusedColumn(), 2);
}

}  // namespace
}  // namespace vrk::views::gui::materials
