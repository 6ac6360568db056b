// The inline editors of an editable property tree offscreen, through their
// real controls: a password is edited masked; an object reference chooses
// among the objects the host offers (Space opens the list), keeps a
// reference that is not offered, runs an offered action once the list is
// done and forgets an offered object that is freed; an integer is a
// numeric field without spin button that keeps its limits; several objects
// with different values show a grey check box and "<Various>", and a
// property that cannot be read an empty field, none of which is written
// until the user enters a value; an XY list's field only carries the keys.
// Outside the tree: the number editor's spin button, limits and unit
// tolerance, the check box's placement and caption, and the table field.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "materials/base/material_list.h"
#include "materials/client/output_material_client.h"
#include "materials/pages/material_tree_controller.h"
#include "materials/structures/plate_materials.h"
#include "objectmodel/access_strategy.h"
#include "objectmodel/derived_property.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/object_property.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/table_property.h"
#include "runtime/gui/value_edit.h"
#include "runtime/units.h"
#include "views/gui/materials/material_tree.h"
#include "views/gui/materials/property_editors.h"
#include "views/gui/materials/tree_edit_link.h"
#include "views/gui/tests/material_tree_test_support.h"

namespace vrk::views::gui::materials {
namespace {

namespace mat = vrk::materials;
namespace om = vrk::objectmodel;
using runtime::gui::TVrkValueEdit;

// A plate set with one property of each kind the new editors serve.
class TEditorsTestSet : public mat::TMatPlate2D {
  VRK_CLASS(TEditorsTestSet)
 public:
  using TMatPlate2D::TMatPlate2D;
  // The kind in each declaration decides which editor a property gets. Tests count on the names
  // and limits here: Layers runs from 1 to 9, Offset from 0.5 to 100 and Depth from 0 to 100.
  static void DeclareOwnProperties(om::TVrkIntrinsicPropertyDeclarationList& list) {
    list.Add(std::make_unique<om::TVrkIntrinsicPropertyDeclaration>("Secret", om::TIPPassword::StaticClass(),
                                                                    om::TVrkIntrinsicPropertyConfig{}, "Secret"));
    auto link = std::make_unique<om::TVrkIntrinsicPropertyDeclaration>("LinkedSet", om::TIPVrkObject::StaticClass(),
                                                                       &mat::TVrkMaterial::StaticClass(),
                                                                       om::TVrkIntrinsicPropertyConfig{}, "Linked set");
    // The declared class is the material base, while the tests assign plate sets, which are
    // derived from it.
    link->SetAllowSubclass(true);
    list.Add(std::move(link));
    list.Add(std::make_unique<om::TIPIntegerDeclaration>("Layers", om::TVrkIntrinsicPropertyConfig{}, 1, 9, "Layers"));
    list.Add(std::make_unique<om::TVrkIntrinsicPropertyDeclaration>("Hinged", om::TIPBoolean::StaticClass(),
                                                                    om::TVrkIntrinsicPropertyConfig{}, "Hinged"));
    list.Add(std::make_unique<om::TVrkIntrinsicPropertyDeclaration>("Curve", om::TIPXYList::StaticClass(),
                                                                    om::TVrkIntrinsicPropertyConfig{}, "Curve"));
    list.Add(std::make_unique<om::TVrkIntrinsicPropertyDeclaration>("Table", om::TIPTable::StaticClass(),
                                                                    om::TVrkIntrinsicPropertyConfig{}, "Table"));
    list.Add(std::make_unique<om::TIPDoubleWithUnitDeclaration>("Offset", om::TVrkIntrinsicPropertyConfig{}, 0.5, 100.0,
                                                                runtime::units::unLength, "Offset"));
    list.Add(std::make_unique<om::TIPDoubleWithUnitDeclaration>("Depth", om::TVrkIntrinsicPropertyConfig{}, 0.0, 100.0,
                                                                runtime::units::unLength, "Depth"));
  }
};

class TEditorsTestController : public mat::TMaterialTreeController {
  VRK_CLASS(TEditorsTestController)
 public:
  // The rows are matched to properties by name. Colour comes from the plate set and stands right
  // after Curve, where the XY list test expects Down to land. Table, Offset and Depth have no row,
  // because they are edited outside the tree.
  TEditorsTestController() : TMaterialTreeController("Editors") {
    mat::TTreeDefinitionGroup& group = *TreeDefinition().AddGroup("Editors");
    for (const char* row : {"Secret", "LinkedSet", "Layers", "Hinged", "Curve", "Colour"})
      group.AddIntrinsicProperty(row);
  }
};

// Several objects with different values behind the properties it is given;
// the others read as the default strategy reads them.
class TVariousValuesStrategy : public om::TASIP_Default {
  VRK_CLASS(TVariousValuesStrategy)
 public:
  // Registers the strategy on the first call and only then: the comma expression runs the
  // registration and yields true for the static flag. The strategy is static as well, because its
  // address is handed out and must stay valid.
  static const om::TClassDescriptor& Registered() {
    static const TVariousValuesStrategy strategy;
    static const bool registered = (om::RegisterAccessStrategyObject(StaticClass(), &strategy), true);
    (void)registered;
    return StaticClass();
  }
  // Claims different values whatever the property holds. The stored value is untouched, so a test
  // can still read it to prove that nothing was written.
  bool HasVariousValues(const om::TVrkIntrinsicProperty&, int) const override { return true; }
};

// A property that may be written but not read.
class TUnreadableStrategy : public om::TASIP_Default {
  VRK_CLASS(TUnreadableStrategy)
 public:
  // Registers once on first use, in the same way as the strategy above.
  static const om::TClassDescriptor& Registered() {
    static const TUnreadableStrategy strategy;
    static const bool registered = (om::RegisterAccessStrategyObject(StaticClass(), &strategy), true);
    (void)registered;
    return StaticClass();
  }
  // Refuses reading to those who ask the strategy; the tests still get the stored value by calling
  // Value on the property directly.
  bool GetIsValidForReading(const om::TVrkIntrinsicProperty&) const override { return false; }
};

class MaterialTreeEditorsTest : public ::testing::Test {
 protected:
  // Sets up one set to edit and three others to refer to, gives the edited properties their start
  // values, then builds the tree and its hook. The window is shown last, when the tree is
  // complete.
  MaterialTreeEditorsTest() {
    mat::CreateOutputMaterialClient(true, false);
    FList = om::VrkNew<mat::TVrkMaterialList>(&FManager, true);
    auto set = om::VrkNew<TEditorsTestSet>(&FManager);
    set->SetIdentification("Edited");
    Set = set.get();
    FList->Add(set.release());
    for (const char* name : {"Wall", "Sheet", "Strut"}) {
      auto other = om::VrkNew<mat::TMatPlate2D>(&FManager);
      other->SetIdentification(name);
      // Kept as raw pointers in the order Wall, Sheet, Strut; the tests address them as 0, 1 and
      // 2.
      Others.push_back(other.get());
      FList->Add(other.release());
    }
    // Start values that the tests compare with later: a password, a reference to Wall, and 3
    // layers.
    Property<om::TIPPassword>("Secret").SetValue("hunter2");
    Property<om::TIPVrkObject>("LinkedSet").SetValue(Others[0]);
    Property<om::TIPInteger>("Layers").SetValue(3);
    // Only the edited set, in one value column.
    FFilter = std::make_unique<mat::TVrkMaterialListFilter>(*FList, false, &TEditorsTestSet::StaticClass());
    FWindow = std::make_unique<QWidget>();
    FWindow->resize(700, 600);
    auto* layout = new QVBoxLayout(FWindow.get());
    Tree = new TMaterialTree(FWindow.get(), mat::MaterialPropertyColumns());
    layout->addWidget(Tree);
    layout->addWidget(new QLineEdit(FWindow.get()));
    // The definition is passed as a member of the fixture, which outlives the tree because the
    // destructor drops the window first.
    Tree->LoadTreeDefinition(FController);
    Tree->SetMaterials(FFilter.get());
    // The host offers two of the other sets and one action.
    Tree->OnEditorCreated = [this](TBaseIPEditor& editor, TVrkTreeNode&, int) {
      // The hook is called for editors of other kinds too; the cast picks out the ones that need a
      // list.
      if (auto* reference = dynamic_cast<TIPObservableReferenceEditor*>(&editor)) {
        Reference = reference;
        // Strut is left out, which gives the test a reference that exists but is not offered.
        std::vector<om::TVrkObservableObject*> offered(Others.begin(), Others.begin() + 2);
        // Extra is looked at when an editor is created, so a test has to fill it before it opens
        // the cell.
        if (Extra != nullptr) offered.push_back(Extra.get());
        reference->SetPossibleObservables(offered);
        // The action clears the reference and counts its runs, so a test can tell when it ran and
        // that it ran once.
        reference->SetAdditionalActions({{[this](om::TIPVrkObject& property) {
                                            ++ActionsRun;
                                            property.SetValue(nullptr);
                                          },
                                          "Unlink"}});
      }
    };
    FWindow->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
  }
  // The window goes first, so no editor is left that could refer to Extra or to the sets of the
  // list when those are freed.
  ~MaterialTreeEditorsTest() override {
    FWindow.reset();
    FFilter.reset();
    Extra.reset();
    FList.reset();
    mat::FreeMaterialClient();
  }
  // Looks the property up on the edited set and checks its kind by the cast. The template argument
  // must be the declared kind, for example TIPInteger for Layers.
  template <class TProperty>
  TProperty& Property(const std::string& name) const {
    auto* property = dynamic_cast<TProperty*>(Set->GetIntrinsicPropertyByName(name));
    EXPECT_NE(property, nullptr) << name;
    return *property;
  }
  TVrkTreeNode* Row(const std::string& name) const { return test_support::PropertyRow(*Tree, name); }
  // Focuses the row's value cell; the open editor's control.
  template <class TControl>
  TControl* Open(const std::string& row) {
    TVrkTreeNode* node = Row(row);
    EXPECT_NE(node, nullptr) << row;
    if (node == nullptr) return nullptr;
    Tree->setFocus();
    // Clearing the focused cell first makes the next call a real change, even if the row already
    // had the focus. Tests open the same row several times and need a fresh editor each time.
    Tree->SetFocusedCell(nullptr, -1);
    Tree->SetFocusedCell(node, 2);
    if (Tree->ActiveEditLink() == nullptr || Tree->ActiveEditLink()->Editor() == nullptr) return nullptr;
    QWidget* control = Tree->ActiveEditLink()->Editor()->Control();
    EXPECT_TRUE(control->isVisible()) << row;
    return qobject_cast<TControl*>(control);
  }
  static void Type(QLineEdit& edit, const QString& text) { test_support::TypeOver(edit, text); }
  // Gives the text the renderer would paint in the value column, as opposed to the text in an open
  // editor.
  std::string CellText(const std::string& row) const {
    return Tree->Renderer() != nullptr ? Tree->Renderer()->GetText(*Row(row), 2) : std::string();
  }

