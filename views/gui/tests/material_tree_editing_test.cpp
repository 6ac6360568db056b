// Editing a material property tree offscreen: a focused writable value
// cell opens the editor of its property's kind, Return writes and moves on,
// a refused colour keeps the editor open, Escape keeps the value; with an
// interpreter the changes run as "set" and "rename" commands and an equal
// value runs none; the links' stack turns Tab into Return while any link
// lives, whatever order they go in; a set freed while it is edited leaves
// a read-only editor that never writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

#include "materials/base/material_list.h"
#include "materials/client/output_material_client.h"
#include "materials/pages/non_soil_tree_controllers.h"
#include "materials/structures/plate_materials.h"
#include "objectmodel/interpreter_virtual.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/property_kinds.h"
#include "views/gui/materials/material_tree.h"
#include "views/gui/materials/property_editors.h"
#include "views/gui/materials/tree_edit_link.h"
#include "views/gui/tests/material_tree_test_support.h"

namespace vrk::views::gui::materials {
namespace {

namespace mat = vrk::materials;
namespace om = vrk::objectmodel;

// Writes the commands it is asked to run, runs none of them.
class TRecordingInterpreter : public om::TVrkInterpreter_Virtual {
 public:
  // Builds the name followed by each parameter after a space: objects by name, strings in quotes,
  // integers and booleans bare. The tests search this text, so the quotes matter for finding a
  // string value.
  std::string MakeCommandText(const std::string& commandName,
                              const std::vector<om::TVarRec>& parameters) const override {
    std::string text = commandName;
    for (const om::TVarRec& parameter : parameters) {
      text += " ";
      if (parameter.VType == om::vtObject) {
        // The cast gives null for no object as well as for one that is not a TVrkObject, and both
        // are written as nil.
        const auto* object = dynamic_cast<const om::TVrkObject*>(om::VarRecAsObject(parameter));
        text += object != nullptr ? object->GetName() : "nil";
      } else if (parameter.VType == om::vtUnicodeString) {
        text += "\"" + om::VarRecAsString(parameter) + "\"";
      } else if (parameter.VType == om::vtInteger) {
        text += std::to_string(om::VarRecAsInteger(parameter));
      } else if (parameter.VType == om::vtBoolean) {
        text += om::VarRecAsBoolean(parameter) ? "true" : "false";
      }
    }
    return text;
  }
  // Agrees to every command, so that a prediction never holds one back from Interpret.
  bool PredictExecuteMaySucceed(const std::string&) override { return true; }
  // Reports success without changing anything. A property that still has its old value afterwards
  // shows that the editor did not write past the interpreter.
  bool Interpret(const std::string& commandText) override {
    Commands.push_back(commandText);
    return true;
  }
  std::vector<std::string> Commands;
};

class MaterialTreeEditingTest : public ::testing::Test {
 protected:
  // Builds from the bottom up: the material client, the list with one plate set, the filter on
  // that list, then the window with the tree. The tree gets its definition before the materials,
  // and the window is shown last.
  MaterialTreeEditingTest() {
    mat::CreateOutputMaterialClient(true, false);
    FList = objectmodel::VrkNew<mat::TVrkMaterialList>(&FManager, true);
    auto plate = objectmodel::VrkNew<mat::TMatPlate2D>(&FManager);
    plate->SetIdentification("Wall");
    // The raw pointer is taken before release hands the set over to the list. It is valid as long
    // as that list keeps the set.
    Plate = plate.get();
    FList->Add(plate.release());
    FFilter = std::make_unique<mat::TVrkMaterialListFilter>(*FList, true, &mat::TVrkMaterial::StaticClass());
    FWindow = std::make_unique<QWidget>();
    FWindow->resize(700, 600);
    auto* layout = new QVBoxLayout(FWindow.get());
    Tree = new TMaterialTree(FWindow.get(), mat::MaterialPropertyColumns());
    layout->addWidget(Tree);
    // Created after the tree, so it is the next stop in the tab order and can show that the focus
    // left the tree forwards.
    After = new QLineEdit(FWindow.get());
    layout->addWidget(After);
    Tree->LoadTreeDefinition(
        *mat::TMaterialTreeControllers::GetAssociatedObjectFor(Plate, &mat::TNonSoilTreeController::StaticClass()));
    Tree->SetMaterials(FFilter.get());
    FWindow->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
  }
  // Takes things down in the opposite order: the window with its tree and editors before the
  // filter, the filter before the list it refers to, the client at the very end.
  ~MaterialTreeEditingTest() override {
    FWindow.reset();
    FFilter.reset();
    FList.reset();
    mat::FreeMaterialClient();
  }
  TVrkTreeNode* Row(const std::string& name) const { return test_support::PropertyRow(*Tree, name); }
  // Focusing the value cell in column 2 is enough to open an editor. The result is null when no
  // edit started or when the control is not a line edit, for example a check box.
  QLineEdit* OpenLineEditor(const std::string& row) {
    TVrkTreeNode* node = Row(row);
    EXPECT_NE(node, nullptr) << row;
    if (node == nullptr) return nullptr;
    Tree->SetFocusedCell(node, 2);
    if (Tree->ActiveEditLink() == nullptr) return nullptr;
    return qobject_cast<QLineEdit*>(Tree->ActiveEditLink()->Editor()->Control());
  }
  static void Type(QLineEdit& edit, const QString& text) { test_support::TypeOver(edit, text); }

