// The XY-list side panel of a spring's force-displacement curve offscreen:
// focusing the row in an editable tree opens it beside the tree; Add
// continues the last step, Insert puts the midpoint before the current
// point (nothing before a first point at x = 0), Delete keeps at least two
// points; a typed number moves the chart point (also -1), a text that is no
// number is refused; leaving the grid writes the whole list; a read-only
// panel offers no button.
#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QLineSeries>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "materials/base/material_list.h"
#include "materials/client/output_material_client.h"
#include "materials/pages/non_soil_tree_controllers.h"
#include "materials/structures/anchor_materials.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/table_property.h"
#include "views/gui/materials/material_property_controls.h"
#include "views/gui/materials/material_tree.h"

namespace vrk::views::gui::materials {
namespace {

namespace mat = vrk::materials;
namespace om = vrk::objectmodel;
using TPoints = std::vector<std::pair<double, double>>;

TPoints ListPoints(const om::TIPXYList& list) {
  TPoints points;
  for (int i = 0; i < list.RowCount(); ++i) points.emplace_back(list.GetX(i), list.GetY(i));
  return points;
}

class MaterialXYListTest : public ::testing::Test {
 protected:
  MaterialXYListTest() {
    mat::CreateOutputMaterialClient(true, false);
    FList = om::VrkNew<mat::TVrkMaterialList>(&FManager, true);
    auto spring = om::VrkNew<mat::TMatSpring>(&FManager);
    Spring = spring.get();
    FList->Add(spring.release());
    if (auto* linear = dynamic_cast<om::TIPBoolean*>(Spring->GetIntrinsicPropertyByEnum(mat::ppIsLinear)))
      linear->SetValue(false);
    List = dynamic_cast<om::TIPXYList*>(Spring->GetIntrinsicPropertyByEnum(mat::ppXYListNu));
    if (List != nullptr) List->SetValues(std::vector<double>{0, 0, 1, 2, 2, 3});
    FFilter = std::make_unique<mat::TVrkMaterialListFilter>(*FList, true, &mat::TVrkMaterial::StaticClass());
    FWindow = std::make_unique<QWidget>();
    FWindow->resize(900, 600);
    auto* layout = new QHBoxLayout(FWindow.get());
    Tree = new TMaterialTree(FWindow.get(), mat::MaterialPropertyColumns());
    layout->addWidget(Tree, 1);
    Panel = new QWidget(FWindow.get());
    layout->addWidget(Panel);
    TMaterialPropertyControls::SetParentControl(Panel);
    Tree->LoadTreeDefinition(
        *mat::TMaterialTreeControllers::GetAssociatedObjectFor(Spring, &mat::TNonSoilTreeController::StaticClass()));
    Tree->SetMaterials(FFilter.get());
    FWindow->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
  }
  ~MaterialXYListTest() override {
    TMaterialPropertyControls::ReleaseCurrentControl();
    TMaterialPropertyControls::SetParentControl(nullptr);
    FWindow.reset();
    FFilter.reset();
    FList.reset();
    mat::FreeMaterialClient();
  }
  TMaterialPropertyXYList* OpenPanel() {
    TVrkTreeNode* row = Tree->GetNode(mat::ppXYListNu, -1);
    EXPECT_NE(row, nullptr);
    if (row == nullptr) return nullptr;
    EXPECT_TRUE(row->Visible) << "a non-linear spring shows its curve";
    Tree->SetFocusedCell(row, 2);
    return dynamic_cast<TMaterialPropertyXYList*>(TMaterialPropertyControls::CurrentControl());
  }

