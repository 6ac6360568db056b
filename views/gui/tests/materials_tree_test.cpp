// The list of sets of the "Material sets" window offscreen: flat and
// grouped (soil model, drainage type, first letter) with groups and sets
// sorted without regard to the case of a to z, the selection queries, the
// set types offered in their fixed order with the group order only for
// soil, the window showing the chosen set, and sets dragged onto another
// tree with its drop mark.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "materials/base/material_list.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "materials/structures/anchor_materials.h"
#include "materials/structures/plate_materials.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/table_property.h"
#include "views/gui/materials/material_property_controls.h"
#include "views/gui/materials/material_sets_forms.h"
#include "views/gui/materials/material_tree.h"
#include "views/gui/materials/material_view.h"
#include "views/gui/materials/materials_tree.h"

namespace vrk::views::gui::materials {
namespace {

namespace mat = vrk::materials;

// "caption" per node, children indented by two blanks.
std::string TreeOutline(const TMaterialsTree& tree) {
  std::string text;
  for (const TVrkTreeNode* node : tree.AllNodes())
    text += std::string(node->Parent == &tree.HiddenRoot() ? "" : "  ") + TMaterialsTree::DataOf(*node)->Caption + "\n";
  return text;
}

class MaterialsTreeTest : public ::testing::Test {
 protected:
  MaterialsTreeTest() {
    mat::RegisterSoilMaterialClass();
    mat::CreateOutputMaterialClient(true, false);
    FList = objectmodel::VrkNew<mat::TVrkMaterialList>(&FManager, true);
  }
  ~MaterialsTreeTest() override {
    FList.reset();
    mat::FreeMaterialClient();
  }
  mat::TVrkMaterial& Add(mat::TVrkMaterialClass materialClass, const std::string& name,
                         mat::TSoilModelType model = mat::smMC) {
    mat::TVrkMaterial* material = FList->CreateMaterial(materialClass, true, model);
    material->SetIdentification(name);
    return *material;
  }
  objectmodel::TVrkObjectManager FManager;
  objectmodel::TVrkOwned<mat::TVrkMaterialList> FList;
};

TEST_F(MaterialsTreeTest, SetsListFlatOrGroupedAndSorted) {
  Add(&mat::TMatSoil::StaticClass(), "sand", mat::smMC);
  Add(&mat::TMatSoil::StaticClass(), "Clay", mat::smLE);
  Add(&mat::TMatSoil::StaticClass(), "", mat::smMC);
  Add(&mat::TMatPlate2D::StaticClass(), "Wall");
  Add(&mat::TMatSoil::StaticClass(), "Silt", mat::smMC);
  Add(&mat::TMatSoil::StaticClass(), "basalt", mat::smLE);
  TMaterialsTree tree(nullptr, *FList);
  tree.resize(300, 400);
  tree.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
  // Before any criteria: nothing; a nil class changes nothing.
  EXPECT_EQ(tree.RootNodeCount(), 0);
  tree.SetViewCriteria(nullptr, mat::goNone);
  EXPECT_EQ(tree.RootNodeCount(), 0);

  tree.SetViewCriteria(&mat::TMatSoil::StaticClass(), mat::goNone);
  EXPECT_EQ(TreeOutline(tree), "\nbasalt\nClay\nsand\nSilt\n") << "exactly the class, by name";
  EXPECT_EQ(tree.indentation(), 0);
  tree.SetViewCriteria(&mat::TMatSoil::StaticClass(), mat::goModelType);
  EXPECT_EQ(TreeOutline(tree), "Linear elastic\n  basalt\n  Clay\nMohr-Coulomb\n  \n  sand\n  Silt\n");
  EXPECT_EQ(tree.indentation(), 18);
  tree.SetViewCriteria(&mat::TMatSoil::StaticClass(), mat::goMaterialType);
  EXPECT_EQ(TreeOutline(tree), "Drained\n  \n  basalt\n  Clay\n  sand\n  Silt\n");
  tree.SetViewCriteria(&mat::TMatSoil::StaticClass(), mat::goMaterialName);
  EXPECT_EQ(TreeOutline(tree), "#\n  \nB\n  basalt\nC\n  Clay\nS\n  sand\n  Silt\n");
  tree.SetViewCriteria(&mat::TMatPlate2D::StaticClass(), mat::goNone);
  EXPECT_EQ(TreeOutline(tree), "Wall\n");
  // A class without sets: an empty tree in every order.
  for (mat::TGroupingOrder order : {mat::goModelType, mat::goMaterialType, mat::goMaterialName, mat::goNone}) {
    tree.SetViewCriteria(&mat::TMatAnchor2D::StaticClass(), order);
    EXPECT_EQ(tree.RootNodeCount(), 0) << order;
  }
}

TEST_F(MaterialsTreeTest, SelectionQueries) {
  mat::TVrkMaterial& a = Add(&mat::TMatPlate2D::StaticClass(), "A");
  mat::TVrkMaterial& b = Add(&mat::TMatPlate2D::StaticClass(), "B");
  mat::TVrkMaterial& c = Add(&mat::TMatPlate2D::StaticClass(), "C");
  TMaterialsTree tree(nullptr, *FList);
  tree.SetViewCriteria(&mat::TMatPlate2D::StaticClass(), mat::goNone);
  EXPECT_TRUE(tree.SelectMaterial(b.UniqueID()));
  EXPECT_EQ(tree.SelectedMaterial(), &b);
  EXPECT_EQ(tree.SelectedMaterials(), (std::vector<mat::TVrkMaterial*>{&b}));
  // The unselected neighbour: the last one before the focused node.
  EXPECT_EQ(tree.GetUnselectedMaterialNearFocusedNode(), &a);
  // With the focused node first, the next unselected one.
  EXPECT_TRUE(tree.SelectMaterial(a.UniqueID()));
  EXPECT_EQ(tree.GetUnselectedMaterialNearFocusedNode(), &b);
  tree.selectAll();
  EXPECT_EQ(tree.SelectedMaterials(), (std::vector<mat::TVrkMaterial*>{&a, &b, &c}));
  EXPECT_EQ(tree.GetUnselectedMaterialNearFocusedNode(), nullptr) << "everything selected";
  // An identifier that no set has clears the selection.
  EXPECT_FALSE(tree.SelectMaterial(objectmodel::TUniqueID::FromText("{0F0E0D0C-0B0A-0908-0706-050403020999}")));
  EXPECT_TRUE(tree.SelectedMaterials().empty());
}

TEST_F(MaterialsTreeTest, TheWindowOffersTheSetTypesInOrderAndShowsTheChosenSet) {
  Add(&mat::TMatAnchor2D::StaticClass(), "Rod");
  mat::TVrkMaterial& wall = Add(&mat::TMatPlate2D::StaticClass(), "Wall");
  Add(&mat::TMatSoil::StaticClass(), "Sand", mat::smMC);
  Add(&mat::TMatSoil::StaticClass(), "Clay", mat::smLE);
  QPointer<TfrmOutputMaterials> form = ShowMaterialsForm(nullptr, *FList);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
  EXPECT_EQ(form->windowTitle(), "Material sets");
  TfrmMaterialSelection& selection = *form->MaterialSelectionFrame();
  std::vector<std::string> types;
  for (int i = 0; i < selection.cbSetType()->count(); ++i)
    types.push_back(selection.cbSetType()->itemText(i).toStdString());
  EXPECT_EQ(types, (std::vector<std::string>{"Soil and interfaces", "Plates", "Anchors"}));
  // The first type ungrouped, its first set shown.
  EXPECT_EQ(selection.SelectedMaterialClass(), &mat::TMatSoil::StaticClass());
  EXPECT_EQ(selection.cbGroupOrder()->currentIndex(), mat::goNone);
  EXPECT_TRUE(selection.cbGroupOrder()->isEnabled());
  ASSERT_NE(form->MaterialView(), nullptr);
  EXPECT_EQ(form->MaterialView()->Material()->Identification(), "Clay");
  // Grouped by model type: the first group selected, no view.
  selection.cbGroupOrder()->setCurrentIndex(mat::goModelType);
  TMaterialsTree& tree = *selection.MaterialsTree();
  EXPECT_EQ(TreeOutline(tree), "Linear elastic\n  Clay\nMohr-Coulomb\n  Sand\n");
  tree.FocusAndSelect(*tree.HiddenRoot().Children.front());
  EXPECT_EQ(form->MaterialView(), nullptr) << "a group node shows no set";
  // A structure type: no grouping; soil again restores it.
  selection.SetSelectedMaterialClass(&mat::TMatPlate2D::StaticClass());
  EXPECT_FALSE(selection.cbGroupOrder()->isEnabled());
  EXPECT_EQ(selection.cbGroupOrder()->currentIndex(), mat::goNone);
  ASSERT_NE(form->MaterialView(), nullptr);
  EXPECT_EQ(form->MaterialView()->Material(), &wall);
  TMaterialView* shown = form->MaterialView();
  form->ShowSelectedMaterial(&wall);
  EXPECT_EQ(form->MaterialView(), shown) << "the set shown is not rebuilt";
  selection.SetSelectedMaterialClass(&mat::TMatSoil::StaticClass());
  EXPECT_EQ(selection.cbGroupOrder()->currentIndex(), mat::goModelType);
  tree.FocusAndSelect(*tree.HiddenRoot().Children.back()->Children.front());
  ASSERT_NE(form->MaterialView(), nullptr);
  EXPECT_EQ(form->MaterialView()->Material()->Identification(), "Sand");
  QTest::qWait(50);
  const char* pictures = std::getenv("VRK_TEST_PICTURES");
  form->grab().save(QString::fromStdString(
      (std::filesystem::path(pictures != nullptr ? pictures : ::testing::TempDir()) / "material_sets_by_model.png")
          .string()));
  // A renamed set: the tree follows the list.
  FList->GetMaterial(2)->SetIdentification("Gravel");
  FList->NotifyChange();
  EXPECT_EQ(TreeOutline(tree), "Linear elastic\n  Clay\nMohr-Coulomb\n  Gravel\n");
  QTest::mouseClick(form->btnOk(), Qt::LeftButton);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
}

// A phase's materials read again: the list is emptied and filled with new
// sets while both windows show the old ones.
TEST_F(MaterialsTreeTest, BothWindowsFollowTheListWhenItsSetsAreReadAgain) {
  Add(&mat::TMatSoil::StaticClass(), "Sand", mat::smMC);
  Add(&mat::TMatPlate2D::StaticClass(), "Wall");
  QPointer<TfrmOutputMaterials> sets = ShowMaterialsForm(nullptr, *FList);
  QPointer<TfrmOutputMultiMaterials> groups = ShowMultiMaterialsForm(nullptr, *FList);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(sets.data()));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(groups.data()));
  ASSERT_NE(sets->MaterialView(), nullptr);
  groups->lbxMaterialTypes()->setCurrentRow(1);
  ASSERT_NE(groups->MaterialView(), nullptr);
  const std::string shownGroup = groups->lbxMaterialTypes()->currentItem()->text().toStdString();

