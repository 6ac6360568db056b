// The material views and the "Material sets" window offscreen: the page
// families per kind of set and thermal switch, the tab marks of pages that
// changed while hidden, Next and Previous, a changed soil model switching
// every page's controller, and the window listing a project's groups
// sorted, showing the sets of the chosen group side by side.
#include <gtest/gtest.h>

#include <QImage>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "materials/base/material_list.h"
#include "materials/client/material_client.h"
#include "materials/client/output_material_client.h"
#include "materials/pages/non_soil_tree_controllers.h"
#include "materials/soil/soil_material.h"
#include "materials/soil/strategies/elastic_strategies.h"
#include "materials/soil/strategies/soft_soil_strategies.h"
#include "materials/structures/anchor_materials.h"
#include "materials/structures/embedded_beam_materials.h"
#include "materials/structures/geogrid_material.h"
#include "materials/structures/plate_materials.h"
#include "objectmodel/object_manager.h"
#include "views/gui/materials/material_sets_forms.h"
#include "views/gui/materials/material_tree.h"
#include "views/gui/materials/material_view.h"

namespace vrk::views::gui::materials {
namespace {

namespace mat = vrk::materials;
namespace fs = std::filesystem;

// Reads the captions as they stand at the moment of the call, in page order. Pages that are not
// offered are included and a mark such as "Initial *" is part of the text.
std::vector<std::string> Captions(const TMaterialView& view) {
  std::vector<std::string> captions;
  for (int i = 0; i < view.TreeViewCount(); ++i) captions.push_back(view.PageCaption(i));
  return captions;
}

// Each test gets its own material client and an empty list. The client is reached through free
// functions such as MaterialClient(), so it is freed after each test and a SetThermal made in one
// does not reach the next.
class MaterialViewTest : public ::testing::Test {
 protected:
  MaterialViewTest() {
    mat::RegisterSoilMaterialClass();
    mat::CreateOutputMaterialClient(true, false);
    FList = objectmodel::VrkNew<mat::TVrkMaterialList>(&FManager, true);
  }
  ~MaterialViewTest() override {
    // The list has to go before the client. Left to the member destructors it would be destroyed
    // after this body, when the client is already freed.
    FList.reset();
    mat::FreeMaterialClient();
  }
  // The list holds the new set, so the reference is good only as long as FList keeps it. Callers
  // that add plates, piles, grids or anchors leave "model" at its default.
  mat::TVrkMaterial& Add(mat::TVrkMaterialClass materialClass, const std::string& name,
                         mat::TSoilModelType model = mat::smMC) {
    mat::TVrkMaterial* material = FList->CreateMaterial(materialClass, true, model);
    material->SetIdentification(name);
    return *material;
  }
  // Declared before FList, so it is destroyed after it: the list is created with a pointer to this
  // manager.
  objectmodel::TVrkObjectManager FManager;
  objectmodel::TVrkOwned<mat::TVrkMaterialList> FList;
};

TEST_F(MaterialViewTest, TheFamiliesFollowTheSetAndTheSwitches) {
  mat::TVrkMaterial& soil = Add(&mat::TMatSoil::StaticClass(), "Sand");
  mat::TVrkMaterial& plate = Add(&mat::TMatPlate2D::StaticClass(), "Wall");
  mat::TVrkMaterial& pile = Add(&mat::TMatEmbeddedPile2D::StaticClass(), "Pile");
  mat::TVrkMaterial& grid = Add(&mat::TMatGeoGrid::StaticClass(), "Grid");
  mat::TVrkMaterial& anchor = Add(&mat::TMatAnchor2D::StaticClass(), "Rod");
  // Compares the families by class name, so that a failed expectation prints readable names
  // instead of descriptor addresses.
  const auto names = [](const std::vector<const objectmodel::TClassDescriptor*>& families) {
    std::vector<std::string> text;
    for (const auto* family : families) text.push_back(family->ClassName());
    return text;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(names(MaterialViewFamilies(soil, false, false)),
            (V{"TSoilGeneralTreeController", "TSoilParametersTreeController", "TSoilFlowParametersTreeController",
               "TSoilInterfacesTreeController", "TSoilInitialTreeController"}));
  // The first switch is the thermal one: it adds a single page, between the flow parameters and
  // the interfaces, and leaves the order of the others alone.
  EXPECT_EQ(names(MaterialViewFamilies(soil, true, false)),
            (V{"TSoilGeneralTreeController", "TSoilParametersTreeController", "TSoilFlowParametersTreeController",
               "TSoilThermalParametersTreeController", "TSoilInterfacesTreeController", "TSoilInitialTreeController"}));
  // With the second switch the flow and interface pages give way to a contact page at the end. The
  // same list is expected with the thermal switch on, so that switch has no effect here.
  const V materialPoint{"TSoilGeneralTreeController", "TSoilParametersTreeController", "TSoilInitialTreeController",
                        "TSoilContactTreeController"};
  EXPECT_EQ(names(MaterialViewFamilies(soil, false, true)), materialPoint);
  EXPECT_EQ(names(MaterialViewFamilies(soil, true, true)), materialPoint);
  EXPECT_EQ(names(MaterialViewFamilies(plate, false, false)), (V{"TNonSoilTreeController"}));
  EXPECT_EQ(names(MaterialViewFamilies(plate, true, false)),
            (V{"TNonSoilTreeController", "TNonSoilThermalParametersTreeController"}));
  EXPECT_EQ(names(MaterialViewFamilies(pile, true, false)), (V{"TNonSoilTreeController"}))
      << "embedded piles never get a thermal page";
  // Geogrids and anchors have thermal pages of their own instead of the plate's general one. Index
  // 1 is the page after the mechanical one.
  EXPECT_EQ(names(MaterialViewFamilies(grid, true, false))[1], mat::GeoGridThermalWithAreaPage().ClassName());
  EXPECT_EQ(names(MaterialViewFamilies(anchor, true, false))[1], mat::Anchor2DThermalWithAreaPage().ClassName());

  // A plate with the thermal switch off: one tree, no tabs.
  std::unique_ptr<TMaterialView> single =
      std::make_unique<TMaterialView>(nullptr, MaterialViewFamilies(plate, false, false), true);
  single->SetMaterial(&plate);
  EXPECT_FALSE(single->IsPageControlView());
  EXPECT_FALSE(single->NextVisible());
  EXPECT_FALSE(single->PreviousVisible());
  ASSERT_NE(single->ActiveTreeView(), nullptr);
  EXPECT_EQ(single->ActiveTreeView()->TreeController()->RootCaption(), "Mechanical");
  // Without a set there are no families to choose, so the result is nil and not an empty view.
  EXPECT_EQ(CreateMaterialView(nullptr, true), nullptr);
}

TEST_F(MaterialViewTest, SoilPagesCarryTheirCaptionsMarksAndFollowTheSoilModel) {
  // The cast holds because Add created the set from this very class. The soil type is needed for
  // SetStrategyClass further down.
  auto& soil = static_cast<mat::TMatSoil&>(Add(&mat::TMatSoil::StaticClass(), "Clay", mat::smMC));
  TMaterialView view(nullptr, MaterialViewFamilies(soil, true, false), true);
  view.resize(600, 500);
  view.SetMaterial(&soil);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_EQ(Captions(view),
            (std::vector<std::string>{"General", "Parameters", "Groundwater", "Thermal", "Interfaces", "Initial"}));
  EXPECT_TRUE(view.NextEnabled());
  EXPECT_FALSE(view.PreviousEnabled());
  int notified = 0;
  objectmodel::TObserver counter([&](objectmodel::TRootObject*) { ++notified; });
  view.NextObservable().AttachObserver(&counter);
  view.Next();
  EXPECT_EQ(view.PageControl()->currentIndex(), 1);
  EXPECT_GE(notified, 1);
  // One call more than needed: the thermal page is not offered, so the steps from page 1 are 2, 4,
  // 5, and the fourth call has to stay on 5.
  for (int i = 0; i < 4; ++i) view.Next();
  EXPECT_EQ(view.PageControl()->currentIndex(), 5);
  EXPECT_FALSE(view.NextEnabled()) << "on the last page";
  EXPECT_TRUE(view.NextVisible());
  view.Previous();
  // The view holds a plain pointer to the counter, which is declared later and so destroyed first.
  // Detaching it keeps the view from notifying a dead observer.
  view.NextObservable().DetachObserver(&counter);

  // A change reported by a hidden page's tree marks it once; the active
  // page is never marked; opening a page removes its mark.
  const int initial = 5;
  ASSERT_EQ(view.PageControl()->currentIndex(), 4);
  // The tree's change report is called directly, without editing a value. The second call checks
  // that a marked caption does not get another star.
  view.TreeView(initial).Tree().OnPropertyInTreeChanged();
  view.TreeView(initial).Tree().OnPropertyInTreeChanged();
  EXPECT_EQ(view.PageCaption(initial), "Initial *");
  view.TreeView(4).Tree().OnPropertyInTreeChanged();
  EXPECT_EQ(view.PageCaption(4), "Interfaces");
  view.PageControl()->setCurrentIndex(initial);
  EXPECT_EQ(view.PageCaption(initial), "Initial");

  // A page whose rows are all unpublished is not offered and Next passes
  // it by: these sets publish no thermal parameter.
  const int thermal = 3;
  // Guards the index used below. The caption exists although the page is not offered, so page
  // numbers do not shift when a page comes or goes.
  ASSERT_EQ(view.PageCaption(thermal), "Thermal");
  EXPECT_FALSE(view.PageShown(thermal));
  view.PageControl()->setCurrentIndex(2);
  view.Next();
  EXPECT_EQ(view.PageControl()->currentIndex(), 4) << "past the thermal page";
  view.Previous();
  EXPECT_EQ(view.PageControl()->currentIndex(), 2);
  // Publishing one of its rows (and the end of the set's update) offers it.
  objectmodel::TVrkIntrinsicProperty* conductivity = soil.GetIntrinsicPropertyByEnum(mat::ppThermalConductivity);
  ASSERT_NE(conductivity, nullptr);
  conductivity->SetNotPublished(false);
  // The flag is changed outside an update of the set, so the test sends the end-of-update notice
  // itself; the view is expected to look at its pages again on that notice.
  soil.EndUpdateObservable().NotifyObservers();
  EXPECT_TRUE(view.PageShown(thermal));
  view.Next();
  EXPECT_EQ(view.PageControl()->currentIndex(), thermal);
  // This time the page is hidden while it is the current one. The check below asks that it is
  // left, not which page follows.
  conductivity->SetNotPublished(true);
  soil.EndUpdateObservable().NotifyObservers();
  EXPECT_FALSE(view.PageShown(thermal));
  EXPECT_NE(view.PageControl()->currentIndex(), thermal) << "a page that goes is left";

  // The parameters page shows the Mohr-Coulomb tree; another soil model
  // switches every page to that model's controllers.
  EXPECT_EQ(view.TreeView(1).TreeController()->ClassType().ClassName(), "TMohrCoulombParametersTreeController");
  EXPECT_EQ(view.TreeView(4).TreeController()->ClassType().ClassName(), "TCommonSoilInterfacesTreeController");
  const mat::TSoilStrategyClass* camClay = nullptr;
  // Looks for the strategy by its class, so the test does not depend on the model's number.
  // Numbers without a strategy give nil and are passed over.
  for (int value = 1; value <= 100 && camClay == nullptr; ++value)
    if (const mat::TSoilStrategyClass* found = mat::StrategyClassForSoilModel(value);
        found != nullptr && found->Class == &mat::TMatSoilModifiedCamClayStrategy::StaticClass())
      camClay = found;
  ASSERT_NE(camClay, nullptr);
  // No notice is sent by hand here: the view has to react to the change of strategy itself.
  soil.SetStrategyClass(camClay);
  EXPECT_EQ(view.TreeView(1).TreeController()->ClassType().ClassName(), "TModifiedCamClayParametersTreeController");
  EXPECT_EQ(view.TreeView(4).TreeController()->ClassType().ClassName(), "TModifiedCamClayInterfacesTreeController");

  // SetActiveParameter: the first page with the row, its value focused.
  view.SetActiveParameter(mat::ppOCR, -1);
  EXPECT_EQ(view.PageControl()->currentIndex(), initial);
  const TMaterialTree& tree = view.TreeView(initial).Tree();
  ASSERT_NE(tree.FocusedNode(), nullptr);
  EXPECT_EQ(tree.FocusedNode(), tree.GetNode(mat::ppOCR, -1));
  // Columns 0 and 1 are the property and its unit, so 2 is the first value column.
  EXPECT_EQ(tree.FocusedColumn(), 2);
}

// Pictures go to the folder named by the environment variable, or to the temporary folder of the
// test framework without one. The folder is not created here.
fs::path MaterialPictureFile(const std::string& name) {
  const char* folder = std::getenv("VRK_TEST_PICTURES");
  return fs::path(folder != nullptr ? folder : ::testing::TempDir()) / name;
}

TEST_F(MaterialViewTest, TheMaterialSetsWindowShowsAGroupSideBySide) {
  // The names are added out of order on purpose for the column checks below: the Mohr-Coulomb sets
  // come as B, A, C.
  Add(&mat::TMatSoil::StaticClass(), "Sand B", mat::smMC);
  Add(&mat::TMatPlate2D::StaticClass(), "Footing");
  Add(&mat::TMatSoil::StaticClass(), "Fill", mat::smLE);
  Add(&mat::TMatSoil::StaticClass(), "Sand A", mat::smMC);
  Add(&mat::TMatSoil::StaticClass(), "Sand C", mat::smMC);
  // The window deletes itself when closed. QPointer turns nil at that moment, which the last check
  // relies on.
  QPointer<TfrmOutputMultiMaterials> form = ShowMultiMaterialsForm(nullptr, *FList);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.data()));
  EXPECT_EQ(form->windowTitle(), "Material sets");
  // The groups sorted by name, the first one shown at once.
  std::vector<std::string> groups;
  for (int i = 0; i < form->lbxMaterialTypes()->count(); ++i)
    groups.push_back(form->lbxMaterialTypes()->item(i)->text().toStdString());
  // Five sets give three groups: soils are split by their model, so "Fill" stands apart from the
  // three sands.
  EXPECT_EQ(groups, (std::vector<std::string>{"Plate", "Soil - Linear elastic", "Soil - Mohr-Coulomb"}));
  ASSERT_NE(form->MaterialView(), nullptr);
  // A plate's pages: "Mechanical", and "Thermal" with the thermal switch.
  EXPECT_EQ(form->btnNext()->isVisible(), mat::MaterialClientThermal());
  mat::MaterialClient()->SetThermal(false);
  // Changing the client's switch does not touch the view already shown, so the group is shown
  // again to pick its pages anew.
  form->ShowSelectedGroup();
  EXPECT_FALSE(form->btnNext()->isVisible()) << "one page: no Next";
  mat::MaterialClient()->SetThermal(true);
  // The Mohr-Coulomb group: three value columns, five pages.
  form->lbxMaterialTypes()->setCurrentRow(2);
  // Fetched after the change of row, because the view of the plate group is replaced by one with
  // the soil pages.
  TMaterialView* view = form->MaterialView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->TreeViewCount(), mat::MaterialClientThermal() ? 6 : 5);
  TMaterialTree& parameters = view->TreeView(1).Tree();
  const std::string text = parameters.ToString();
  EXPECT_NE(text.find("ColumnCount=6"), std::string::npos) << "Property, Unit, three Value, filler";
  TVrkTreeNode* name = parameters.GetNode(mat::ppMaterialName, -1);
  ASSERT_NE(name, nullptr);
  // The value columns follow the order of the list, not the names: column 2 is "Sand B", 3 is
  // "Sand A" and 4 is "Sand C". Sorted by name, column 2 would show "Sand A".
  EXPECT_EQ(parameters.Renderer()->GetText(*name, 2), "Sand B");
  EXPECT_EQ(parameters.Renderer()->GetText(*name, 4), "Sand C");
  EXPECT_TRUE(form->btnNext()->isVisible());
  EXPECT_TRUE(form->btnNext()->isEnabled());
  QTest::mouseClick(form->btnNext(), Qt::LeftButton);
  EXPECT_EQ(view->PageControl()->currentIndex(), 1);
  QTest::qWait(50);
  const QImage shot = form->grab().toImage();
  shot.save(QString::fromStdString(MaterialPictureFile("material_sets_window.png").string()));
  // Samples every third pixel in both directions. A window left blank would yield a single colour,
  // while text, grid lines and buttons bring in many more.
  std::set<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 3)
    for (int x = 0; x < shot.width(); x += 3) colours.insert(shot.pixel(x, y));
  EXPECT_GT(colours.size(), 8u) << "a drawn window";
  // Closing frees the window.
  QTest::mouseClick(form->btnOk(), Qt::LeftButton);
  QTest::qWait(20);
  // An object given to deleteLater() is destroyed when its DeferredDelete event is delivered.
  // Sending these events here makes that happen before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form.isNull());
}

}  // namespace
}  // namespace vrk::views::gui::materials