  om::TVrkObjectManager FManager;
  om::TVrkOwned<mat::TVrkMaterialList> FList;
  std::unique_ptr<mat::TVrkMaterialListFilter> FFilter;
  TEditorsTestController FController;
  std::unique_ptr<QWidget> FWindow;
  TEditorsTestSet* Set = nullptr;
  std::vector<mat::TVrkMaterial*> Others;
  om::TVrkOwned<mat::TMatPlate2D> Extra;
  TMaterialTree* Tree = nullptr;
  TIPObservableReferenceEditor* Reference = nullptr;
  int ActionsRun = 0;
};

TEST_F(MaterialTreeEditorsTest, APasswordIsEditedMasked) {
  EXPECT_EQ(CellText("Secret"), om::kPasswordMask) << "the cell does not show it either";
  QLineEdit* edit = Open<QLineEdit>("Secret");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
  EXPECT_EQ(edit->text(), "hunter2") << "loaded, so that leaving it unchanged writes nothing";
  // Ending the edit without typing must leave the stored value as it was, although the field was
  // masked all the time.
  Tree->EndCurrentEdit();
  EXPECT_EQ(Property<om::TIPPassword>("Secret").Value(), "hunter2");
  edit = Open<QLineEdit>("Secret");
  ASSERT_NE(edit, nullptr);
  Type(*edit, " s3cret ");
  QTest::keyClick(edit, Qt::Key_Return);
  // The blanks around the typed text are dropped when it is written.
  EXPECT_EQ(Property<om::TIPPassword>("Secret").Value(), "s3cret");
  // A password that is shown is edited in clear.
  Property<om::TIPPassword>("Secret").SetShown(true);
  // Showing the password changes both sides: the cell gives the plain text here, and the next
  // editor opens unmasked.
  EXPECT_EQ(CellText("Secret"), "s3cret");
  edit = Open<QLineEdit>("Secret");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
  Tree->EndCurrentEdit();
  QCoreApplication::processEvents();
}

TEST_F(MaterialTreeEditorsTest, AnObjectReferenceChoosesAmongTheOfferedObjectsAndActions) {
  auto& link = Property<om::TIPVrkObject>("LinkedSet");
  QComboBox* combo = Open<QComboBox>("LinkedSet");
  ASSERT_NE(combo, nullptr);
  // The hook of the fixture stores this pointer while the editor is being opened.
  ASSERT_NE(Reference, nullptr);
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  EXPECT_EQ(items, QStringList({QString::fromStdString(Others[0]->GetDescriptiveCaption()),
                                QString::fromStdString(Others[1]->GetDescriptiveCaption()), "", "Unlink"}))
      << "objects, a blank separator, the actions";
  EXPECT_TRUE(items[0].startsWith("Wall"));
  EXPECT_EQ(combo->currentIndex(), 0) << "the referenced set is selected";
  // Letters are not typed into the list; Space opens it.
  QTest::keyClicks(combo, "S");
  // In a plain combo box an "S" would jump to "Sheet" at index 1, so staying at 0 shows that the
  // letter was swallowed.
  EXPECT_EQ(combo->currentIndex(), 0);
  QTest::keyClick(combo, Qt::Key_Space);
  ASSERT_TRUE(combo->view()->isVisible()) << "the list is open";
  // The open list takes the keys, so they go to its view and not to the combo box. Down moves from
  // Wall at 0 to Sheet at 1.
  QTest::keyClick(combo->view(), Qt::Key_Down);
  QTest::keyClick(combo->view(), Qt::Key_Return);
  EXPECT_EQ(link.Value(), Others[1]) << "a choice is written at once";
  EXPECT_EQ(Tree->ActiveEditLink(), nullptr) << "and closes the edit";
  QCoreApplication::processEvents();

  // An action runs on the property once the list's handlers are done.
  combo = Open<QComboBox>("LinkedSet");
  ASSERT_NE(combo, nullptr);
  QTest::keyClick(combo, Qt::Key_Space);
  ASSERT_TRUE(combo->view()->isVisible());
  // The list now opens on Sheet at index 1, and the action stands at index 3 behind the separator,
  // so two steps reach it.
  for (int i = 0; i < 2; ++i) QTest::keyClick(combo->view(), Qt::Key_Down);
  QTest::keyClick(combo->view(), Qt::Key_Return);
  EXPECT_EQ(ActionsRun, 0) << "not inside the list's own handler";
  EXPECT_EQ(link.Value(), Others[1]) << "an action is not written as a reference";
  // Running the event loop is what lets the posted action go ahead.
  QCoreApplication::processEvents();
  EXPECT_EQ(ActionsRun, 1);
  EXPECT_EQ(link.Value(), nullptr);

  // A reference to a set that is not offered is kept when the edit ends.
  link.SetValue(Others[2]);
  combo = Open<QComboBox>("LinkedSet");
  ASSERT_NE(combo, nullptr);
  // Index -1 must not be taken for a choice of nothing, or ending the edit would wipe the
  // reference to Strut.
  EXPECT_EQ(combo->currentIndex(), -1) << "nothing of the list is selected";
  EXPECT_TRUE(Tree->EndCurrentEdit());
  EXPECT_EQ(link.Value(), Others[2]);
  QCoreApplication::processEvents();

  // An offered object that is freed leaves the list.
  Extra = om::VrkNew<mat::TMatPlate2D>(&FManager);
  Extra->SetIdentification("Spare");
  combo = Open<QComboBox>("LinkedSet");
  ASSERT_NE(combo, nullptr);
  // Three objects, the separator and one action make five entries; Spare stands at index 2, right
  // before the separator.
  ASSERT_EQ(combo->count(), 5);
  EXPECT_TRUE(combo->itemText(2).startsWith("Spare"));
  // Freed while the editor is open. Its entry goes at once, without events being processed, and
  // the separator moves up from 3 to 2.
  Extra.reset();
  EXPECT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->itemText(2), "");
  // Cancelled and not ended, so this last edit has no chance to write.
  Tree->CancelCurrentEdit();
  QCoreApplication::processEvents();
}

TEST_F(MaterialTreeEditorsTest, AnIntegerIsANumericFieldThatKeepsItsLimits) {
  auto& layers = Property<om::TIPInteger>("Layers");
  auto* field = Open<TVrkValueEdit>("Layers");
  ASSERT_NE(field, nullptr) << "the numeric edit field";
  EXPECT_FALSE(field->Button()->isVisible()) << "no spin button in a tree";
  EXPECT_EQ(field->text(), "3");
  // Shift+Up is the field's, and without a spin step it changes nothing.
  QTest::keyClick(field, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(field->text(), "3");
  // Twelve is above the declared maximum of 9; it is not refused but brought down to the limit.
  Type(*field, "12");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(layers.Value(), 9) << "kept within 1 to 9";
  field = Open<TVrkValueEdit>("Layers");
  ASSERT_NE(field, nullptr);
  // A fraction is rounded to a whole number, and 2.5 goes to the even neighbour 2.
  Type(*field, "2.5");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(layers.Value(), 2) << "halves to even";
  // An emptied field is refused: the edit stays open, Escape shows the
  // value again.
  field = Open<TVrkValueEdit>("Layers");
  ASSERT_NE(field, nullptr);
  field->clear();
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_NE(Tree->ActiveEditLink(), nullptr);
  EXPECT_TRUE(field->hasFocus());
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(Tree->ActiveEditLink(), nullptr);
  // The field goes back to the last written value, not to the empty text it held a moment ago.
  EXPECT_EQ(field->text(), "2");
  EXPECT_EQ(layers.Value(), 2);
  QCoreApplication::processEvents();
}

TEST_F(MaterialTreeEditorsTest, VariousAndUnreadableValuesAreNotWrittenUntilTheUserEntersOne) {
  auto& hinged = Property<om::TIPBoolean>("Hinged");
  auto& layers = Property<om::TIPInteger>("Layers");
  auto& secret = Property<om::TIPPassword>("Secret");
  // Registered makes sure the strategy is known before its class is set on a property.
  hinged.SetAccessStrategyClass(&TVariousValuesStrategy::Registered());
  layers.SetAccessStrategyClass(&TVariousValuesStrategy::Registered());
  secret.SetAccessStrategyClass(&TUnreadableStrategy::Registered());

  // A grey check box; one click makes it checked and writes true.
  auto* box = Open<QCheckBox>("Hinged");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->checkState(), Qt::PartiallyChecked);
  // The stored value under the grey box is false, so a write of true could not go unnoticed.
  ASSERT_FALSE(hinged.Value());
  Tree->EndCurrentEdit();
  EXPECT_FALSE(hinged.Value()) << "leaving the grey box writes nothing";
  box = Open<QCheckBox>("Hinged");
  ASSERT_NE(box, nullptr);
  // Aims at the box itself, 6 pixels from the left at half height. The middle of a wide control
  // may lie outside the part of a check box that reacts to clicks.
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
  // Checked before the edit is ended, so the click itself must have written the value.
  EXPECT_TRUE(hinged.Value());
  Tree->EndCurrentEdit();

  // "<Various>" in the numeric field; a typed number is written.
  auto* field = Open<TVrkValueEdit>("Layers");
  ASSERT_NE(field, nullptr);
  // The state is asked for separately from the text, since the word in the field is just how it is
  // shown.
  EXPECT_TRUE(field->IsVarious());
  EXPECT_EQ(field->text(), "<Various>");
  EXPECT_TRUE(Tree->EndCurrentEdit()) << "the various state may be left";
  // Still the start value of the fixture, so the word in the field was not turned into a number.
  EXPECT_EQ(layers.Value(), 3);
  field = Open<TVrkValueEdit>("Layers");
  ASSERT_NE(field, nullptr);
  Type(*field, "4");
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(layers.Value(), 4);

  // A property that cannot be read: an empty field, not written back.
  auto* edit = Open<QLineEdit>("Secret");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "");
  Tree->EndCurrentEdit();
  // Had the empty field been written back, the stored password would now be gone.
  EXPECT_EQ(secret.Value(), "hunter2");
  edit = Open<QLineEdit>("Secret");
  ASSERT_NE(edit, nullptr);
  Type(*edit, "changed");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(secret.Value(), "changed");
  // Null takes the test strategies off the three properties again before the fixture is torn down.
  for (om::TVrkIntrinsicProperty* property : std::vector<om::TVrkIntrinsicProperty*>{&hinged, &layers, &secret})
    property->SetAccessStrategyClass(nullptr);
  QCoreApplication::processEvents();
}