  FList->Clear();
  // Nothing shows the freed sets any more, and painting now is safe.
  EXPECT_EQ(sets->MaterialView(), nullptr);
  EXPECT_EQ(groups->MaterialView(), nullptr);
  sets->repaint();
  groups->repaint();
  Add(&mat::TMatSoil::StaticClass(), "Clay", mat::smMC);
  Add(&mat::TMatPlate2D::StaticClass(), "Sheet");
  QCoreApplication::processEvents();
  ASSERT_NE(sets->MaterialView(), nullptr) << "rebuilt with its first set";
  EXPECT_EQ(sets->MaterialView()->Material()->Identification(), "Clay");
  ASSERT_NE(groups->MaterialView(), nullptr);
  EXPECT_EQ(groups->lbxMaterialTypes()->currentItem()->text().toStdString(), shownGroup) << "the same group again";
  EXPECT_EQ(groups->lbxMaterialTypes()->count(), 2);
  QTest::qWait(20);
  // A change of a set's value alone rebuilds no view.
  TMaterialView* view = groups->MaterialView();
  FList->NotifyChange();
  QCoreApplication::processEvents();
  EXPECT_EQ(groups->MaterialView(), view);
  sets->close();
  groups->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MaterialsTreeTest, TheWindowsRightPanelShowsACurveReadOnly) {
  mat::TVrkMaterial& spring = Add(&mat::TMatSpring::StaticClass(), "Spring");
  if (auto* linear = dynamic_cast<objectmodel::TIPBoolean*>(spring.GetIntrinsicPropertyByEnum(mat::ppIsLinear)))
    linear->SetValue(false);
  auto* list = dynamic_cast<objectmodel::TIPXYList*>(spring.GetIntrinsicPropertyByEnum(mat::ppXYListNu));
  ASSERT_NE(list, nullptr);
  list->SetValues(std::vector<double>{0, 0, 1, 5});
  QPointer<TfrmOutputMaterials> form = ShowMaterialsForm(nullptr, *FList);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
  ASSERT_NE(form->MaterialView(), nullptr);
  auto* panel = form->findChild<QWidget*>("pnlRight");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->width(), 0) << "closed at first";
  TMaterialTree& tree = form->MaterialView()->TreeView(0).Tree();
  TVrkTreeNode* curve = tree.GetNode(mat::ppXYListNu, -1);
  ASSERT_NE(curve, nullptr);
  tree.SetFocusedCell(curve, 2);
  auto* control = dynamic_cast<TMaterialPropertyXYList*>(TMaterialPropertyControls::CurrentControl());
  ASSERT_NE(control, nullptr) << "the curve's points beside the tree";
  EXPECT_EQ(panel->width(), 273);
  EXPECT_FALSE(control->btnAdd()->isEnabled()) << "the window only reads the sets";
  EXPECT_EQ(control->Points().size(), 2u);
  EXPECT_EQ(tree.ActiveEditLink(), nullptr) << "no editor in a read-only view";
  form->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(TMaterialPropertyControls::CurrentControl(), nullptr) << "released with the view";
}