  om::TVrkObjectManager FManager;
  om::TVrkOwned<mat::TVrkMaterialList> FList;
  std::unique_ptr<mat::TVrkMaterialListFilter> FFilter;
  std::unique_ptr<QWidget> FWindow;
  mat::TMatSpring* Spring = nullptr;
  om::TIPXYList* List = nullptr;
  TMaterialTree* Tree = nullptr;
  QWidget* Panel = nullptr;
};

TEST_F(MaterialXYListTest, AddInsertAndDeleteEditThePointsTheGridsExitWritesThem) {
  ASSERT_NE(List, nullptr);
  TMaterialPropertyXYList* panel = OpenPanel();
  ASSERT_NE(panel, nullptr) << "the side panel opens for the curve";
  EXPECT_EQ(Panel->width(), 273);
  EXPECT_EQ(panel->Points(), (TPoints{{0, 0}, {1, 2}, {2, 3}}));
  EXPECT_EQ(panel->Grid()->rowCount(), 5) << "two header rows and three points";
  EXPECT_TRUE(panel->btnDelete()->isEnabled());
  // Add continues the last step.
  panel->Add();
  QTest::qWait(50);
  const char* pictures = std::getenv("VRK_TEST_PICTURES");
  FWindow->grab().save(QString::fromStdString(
      (std::filesystem::path(pictures != nullptr ? pictures : ::testing::TempDir()) / "material_xy_list.png")
          .string()));
  EXPECT_EQ(panel->Points(), (TPoints{{0, 0}, {1, 2}, {2, 3}, {3, 4}}));
  // Insert before (1, 2): the midpoint; before the first at x = 0: nothing.
  panel->SelectPoint(1);
  panel->Insert();
  EXPECT_EQ(panel->Points(), (TPoints{{0, 0}, {0.5, 1}, {1, 2}, {2, 3}, {3, 4}}));
  panel->SelectPoint(0);
  panel->Insert();
  EXPECT_EQ(panel->Points().size(), 5u);
  EXPECT_EQ(panel->Grid()->item(3, 0)->text(), "2") << "renumbered";
  // Delete keeps two points.
  for (int i = 0; i < 5; ++i) {
    panel->SelectPoint(0);
    panel->Delete();
  }
  EXPECT_EQ(panel->Points(), (TPoints{{2, 3}, {3, 4}}));
  EXPECT_FALSE(panel->btnDelete()->isEnabled());
  EXPECT_EQ(ListPoints(*List), (TPoints{{0, 0}, {1, 2}, {2, 3}})) << "nothing written before the exit";
  // A typed -1 is a number: it moves the point. A text that is none is
  // refused and the cell shows the point again.
  panel->Grid()->item(2, 2)->setText("-1");
  EXPECT_EQ(panel->Points().front(), std::make_pair(2.0, -1.0));
  panel->Grid()->item(2, 1)->setText("two");
  EXPECT_EQ(panel->Points().front(), std::make_pair(2.0, -1.0));
  EXPECT_EQ(panel->Grid()->item(2, 1)->text().toStdString(), mat::FormatMaterialValue(2.0));
  // Leaving the grid writes the whole list.
  panel->Grid()->setFocus();
  Tree->setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(ListPoints(*List), (TPoints{{2, -1}, {3, 4}}));
}

TEST_F(MaterialXYListTest, AReadOnlyPanelOffersNoButtonAndTheTreesExitReleasesIt) {
  ASSERT_NE(List, nullptr);
  Tree->SetReadOnly(true);
  TMaterialPropertyXYList* panel = OpenPanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->btnAdd()->isEnabled());
  EXPECT_FALSE(panel->btnInsert()->isEnabled());
  EXPECT_FALSE(panel->btnDelete()->isEnabled());
  EXPECT_EQ(panel->Grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
  // Another row without a control: the panel goes and the side closes.
  Tree->SetFocusedCell(Tree->GetNode(mat::ppMaterialName, -1), 2);
  EXPECT_EQ(TMaterialPropertyControls::CurrentControl(), nullptr);
  EXPECT_EQ(Panel->width(), 0);
  // Factories: the spring's curve, and none for another property.
  EXPECT_NE(TMaterialPropertyControls::GetFactoryFor(List, &mat::TMatSpring::StaticClass()), nullptr);
  EXPECT_EQ(TMaterialPropertyControls::GetFactoryFor(List, &mat::TMatAnchor2D::StaticClass()), nullptr);
  EXPECT_EQ(TMaterialPropertyControls::GetFactoryFor(nullptr, &mat::TMatSpring::StaticClass()), nullptr);
}

}  // namespace
}  // namespace vrk::views::gui::materials