TEST_F(MaterialTreeEditorsTest, AnXYListsFieldOnlyCarriesTheKeys) {
  auto& curve = Property<om::TIPXYList>("Curve");
  // Two points in one flat list, x before y: (0, 0) and (1, 2).
  curve.SetValues(std::vector<double>{0, 0, 1, 2});
  EXPECT_EQ(CellText("Curve"), "(XY-list)");
  auto* edit = Open<QLineEdit>("Curve");
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_EQ(edit->text(), "");
  QTest::keyClicks(edit, "12");
  EXPECT_EQ(edit->text(), "") << "nothing is typed into it";
  // The keys move on: Down to the next editable row (the colour).
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(Tree->FocusedNode(), Row("Colour"));
  EXPECT_EQ(curve.Values(), (std::vector<double>{0, 0, 1, 2})) << "the points are not touched";
  Tree->EndCurrentEdit();
  QCoreApplication::processEvents();
}

TEST_F(MaterialTreeEditorsTest, EditorsOutsideTheTreeTakeTheirLayoutHintsAndTolerance) {
  QWidget host;
  host.resize(400, 200);
  host.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

  // A number with a unit: limits, the unit's tolerance, a spin button on
  // request.
  runtime::units::TUnitConverter converter;
  auto& offset = Property<om::TIPDoubleWithUnit>("Offset");
  offset.SetValue(10.0);
  // The converter is passed in because the tolerance of the unit comes from it.
  std::unique_ptr<TBaseIPEditor> editor = TIPEditorCreators::GetIPEditor(&offset, Set, &host, nullptr, &converter);
  auto* number = dynamic_cast<TIPDoubleEditor*>(editor.get());
  ASSERT_NE(number, nullptr);
  // The expected tolerance is the smaller of the property's minimum, 0.5, and the tolerance of the
  // length unit. With a unit tolerance of 0.001 it would be 0.001.
  const double tolerance = std::min(0.5, converter.UnitPrototype(runtime::units::unLength).Tolerance());
  ASSERT_GT(tolerance, 1e-18);
  EXPECT_TRUE(number->HasTolerance());
  EXPECT_DOUBLE_EQ(number->Tolerance(), tolerance);
  auto* field = number->ValueEdit();
  editor->Show();
  editor->SetFocus();
  // Half a tolerance away from the stored 10 is too small a change to count, so the save must skip
  // it.
  Type(*field, QString::number(10.0 + tolerance / 2));
  editor->SaveToIP();
  EXPECT_DOUBLE_EQ(offset.Value(), 10.0) << "within the tolerance nothing is written";
  Type(*field, "-5");
  editor->SaveToIP();
  EXPECT_DOUBLE_EQ(offset.Value(), 0.5) << "kept at the minimum";
  // Above the maximum of 100, so both the property and the field must end at 100.
  Type(*field, "250");
  editor->SaveToIP();
  EXPECT_DOUBLE_EQ(offset.Value(), 100.0);
  EXPECT_DOUBLE_EQ(field->Value(), 100.0) << "the field shows the limited value";
  EXPECT_FALSE(field->Button()->isVisible());
  // The button is hidden until this hint is given; the step of 1 checked below is what the Up key
  // then uses.
  editor->SetGUIPropertiesSet({TGUIProperties::gpShowSpin});
  EXPECT_TRUE(field->Button()->isVisible());
  EXPECT_DOUBLE_EQ(number->Increment(), 1.0);
  Type(*field, "50");
  QTest::keyClick(field, Qt::Key_Up);
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(offset.Value(), 51.0) << "Up stepped by one; Return wrote it";
  // A minimum of zero leaves no tolerance.
  std::unique_ptr<TBaseIPEditor> depth =
      TIPEditorCreators::GetIPEditor(&Property<om::TIPDoubleWithUnit>("Depth"), Set, &host, nullptr, &converter);
  ASSERT_NE(dynamic_cast<TIPDoubleEditor*>(depth.get()), nullptr);
  // With a minimum of 0 the smaller of the two numbers is 0, so even a tiny change would count.
  EXPECT_FALSE(dynamic_cast<TIPDoubleEditor*>(depth.get())->HasTolerance());

  // A check box in the cell's middle, or 60 pixels wide with a caption.
  std::unique_ptr<TBaseIPEditor> check =
      TIPEditorCreators::GetIPEditor(&Property<om::TIPBoolean>("Hinged"), Set, &host);
  ASSERT_NE(check, nullptr);
  check->SetBoundsRect(QRect(100, 20, 101, 21));  // 100..200, 20..40
  // QRect counts its right and bottom edges in, hence 200 and 40. The left edge is (300 - 13) / 2
  // = 143 and the top (60 - 13) / 2 = 23 in whole numbers, while the lower right corner stays that
  // of the cell.
  EXPECT_EQ(check->BoundsRect(), QRect(QPoint((100 + 200 - 13) / 2, (20 + 40 - 13) / 2), QPoint(200, 40)));
  check->SetGUIPropertiesSet({TGUIProperties::gpDontUseFullColumn, TGUIProperties::gpShowControlCaption});
  EXPECT_EQ(check->Caption(), "Hinged");
  check->SetBoundsRect(QRect(100, 20, 101, 21));
  // The position and height stay those of the cell; just the width is replaced, 101 by 60.
  EXPECT_EQ(check->BoundsRect(), QRect(100, 20, 60, 21));
  // The caption read "Hinged" before the bounds were set and is five blanks afterwards, so the
  // order of these calls and checks matters.
  EXPECT_EQ(check->Caption(), "     ");
  // No SaveToIP follows, so the click has to reach the property by itself.
  check->PerformClick();
  EXPECT_TRUE(Property<om::TIPBoolean>("Hinged").Value()) << "a click writes";

  // A table: a read-only field that writes nothing.
  auto& table = Property<om::TIPTable>("Table");
  // Three columns and three values make a table of one row.
  table.SetColCount(3);
  table.SetValues(std::vector<double>{1, 2, 3});
  std::unique_ptr<TBaseIPEditor> grid = TIPEditorCreators::GetIPEditor(&table, Set, &host);
  ASSERT_NE(grid, nullptr);
  auto* tableField = qobject_cast<QLineEdit*>(grid->Control());
  ASSERT_NE(tableField, nullptr);
  EXPECT_TRUE(tableField->isReadOnly());
  EXPECT_TRUE(grid->ReadOnly());
  EXPECT_EQ(tableField->text(), "");
  // Saving reports success although the field is read-only, because there is nothing to write and
  // nothing has failed. An editor whose property was freed answers false instead.
  EXPECT_TRUE(grid->SaveToIP());
  EXPECT_EQ(table.Values(), (std::vector<double>{1, 2, 3}));
}

TEST(MaterialTreeDelayedActionTest, AnEditorsActionRunsOnceFromTheEventLoop) {
  TVrkVirtualTree tree;
  int runs = 0;
  tree.PostEditorDelayedAction([&] { runs += 1; });
  // The two posts add different amounts, so the sum tells which of them ran: 1, 10 or 11 for both.
  tree.PostEditorDelayedAction([&] { runs += 10; });
  EXPECT_EQ(runs, 0) << "not at once";
  EXPECT_TRUE(tree.HasEditorDelayedAction());
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 10) << "the later post replaced the earlier";
  EXPECT_FALSE(tree.HasEditorDelayedAction());
  // A second pass through the loop would run the action again if it had not been forgotten after
  // the first.
  QCoreApplication::processEvents();
  EXPECT_EQ(runs, 10) << "once";
}

}  // namespace
}  // namespace vrk::views::gui::materials