  objectmodel::TVrkObjectManager FManager;
  objectmodel::TVrkOwned<mat::TVrkMaterialList> FList;
  std::unique_ptr<mat::TVrkMaterialListFilter> FFilter;
  std::unique_ptr<QWidget> FWindow;
  mat::TMatPlate2D* Plate = nullptr;
  TMaterialTree* Tree = nullptr;
  QLineEdit* After = nullptr;
};

TEST_F(MaterialTreeEditingTest, ReturnWritesAndMovesOnARefusedColourStaysOpenEscapeKeepsTheValue) {
  QLineEdit* name = OpenLineEditor("MaterialName");
  ASSERT_NE(name, nullptr) << "the identification's text editor";
  EXPECT_TRUE(name->isVisible());
  EXPECT_EQ(name->text(), "Wall");
  Type(*name, "  Retaining wall ");
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_EQ(Plate->Identification(), "Retaining wall") << "trimmed";
  ASSERT_NE(Tree->FocusedNode(), Row("MaterialName")) << "Return moved on";
  // A larger index means that Return went down the tree and not back up.
  EXPECT_GT(Tree->FocusedNode()->Index, Row("MaterialName")->Index);

  // The colour: a palette name is taken, a text that is none is refused.
  QLineEdit* colour = OpenLineEditor("Colour");
  ASSERT_NE(colour, nullptr);
  auto* property = dynamic_cast<om::TIPColor*>(Tree->NodeToIntrinsicProperty(*Row("Colour"), 2));
  ASSERT_NE(property, nullptr);
  Type(*colour, "teal");
  QTest::keyClick(colour, Qt::Key_Return);
  // Red is the lowest byte: teal is 0, 128, 128, so 128 * 256 + 128 * 65536 = 8421376.
  EXPECT_EQ(property->Value(), 8421376);
  colour = OpenLineEditor("Colour");
  ASSERT_NE(colour, nullptr);
  Type(*colour, "mauve");
  QTest::keyClick(colour, Qt::Key_Return);
  EXPECT_EQ(property->Value(), 8421376) << "refused";
  EXPECT_EQ(Tree->FocusedNode(), Row("Colour")) << "the editor stays open";
  EXPECT_NE(Tree->ActiveEditLink(), nullptr);
  EXPECT_EQ(colour->text(), "mauve") << "keeping what was typed";
  // Escape: the property keeps its value, the control shows it again, and
  // nothing is written afterwards.
  QTest::keyClick(colour, Qt::Key_Escape);
  EXPECT_EQ(Tree->ActiveEditLink(), nullptr);
  // The edit is closed but its control is still alive here, before any events are processed, so
  // its text can be read.
  EXPECT_EQ(colour->text().toStdString(), "0, 128, 128");
  EXPECT_EQ(property->Value(), 8421376);
  QCoreApplication::processEvents();
}

TEST_F(MaterialTreeEditingTest, DownInTheLastEditableCellEndsTheEditAndLeavesTheTree) {
  std::vector<TVrkTreeNode*> editable;
  // Gathers the rows in the order they are shown, so the front and back of the list are the first
  // and last stops of the arrow keys.
  for (TVrkTreeNode* node : Tree->VisibleNodes())
    if (Tree->CanEditCell(*node, 2)) editable.push_back(node);
  // With a single editable row the first and the last would be the same, and the two halves of the
  // test could not differ.
  ASSERT_GE(editable.size(), 2u);
  Tree->setFocus();
  Tree->SetFocusedCell(editable.back(), 2);
  ASSERT_NE(Tree->ActiveEditLink(), nullptr) << "the last editable cell is being edited";
  QWidget* control = Tree->ActiveEditLink()->Editor()->Control();
  ASSERT_TRUE(control->hasFocus());
  QTest::keyClick(control, Qt::Key_Down);
  EXPECT_EQ(Tree->ActiveEditLink(), nullptr) << "the edit ended";
  EXPECT_TRUE(After->hasFocus()) << "Tab to the next control";
  // Up in the first editable cell leaves backwards.
  Tree->setFocus();
  Tree->SetFocusedCell(editable.front(), 2);
  ASSERT_NE(Tree->ActiveEditLink(), nullptr);
  QTest::keyClick(Tree->ActiveEditLink()->Editor()->Control(), Qt::Key_Up);
  EXPECT_EQ(Tree->ActiveEditLink(), nullptr);
  // Checks just that the tree lost the focus, not which widget received it.
  EXPECT_FALSE(Tree->hasFocus());
  QCoreApplication::processEvents();
}

TEST_F(MaterialTreeEditingTest, LeftInTheMiddleOfTheTextStaysInTheEditor) {
  QLineEdit* name = OpenLineEditor("MaterialName");
  ASSERT_NE(name, nullptr);
  TVrkTreeNode* row = Row("MaterialName");
  // With text selected, Left would drop the selection instead of moving one step, so the caret is
  // placed by hand.
  name->deselect();
  // Position 2 lies inside "Wall", away from either end, so there is still room for the caret to
  // go left.
  name->setCursorPosition(2);
  QTest::keyClick(name, Qt::Key_Left);
  EXPECT_EQ(Tree->FocusedNode(), row);
  EXPECT_EQ(name->cursorPosition(), 1) << "the caret moved, the cell stayed";
  EXPECT_NE(Tree->ActiveEditLink(), nullptr);
  Tree->EndCurrentEdit();
  QCoreApplication::processEvents();
}

TEST_F(MaterialTreeEditingTest, AnEditorScrolledUnderTheFixedColumnsHidesAndComesBack) {
  // The window is made too narrow for the columns so that there is something to scroll. The short
  // wait lets the new layout take effect.
  FWindow->resize(330, 600);
  QTest::qWait(20);
  QLineEdit* name = OpenLineEditor("MaterialName");
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(name->isVisible());
  // Without a scroll range the next step would move nothing and the check would say nothing about
  // hiding.
  ASSERT_GT(Tree->horizontalScrollBar()->maximum(), 0);
  Tree->horizontalScrollBar()->setValue(Tree->horizontalScrollBar()->maximum());
  EXPECT_FALSE(name->isVisible()) << "under the fixed columns";
  Tree->horizontalScrollBar()->setValue(0);
  EXPECT_TRUE(name->isVisible());
  // Being visible is not enough; the editor must also take the keys again.
  EXPECT_TRUE(name->hasFocus());
  Tree->EndCurrentEdit();
  QCoreApplication::processEvents();
}

TEST_F(MaterialTreeEditingTest, WithAnInterpreterChangesRunAsSetAndRenameCommands) {
  TRecordingInterpreter interpreter;
  Tree->Interpreter = &interpreter;
  QLineEdit* name = OpenLineEditor("MaterialName");
  ASSERT_NE(name, nullptr);
  // The same text is typed again on purpose: the comparison is by value, not by whether the user
  // touched the field.
  Type(*name, "Wall");
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_TRUE(interpreter.Commands.empty()) << "an equal value runs nothing";
  name = OpenLineEditor("MaterialName");
  Type(*name, "Sheet pile");
  QTest::keyClick(name, Qt::Key_Return);
  ASSERT_EQ(interpreter.Commands.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this checks that the text
  // begins with the command.
  EXPECT_EQ(interpreter.Commands[0].rfind("set ", 0), 0u) << interpreter.Commands[0];
  EXPECT_NE(interpreter.Commands[0].find("\"Sheet pile\""), std::string::npos) << interpreter.Commands[0];
  EXPECT_EQ(Plate->Identification(), "Wall") << "the recording interpreter ran nothing";
  // A colour goes the same way, as its integer.
  QLineEdit* colour = OpenLineEditor("Colour");
  ASSERT_NE(colour, nullptr);
  Type(*colour, "10, 20, 30");
  QTest::keyClick(colour, Qt::Key_Return);
  ASSERT_EQ(interpreter.Commands.size(), 2u);
  // The same byte order as for a stored colour: 10 + 5120 + 1966080 = 1971210.
  EXPECT_NE(interpreter.Commands[1].find(std::to_string(10 + 256 * 20 + 65536 * 30)), std::string::npos)
      << interpreter.Commands[1];
  Tree->EndCurrentEdit();
  QCoreApplication::processEvents();
}

TEST_F(MaterialTreeEditingTest, LinksTurnTabIntoReturnWhateverTheOrderTheyGoIn) {
  QLineEdit target;
  target.show();
  int returns = 0;
  int tabs = 0;
  // Counts the key presses as they reach the target and returns false to let them go on. It
  // therefore sees which key the links have made of a Tab.
  struct TCounter : QObject {
    int* Returns;
    int* Tabs;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return) ++*Returns;
        if (key == Qt::Key_Tab) ++*Tabs;
      }
      return false;
    }
  } counter;
  counter.Returns = &returns;
  counter.Tabs = &tabs;
  target.installEventFilter(&counter);
  const auto pressTab = [&] {
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // The event is delivered before the call returns, so the counters can be read at once.
    QApplication::sendEvent(&target, &tab);
  };
  auto* property = Tree->NodeToIntrinsicProperty(*Row("MaterialName"), 2);
  // Live links are counted for the whole class, so the test compares with the count it started
  // from.
  const int before = TIPVirtualTreeViewEditLink::LiveLinkCount();
  auto a = std::make_unique<TIPVirtualTreeViewEditLink>(property, Plate);
  auto b = std::make_unique<TIPVirtualTreeViewEditLink>(property, Plate);
  EXPECT_EQ(TIPVirtualTreeViewEditLink::LiveLinkCount(), before + 2);
  pressTab();
  EXPECT_EQ(returns, 1);
  EXPECT_EQ(tabs, 0);
  // Releasing the first link while the second lives is the hard case for a stack, since the one
  // that goes is not on top.
  a.reset();  // the older goes first
  pressTab();
  EXPECT_EQ(returns, 2) << "while B lives Tab is still Return";
  b.reset();
  pressTab();
  EXPECT_EQ(tabs, 1) << "with no link Tab is Tab again";
  EXPECT_EQ(TIPVirtualTreeViewEditLink::LiveLinkCount(), before);
  // A link prepared twice is a fault of its host.
  TIPVirtualTreeViewEditLink twice(property, Plate);
  // The first preparation must succeed, otherwise the throw below would not prove that repeating
  // it is the cause.
  ASSERT_TRUE(twice.PrepareEdit(*Tree, *Row("MaterialName"), 2));
  EXPECT_THROW(twice.PrepareEdit(*Tree, *Row("MaterialName"), 2), om::EVrkException);
}

