// The class declaration (VRK_CLASS, property keys, class tables) and the
// values of plain kinds kept in the owner.
#include "objectmodel/property_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "objectmodel/class_registry.h"
#include "objectmodel/class_table.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/observer.h"
#include "objectmodel/user_feature.h"

namespace vrk::objectmodel {
namespace {

// Integer and number limits decide the first value too: 0 is brought inside the range, so Layers
// starts at 5 and Thickness at 0.5.
class TSlab : public TVrkObservableObject {
  VRK_CLASS(TSlab, .typeName = "Slab")
 public:
  explicit TSlab(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  static inline const TIntegerProperty<> Layers{"Layers", {.min = 5, .max = 10, .caption = "Number of layers"}};
  static inline const TNumberProperty<> Thickness{"Thickness", {.min = 0.5, .max = 2.0, .digits = 3}};
  static inline const TProperty<TIPBoolean> Loaded{"Loaded", {.notPublished = true}};
  static inline const TProperty<TIPColor> Tint{"Tint"};
  static inline const TProperty<TIPText> Label{"Label", {.readOnly = true}};
  // The order here is the order of the declarations. Four inherited ones come first, so Layers has
  // index 4 and Tint index 7; the modifier test below counts on these positions.
  VRK_PROPERTIES(Layers, Thickness, Loaded, Tint, Label)
};

// Declares nothing of its own: the keys of TSlab work on it.
class TRoofSlab : public TSlab {
  // Without VRK_PROPERTIES the class has no declare step. It also takes over the explicit type
  // name "Slab" from its parent.
  VRK_CLASS(TRoofSlab)
 public:
  explicit TRoofSlab(TVrkObjectManager* manager) : TSlab(manager) {}
};

// Adds a key of its own to the inherited ones; Force is declared after the five of TSlab.
class TPrestressedSlab : public TSlab {
  VRK_CLASS(TPrestressedSlab)
 public:
  explicit TPrestressedSlab(TVrkObjectManager* manager) : TSlab(manager) {}
  static inline const TNumberProperty<> Force{"Force"};
  VRK_PROPERTIES(Force)
};

// Abstract for the framework although C++ could make it.
class TSlabBase : public TVrkObservableObject {
  VRK_CLASS(TSlabBase, .abstract = true)
 public:
  explicit TSlabBase(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
};

// With no typeName given, the type name is the class name without its leading T, "OtherThing". It
// shares no keys with TSlab, which makes it the foreign class in the refusal test.
class TOtherThing : public TVrkObservableObject {
  VRK_CLASS(TOtherThing)
 public:
  explicit TOtherThing(TVrkObjectManager* manager) : TVrkObservableObject(manager) {}
};

// Checked while compiling: VRK_CLASS sets TInherited to the direct base, Property(key) gives a
// reference to the key's own kind, and Get(key) gives the plain value. declval stands for an
// object here, so none is made.
static_assert(std::is_same_v<TSlab::TInherited, TVrkObservableObject>);
static_assert(std::is_same_v<TRoofSlab::TInherited, TSlab>);
static_assert(std::is_same_v<TIPColor::TInherited, TIPInteger>);
static_assert(std::is_same_v<decltype(std::declval<TSlab&>().Property(TSlab::Tint)), TIPColor&>);
static_assert(std::is_same_v<decltype(std::declval<TSlab&>().Get(TSlab::Thickness)), double>);

TEST(ClassDeclarationTest, DescriptorComesFromTheCppClass) {
  EXPECT_EQ(TSlab::StaticClass().ClassName(), "TSlab");
  EXPECT_EQ(TSlab::StaticClass().Parent(), &TVrkObservableObject::StaticClass());
  EXPECT_EQ(TRoofSlab::StaticClass().Parent(), &TSlab::StaticClass());
  EXPECT_EQ(TRoofSlab::StaticClass().TypeName(), "Slab");  // inherited explicit type name
  EXPECT_EQ(TOtherThing::StaticClass().TypeName(), "OtherThing");
  EXPECT_FALSE(TSlab::StaticClass().IsAbstract());
  EXPECT_TRUE(TSlabBase::StaticClass().IsAbstract());
  // An ordinary object class has no property factory, a property kind such as TIPColor has one.
  EXPECT_EQ(TSlab::StaticClass().PropertyFactory(), nullptr);
  EXPECT_NE(TIPColor::StaticClass().PropertyFactory(), nullptr);
  EXPECT_TRUE(TVrkIntrinsicPropertyDeclaration::StaticClass().IsAbstract());
  // The factory makes the class itself; ClassType answers it.
  TVrkOwned<TVrkObject> made = TRoofSlab::StaticClass().Create(nullptr);
  EXPECT_EQ(&made->ClassType(), &TRoofSlab::StaticClass());
  TVrkOwned<TVrkObject> kind = TIPColor::StaticClass().Create(nullptr);
  EXPECT_EQ(kind->GetObjectTypeName(), "Colour");
  // Only classes that declare their own properties have a declare step.
  EXPECT_NE(TSlab::StaticClass().DeclareStep(), nullptr);
  EXPECT_EQ(TRoofSlab::StaticClass().DeclareStep(), nullptr);
}

// Lists the declared names in declaration order, inherited ones included, so a test can compare
// names and order in one step.
std::vector<std::string> Names(const TVrkObservableObject& object) {
  std::vector<std::string> names;
  for (const auto& declaration : object.IntrinsicPropertyDeclarations().Items())
    names.push_back(declaration->OriginalName());
  return names;
}

TEST(ClassDeclarationTest, KeysDeclareInOrderWithTheirOptions) {
  auto slab = VrkNew<TPrestressedSlab>(nullptr);
  // The first four names come from the base classes, then the keys of TSlab, then Force of the
  // subclass.
  EXPECT_EQ(Names(*slab), (std::vector<std::string>{"Name", "TypeName", "Comments", "UserFeatures", "Layers",
                                                    "Thickness", "Loaded", "Tint", "Label", "Force"}));
  // The cast to a reference throws std::bad_cast if the key made a declaration of another type, so
  // the type is tested along with the limits.
  const auto& layers = dynamic_cast<const TIPIntegerDeclaration&>(*slab->Property(TSlab::Layers).Declaration());
  EXPECT_EQ(layers.Min(), 5);
  EXPECT_EQ(layers.Max(), 10);
  EXPECT_EQ(layers.Caption(), "Number of layers");
  const auto& thickness = dynamic_cast<const TIPDoubleDeclaration&>(*slab->Property(TSlab::Thickness).Declaration());
  EXPECT_EQ(thickness.DeclaredNrAccurateDigits(), 3);
  EXPECT_TRUE(slab->Property(TSlab::Loaded).NotPublished());
  EXPECT_TRUE(slab->Property(TSlab::Label).ReadOnly());
  // Access by key and access by name must reach the very same property object, not two equal ones.
  EXPECT_EQ(&slab->Property(TSlab::Tint), slab->GetIntrinsicPropertyByName("Tint"));
}

// The tests make their objects as locals, so these are gone before the manager and the observer
// are destroyed.
struct TKeysFixture : ::testing::Test {
  TVrkObjectManager manager;
  int notifications = 0;
  TObserver observer{TObserver::TNotifyEvent([this](TRootObject*) { ++notifications; })};
};

// The order of the reads matters. Layers, Thickness, Loaded and Tint are read straight from the
// object first; reading Label then creates the property objects, and from there on Layers no
// longer has a direct slot.
TEST_F(TKeysFixture, ValuesAreReadFromTheObjectUntilPropertiesExist) {
  auto slab = VrkNew<TSlab>(&manager);
  // Initial values follow the kinds' first values: 0 within the limits.
  EXPECT_NE(slab->StoredValueSlotOfKey(TSlab::Layers), nullptr);
  EXPECT_EQ(slab->Get(TSlab::Layers), 5);
  EXPECT_EQ(slab->Get(TSlab::Thickness), 0.5);
  EXPECT_FALSE(slab->Get(TSlab::Loaded));
  EXPECT_EQ(slab->Get(TSlab::Tint), 0);
  EXPECT_EQ(slab->StoredValueSlotOfKey(TSlab::Label), nullptr);  // texts live in their property
  EXPECT_EQ(slab->Get(TSlab::Label), "");
  // Reading the text made the property objects: the slots now go through them.
  EXPECT_EQ(slab->StoredValueSlotOfKey(TSlab::Layers), nullptr);
  // The values must survive the change from direct slot to property object.
  EXPECT_EQ(slab->Property(TSlab::Layers).Value(), 5);
  EXPECT_EQ(slab->Property(TSlab::Thickness).Value(), 0.5);
}

TEST_F(TKeysFixture, SetGoesThroughThePropertyWithUndoAndOneNotification) {
  // Creation runs with undo recording locked and the stacks are cleared afterwards, so the count
  // of 1 below can come from Set alone.
  manager.LockRevert();
  auto slab = VrkNew<TSlab>(&manager);
  manager.UnlockRevert();
  manager.ClearRevertStacks();
  slab->AttachObserver(&observer);
  // The limits apply before the value is stored and before the undo entry is named: 42 becomes 10,
  // and the entry says "10".
  slab->Set(TSlab::Layers, 42);  // clamped to the limits
  EXPECT_EQ(slab->Get(TSlab::Layers), 10);
  EXPECT_EQ(notifications, 1);
  ASSERT_EQ(manager.UndoCount(), 1);
  EXPECT_EQ(manager.GetUndoName(0), "Set Slab_1.Layers to \"10\"");
  // Compared with the stored value 10, not with the 42 first asked for.
  slab->Set(TSlab::Layers, 10);  // equal: nothing
  EXPECT_EQ(manager.UndoCount(), 1);
  EXPECT_EQ(notifications, 1);
  // The value the property shows is the one in the object.
  TVarRec saved;
  slab->GetIntrinsicPropertyByName("Layers")->SaveValue(saved);
  EXPECT_EQ(VarRecAsInteger(saved), 10);
  // Undo goes back to 5, the start value that the lower limit gave, not to 0.
  manager.Undo();
  EXPECT_EQ(slab->Get(TSlab::Layers), 5);
  manager.Redo();
  EXPECT_EQ(slab->Get(TSlab::Layers), 10);
  slab->DetachObserver(&observer);
}

// The keys are static and shared by both slabs, while the values belong to the object: setting
// Thickness on the first leaves the second at 0.5.
TEST_F(TKeysFixture, EachObjectHasItsOwnValuesAndPropertiesDecideOnceMade) {
  auto first = VrkNew<TSlab>(nullptr);
  auto second = VrkNew<TSlab>(nullptr);
  first->Set(TSlab::Thickness, 1.25);
  first->Set(TSlab::Tint, 0x102030);
  EXPECT_EQ(first->Get(TSlab::Thickness), 1.25);
  EXPECT_EQ(second->Get(TSlab::Thickness), 0.5);
  // The stored colour has red in its lowest byte: 0x102030 means red 0x30, green 0x20, blue 0x10,
  // which reads 0x302010 with red in front.
  EXPECT_EQ(first->Property(TSlab::Tint).AsRGBCodedInteger(), 0x302010);
  // A disabled Boolean answers through its property.
  first->Property(TSlab::Loaded).SetFalseDisabled(true);
  // Loaded was never set and still holds false. Get answers true because it asks the property,
  // which may not answer a disabled value; reading the stored value directly would give false.
  EXPECT_TRUE(first->Get(TSlab::Loaded));
  // Copying the properties copies the values held in the objects.
  second->CopyIntrinsicPropertiesFrom(*first, {});
  EXPECT_EQ(second->Get(TSlab::Thickness), 1.25);
  EXPECT_EQ(second->Get(TSlab::Tint), 0x102030);
}

TEST_F(TKeysFixture, KeysWorkOnSubclassesAndRefuseOtherClasses) {
  auto roof = VrkNew<TRoofSlab>(nullptr);
  roof->Set(TSlab::Layers, 7);
  EXPECT_EQ(roof->Get(TSlab::Layers), 7);
  auto prestressed = VrkNew<TPrestressedSlab>(nullptr);
  prestressed->Set(TPrestressedSlab::Force, 12.5);
  EXPECT_EQ(prestressed->Get(TPrestressedSlab::Force), 12.5);
  auto other = VrkNew<TOtherThing>(nullptr);
  // Written out instead of EXPECT_THROW because the message is checked too; it must name the class
  // asked and the missing property. FAIL is reached if Get does not throw.
  try {
    other->Get(TSlab::Layers);
    FAIL();
  } catch (const EVrkException& error) {
    EXPECT_STREQ(error.what(), "The class TOtherThing declares no property Layers");
  }
  // Both classes descend from TSlab, but Force belongs to the sibling, so the key is refused here
  // as well.
  EXPECT_THROW(roof->Get(TPrestressedSlab::Force), EVrkException);
}

// Inserts a property in front of the slab's own, so the keys' declarations
// move in the list of the modified class.
class TInsertInFront : public TIntrPropDeclarationsModifier {
 public:
  const TClassDescriptor& ModifiedClass() const override { return TRoofSlab::StaticClass(); }
  void Modify(TVrkIntrinsicPropertyDeclarationList& declarations) const override {
    // Index 4 is the place just behind the four inherited declarations, so Layers and the keys
    // after it move up by one.
    declarations.Insert(4, std::make_unique<TVrkIntrinsicPropertyDeclaration>("Inserted", TIPInteger::StaticClass(),
                                                                              TVrkIntrinsicPropertyConfig{}, ""));
  }
  std::string ClassName() const override { return "TInsertInFront"; }
};

// A key remembers the position of its declaration, but that position holds for one class list. In
// the list of TSlab Tint is at 7; in the modified list of TRoofSlab it is at 8, and 7 is Loaded.
TEST_F(TKeysFixture, AKeyFindsItsDeclarationWhereAModifierMovedIt) {
  // Registered by address, so it is static and stays valid beyond the test body.
  static TInsertInFront modifier;
  auto slab = VrkNew<TSlab>(nullptr);
  slab->Set(TSlab::Tint, 3);  // caches the position in TSlab's list
  TIntrPropDeclarationModifiers().RegisterAssociationClass(&modifier);
  auto roof = VrkNew<TRoofSlab>(nullptr);
  EXPECT_EQ(roof->IntrinsicPropertyDeclarations().GetIndexOfDeclarationFor("Tint"), 8);
  roof->Set(TSlab::Tint, 4);
  EXPECT_EQ(roof->Get(TSlab::Tint), 4);
  // Setting Tint on the roof must not disturb the slab, whose list was not modified.
  EXPECT_EQ(slab->Get(TSlab::Tint), 3);
  EXPECT_EQ(roof->GetIntrinsicPropertyByName("Inserted")->Owner(), roof.get());
  // The registry is shared by the whole program; left registered, the modifier would go on
  // changing TRoofSlab in later tests.
  TIntrPropDeclarationModifiers().UnregisterAssociationClass(&modifier);
}

// A declaration class, not an object class: the table loop must put it into the registry for
// declaration classes.
class TTestDeclaration : public TVrkIntrinsicPropertyDeclaration {
  VRK_CLASS(TTestDeclaration, .typeName = "DeclarationTest")
 public:
  using TVrkIntrinsicPropertyDeclaration::TVrkIntrinsicPropertyDeclaration;
};

TEST(ClassTableTest, RegistersObjectAndDeclarationClassesInOneLoop) {
  // The entries are the StaticClass functions themselves, not the descriptors they return.
  const TClassTableEntry table[] = {&TSlab::StaticClass, &TOtherThing::StaticClass, &TTestDeclaration::StaticClass};
  RegisterClassTable(table);
  // Type names are found whatever their case: "slab" finds "Slab".
  EXPECT_EQ(TVrkObjectClassRegistry().GetClassByTypeName("slab"), &TSlab::StaticClass());
  EXPECT_EQ(TVrkObjectClassRegistry().GetClassByTypeName("OtherThing"), &TOtherThing::StaticClass());
  EXPECT_EQ(TVrkIntrinsicPropertyDeclarationClassRegistry::GetClassByTypeName("declarationtest"),
            &TTestDeclaration::StaticClass());
  EXPECT_THROW(RegisterClassTable(table), EVrkException);  // registered twice
  // Takes the classes out of both registries again, so that other tests can register the same type
  // names.
  UnregisterClassTable(table);
  EXPECT_EQ(TVrkObjectClassRegistry().GetClassByTypeName("slab"), nullptr);
  EXPECT_EQ(TVrkIntrinsicPropertyDeclarationClassRegistry::GetClassByTypeName("DeclarationTest"), nullptr);
}

}  // namespace
}  // namespace vrk::objectmodel