// Records what a drag tells it; refuses the sets named "Fixed".
class TRecordingDragStrategy : public TMaterialsTreeDragStrategy {
 public:
  bool IsDragAllowed(const mat::TVrkMaterial& material) const override { return material.Identification() != "Fixed"; }
  void StartDrag() override { Events.push_back("start"); }
  void EndDrag() override { Events.push_back("end"); }
  std::vector<std::string> Events;
};

TEST_F(MaterialsTreeTest, SetsAreDraggedOntoAnotherMaterialsTreeOnly) {
  mat::TVrkMaterial& wall = Add(&mat::TMatPlate2D::StaticClass(), "Wall");
  Add(&mat::TMatPlate2D::StaticClass(), "Fixed");
  Add(&mat::TMatPlate2D::StaticClass(), "Sheet");
  struct TDrop {
    TMaterialsTree* Target;
    TMaterialsTree* Source;
    std::string Row;
    TVrkVirtualTree::TDropMode Mode;
  };
  std::vector<TDrop> drops;
  int doubleClicks = 0;
  QWidget window;
  window.resize(500, 300);
  auto* layout = new QHBoxLayout(&window);
  // The source as the "Material sets" window makes it: no handlers. While
  // no other tree takes drops, nothing is dragged out of it.
  auto* source = new TMaterialsTree(&window, *FList);
  source->SetViewCriteria(&mat::TMatPlate2D::StaticClass(), mat::goNone);
  EXPECT_FALSE(source->model()->flags(source->IndexOf(*source->HiddenRoot().Children.front(), 0)) &
               Qt::ItemIsDragEnabled);
  auto* target = new TMaterialsTree(
      &window, *FList,
      [&](TMaterialsTree& to, TMaterialsTree& from, TVrkTreeNode* node, TVrkVirtualTree::TDropMode mode) {
        drops.push_back({&to, &from, node != nullptr ? TMaterialsTree::DataOf(*node)->Caption : "", mode});
      },
      [&](TMaterialsTree&) { ++doubleClicks; });
  layout->addWidget(source);
  layout->addWidget(target);
  for (TMaterialsTree* tree : {source, target}) tree->SetViewCriteria(&mat::TMatPlate2D::StaticClass(), mat::goNone);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const auto nodeOf = [](const TMaterialsTree& tree, const std::string& caption) -> TVrkTreeNode* {
    for (TVrkTreeNode* node : tree.AllNodes())
      if (TMaterialsTree::DataOf(*node)->Caption == caption) return node;
    return nullptr;
  };
  const auto draggable = [](const TMaterialsTree& tree, const TVrkTreeNode& node) {
    return (tree.model()->flags(tree.IndexOf(node, 0)) & Qt::ItemIsDragEnabled) != 0;
  };

  // Every set node may be dragged until a strategy refuses some.
  EXPECT_TRUE(draggable(*source, *nodeOf(*source, "Fixed")));
  TRecordingDragStrategy strategy;
  source->SetDragStrategy(&strategy);
  EXPECT_FALSE(draggable(*source, *nodeOf(*source, "Fixed")));
  EXPECT_TRUE(draggable(*source, *nodeOf(*source, "Sheet")));
  // A drag with the mouse: the strategy hears of its start and end; a
  // refused set starts none.
  const auto dragWithMouse = [&](const std::string& caption) {
    const QPoint from = source->CellRect(*nodeOf(*source, caption), 0).center();
    const int step = QApplication::startDragDistance() + 4;
    QTest::mousePress(source->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(source->viewport(), from + QPoint(step, 0));
    QTest::mouseMove(source->viewport(), from + QPoint(2 * step, 0));
    QTest::mouseRelease(source->viewport(), Qt::LeftButton, {}, from + QPoint(2 * step, 0));
  };
  dragWithMouse("Fixed");
  EXPECT_TRUE(strategy.Events.empty());
  dragWithMouse("Sheet");
  EXPECT_EQ(strategy.Events, (std::vector<std::string>{"start", "end"}));

  // Over the other tree the drag is taken, the row under the cursor marked.
  TMaterialsTreeMimeData fromSource(source, {&wall});
  const QRect row = target->CellRect(*nodeOf(*target, "Wall"), 0);
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(row.center(), actions, &fromSource, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target->viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDragMoveEvent over(QPoint(row.center().x(), row.top() + 1), actions, &fromSource, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target->viewport(), &over);
  EXPECT_TRUE(over.isAccepted());
  EXPECT_EQ(target->DropTargetNode(), nodeOf(*target, "Wall"));
  EXPECT_EQ(target->DropMode(), TVrkVirtualTree::TDropMode::dmAbove);
  // The tree's own mark: a line in the highlight colour along the row's top.
  const QImage marked = target->viewport()->grab().toImage();
  const char* pictures = std::getenv("VRK_TEST_PICTURES");
  marked.save(QString::fromStdString(
      (std::filesystem::path(pictures != nullptr ? pictures : ::testing::TempDir()) / "materials_tree_drop_mark.png")
          .string()));
  EXPECT_EQ(marked.pixelColor(row.center().x(), row.top()),
            target->palette().color(QPalette::Active, QPalette::Highlight));
  // A handler of its own paints instead.
  std::vector<TVrkVirtualTree::TDropMode> painted;
  target->OnPaintDropMark = [&](QPainter&, const TVrkTreeNode&, const QRect&, TVrkVirtualTree::TDropMode mode) {
    painted.push_back(mode);
  };
  QDragMoveEvent onNode(row.center(), actions, &fromSource, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target->viewport(), &onNode);
  target->viewport()->grab();
  EXPECT_EQ(painted, (std::vector<TVrkVirtualTree::TDropMode>{TVrkVirtualTree::TDropMode::dmOnNode}));
  // The drop goes to the handler, with both trees, the row and the place.
  QDropEvent drop(QPointF(row.center()), actions, &fromSource, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target->viewport(), &drop);
  EXPECT_TRUE(drop.isAccepted());
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].Target, target);
  EXPECT_EQ(drops[0].Source, source);
  EXPECT_EQ(drops[0].Row, "Wall");
  EXPECT_EQ(drops[0].Mode, TVrkVirtualTree::TDropMode::dmOnNode);
  EXPECT_EQ(target->DropTargetNode(), nullptr) << "the mark goes with the drop";

  // Refused: a drag from the tree itself, anything that is not a drag of
  // sets, and any drag over a tree without a drop handler.
  TMaterialsTreeMimeData fromTarget(target, {&wall});
  QMimeData text;
  text.setText("Wall");
  const std::vector<std::pair<TMaterialsTree*, const QMimeData*>> refused = {
      {target, &fromTarget}, {target, &text}, {source, &fromTarget}};
  for (const auto& [tree, data] : refused) {
    QDragEnterEvent refusedEnter(row.center(), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &refusedEnter);
    EXPECT_FALSE(refusedEnter.isAccepted());
    QDropEvent refusedDrop(QPointF(row.center()), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &refusedDrop);
    EXPECT_FALSE(refusedDrop.isAccepted());
  }
  EXPECT_EQ(drops.size(), 1u);

  // The double-click handler.
  QTest::mouseDClick(target->viewport(), Qt::LeftButton, {}, row.center());
  EXPECT_EQ(doubleClicks, 1);
}

}  // namespace
}  // namespace vrk::views::gui::materials