TEST_F(MaterialTreeEditingTest, ASetFreedWhileEditedLeavesAReadOnlyEditorThatNeverWrites) {
  auto* property = dynamic_cast<om::TIPText*>(Tree->NodeToIntrinsicProperty(*Row("Comments"), 2));
  ASSERT_NE(property, nullptr);
  // An editor outside the tree, on its own set.
  auto other = objectmodel::VrkNew<mat::TMatPlate2D>(&FManager);
  auto* comments = dynamic_cast<om::TIPText*>(other->GetIntrinsicPropertyByName("Comments"));
  ASSERT_NE(comments, nullptr);
  QWidget host;
  // The host is declared before the editor and so outlives it, as the parent of its control must.
  std::unique_ptr<TBaseIPEditor> editor = TIPEditorCreators::GetIPEditor(comments, other.get(), &host);
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(editor->ReadOnly());
  // Nobody tells the editor by hand; it has to notice by itself that the property it points to is
  // gone.
  other.reset();  // freed while edited
  EXPECT_EQ(editor->IntrinsicProperty(), nullptr);
  EXPECT_TRUE(editor->ReadOnly());
  EXPECT_FALSE(editor->SaveToIP()) << "nothing to write to";
  // The creators: a colour gets the colour editor, not the integer one.
  auto* colour = Tree->NodeToIntrinsicProperty(*Row("Colour"), 2);
  std::unique_ptr<TBaseIPEditor> colourEditor = TIPEditorCreators::GetIPEditor(colour, Plate, &host);
  ASSERT_NE(colourEditor, nullptr);
  std::uint8_t red = 0, green = 0, blue = 0;
  dynamic_cast<om::TIPColor*>(colour)->GetRGB(red, green, blue);
  // The expected text is built from the property's own bytes, so the check does not depend on the
  // default colour of a plate set.
  const std::string shown = std::to_string(red) + ", " + std::to_string(green) + ", " + std::to_string(blue);
  EXPECT_EQ(qobject_cast<QLineEdit*>(colourEditor->Control())->text().toStdString(), shown);
  auto* isotropic = Tree->NodeToIntrinsicProperty(*Row("IsIsotropic"), 2);
  std::unique_ptr<TBaseIPEditor> check = TIPEditorCreators::GetIPEditor(isotropic, Plate, &host);
  ASSERT_NE(check, nullptr);
  EXPECT_NE(qobject_cast<QCheckBox*>(check->Control()), nullptr);
}

}  // namespace
}  // namespace vrk::views::gui::materials
