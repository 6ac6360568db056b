#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "materials/base/material.h"
#include "materials/base/material_colors.h"
#include "materials/base/material_declarations.h"
#include "materials/base/material_list.h"
#include "materials/tests/material_test_classes.h"
#include "objectmodel/undo.h"

namespace vrk::materials {
namespace {

using objectmodel::VrkNew;
using testing::TTestMaterial;
using testing::TTestSoil;
using testing::TTestSubMaterial;

class MaterialBase : public ::testing::Test, public testing::TMaterialTestBase {
 protected:
  objectmodel::TVrkOwned<TTestMaterial> NewMaterial() { return VrkNew<TTestMaterial>(&Manager); }
  int UndoCount() const { return Manager.RevertStacksManager()->UndoCount(); }
};

TEST_F(MaterialBase, NewMaterialIsInitialisedAndUpdatedOnce) {
  auto material = NewMaterial();
  EXPECT_EQ(material->Identification(), "<NoName>");
  EXPECT_EQ(material->GetCaption(), "<NoName>");
  EXPECT_EQ(material->GetObjectTypeName(), "Material");
  EXPECT_FALSE(material->SuspendUpdatingParameters());
  EXPECT_EQ(material->Triggers, std::vector<TMatPropKind>{ppInitialize});
  // Not a class of any palette row: the "others" palette holds black only.
  EXPECT_EQ(material->Color(), 0);
  // Each parameter shows as a property named by its identifier.
  auto* eref = dynamic_cast<TIPMatParameter*>(material->GetIntrinsicPropertyByName("Eref"));
  ASSERT_NE(eref, nullptr);
  EXPECT_EQ(eref->Parameter(), material->GetParameter(ppERef));
  EXPECT_EQ(material->GetIntrinsicPropertyByEnum(ppPhi)->GetName(), "phi");
  EXPECT_EQ(material->GetIntrinsicPropertyByEnum(ppColor)->GetName(), "Colour");
  EXPECT_EQ(material->GetIntrinsicPropertyByEnum(ppUser)->GetName(), "User3");
  EXPECT_EQ(material->GetIntrinsicPropertyByEnum(ppNu), nullptr);
  EXPECT_TRUE(material->HasUserParameter());
}

TEST_F(MaterialBase, DeclaredPropertiesFollowTheInheritedOnes) {
  // The first instance of a class declares the properties of its parameters.
  auto material = NewMaterial();
  const auto& declarations = objectmodel::ClassIntrinsicPropertyDeclarations(TTestMaterial::StaticClass());
  std::vector<std::string> names;
  for (const auto& declaration : declarations.Items()) names.push_back(declaration->OriginalName());
  const std::vector<std::string> expected = {"Name",   "TypeName",       "Comments", "UserFeatures", "MaterialName",
                                             "Colour", "MaterialNumber", "Eref",     "phi",          "einit",
                                             "Rinter", "gammaSat",       "User3"};
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(declarations.GetDeclarationFor("Comments")->IsAdvanced());
  EXPECT_TRUE(declarations.GetDeclarationFor("MaterialName")->IsAdvanced());
  EXPECT_TRUE(declarations.GetDeclarationFor("MaterialNumber")->ReadOnly());
  EXPECT_EQ(declarations.GetDeclarationFor("MaterialName")->Caption(), "Identification");
  EXPECT_EQ(MatPropKindOfDeclaration(declarations.GetDeclarationFor("Colour")), ppColor);
  EXPECT_EQ(MatPropKindOfDeclaration(declarations.GetDeclarationFor("Comments")), ppNull);
}

TEST_F(MaterialBase, ValuesAreStoredClampedAndShownByTheirKindOfValue) {
  auto material = NewMaterial();
  TMatParameter& phi = *material->GetParameter(ppPhi);
  TMatParameter& einit = *material->GetParameter(ppEinit);
  struct TCase {
    TMatParameter* Parameter;
    double Shown;
    double Stored;
    double ShownBack;
  };
  const TCase cases[] = {
      {&phi, 30.0, 0.5, 30.0},
      {&phi, -5.0, 0.0, 0.0},  // the negative sine is clamped to phi's lower limit 0
      {&phi, 89.0, std::sin(89.0 * M_PI / 180.0), 89.0},
      {&einit, 1.0, 0.5, 1.0},
      {&einit, 0.0, 0.0, 0.0},
  };
  for (const TCase& c : cases) {
    c.Parameter->Value().SetPresentationValue(c.Shown);
    EXPECT_NEAR(c.Parameter->Value().ValueInStandardUnits(), c.Stored, 1e-12) << c.Shown;
    EXPECT_NEAR(c.Parameter->Value().PresentationValue(), c.ShownBack, 1e-9) << c.Shown;
  }
  // A value of the parameter's kind of value, converted without storing it.
  EXPECT_NEAR(phi.MaterialCaseValueInTargetUnits(30.0, nullptr), 0.5, 1e-12);
  EXPECT_NEAR(einit.MaterialCaseValueInTargetUnits(3.0, nullptr), 3.0, 1e-12);  // plain value object
  EXPECT_EQ(material->GetParameter(ppRInter)->Value().PresentationAsText(), "0.01 ");
  // A kind whose range excludes 0 starts at its nearer limit.
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppRInter), 0.01);
  // ppUser has the limits -1E38 and 1E38: an ordinary value passes.
  material->GetParameter(ppUser)->Value().SetPresentationValue(-7.5);
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppUser), -7.5);
}

TEST_F(MaterialBase, ParameterNamesAndCaptions) {
  auto material = NewMaterial();
  material->SetName("Sand");
  const TMatParameter& user = *material->GetParameter(ppUser);
  EXPECT_EQ(user.Description(), "User3");
  EXPECT_EQ(user.ExtendedDescription(), "User-defined 3");
  EXPECT_EQ(material->GetParameter(ppERef)->GetName(), "Sand.Eref");
  EXPECT_EQ(material->GetParameter(ppERef)->GetCaption(), "E");
  EXPECT_TRUE(user.IsDerived());
  EXPECT_FALSE(material->GetParameter(ppERef)->IsDerived());
  EXPECT_EQ(material->IdentificationAndName(), "<NoName> [Sand]");
}

TEST_F(MaterialBase, VisibilityAndEditabilityFollowTheMaterialProperty) {
  auto material = NewMaterial();
  TMatParameter& eref = *material->GetParameter(ppERef);
  objectmodel::TVrkIntrinsicProperty& property = *material->GetIntrinsicPropertyByName("Eref");
  eref.SetEditable(false);
  EXPECT_TRUE(property.ReadOnly_Internal());
  EXPECT_FALSE(eref.Editable());
  eref.SetEditable(true);
  property.SetNotPublished(true);
  EXPECT_FALSE(eref.Visible());
  EXPECT_FALSE(eref.Editable());  // an invisible parameter is not editable
  EXPECT_TRUE(eref.Editable_IgnoreVisibility());
  material->SetParametersVisibleAndEditable({ppERef, ppColor, ppNu}, true, false);
  EXPECT_TRUE(eref.Visible());
  EXPECT_FALSE(eref.Editable());
  EXPECT_TRUE(material->GetIntrinsicPropertyByEnum(ppColor)->ReadOnly_Internal());
  material->MakeAllPropertiesWritable(false);
  EXPECT_TRUE(eref.Editable());
  material->MakeAllPropertiesReadOnly();
  EXPECT_FALSE(eref.Editable());
  EXPECT_TRUE(material->GetIntrinsicPropertyByEnum(ppMaterialName)->ReadOnly_Internal());
}

TEST_F(MaterialBase, SetParameterValueIsOneUndoStepAndSkipsEqualValues) {
  auto material = NewMaterial();
  Manager.ClearRevertStacks();
  material->Triggers.clear();
  material->SetParameterValue(ppERef, 0.0);  // already 0
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_TRUE(material->Triggers.empty());
  material->SetParameterValue(ppERef, 5000.0);
  EXPECT_EQ(UndoCount(), 1);
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppERef), 5000.0);
  ASSERT_FALSE(material->Triggers.empty());
  EXPECT_EQ(material->Triggers.back(), ppERef);
  // Undo brings the value back.
  Manager.Undo();
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppERef), 0.0);
  Manager.Redo();
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppERef), 5000.0);
  // A NaN always counts as a change.
  material->Triggers.clear();
  material->SetParameterValue(ppERef, std::numeric_limits<double>::quiet_NaN());
  material->SetParameterValue(ppERef, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(material->Triggers.size(), 4u);  // value change and explicit update, twice
  // Missing parameters: nothing happens, 0 answers.
  material->SetParameterValue(ppNu, 0.3);
  material->SetParameterWithIdValue(ppUser, 1, 2.0);
  EXPECT_EQ(material->GetParameterValue(ppNu), 0.0);
  EXPECT_EQ(material->GetParameterWithIdValue(ppUser, 1), 0.0);
  material->SetParameterWithIdValue(ppUser, 3, 2.0);
  EXPECT_EQ(material->GetParameterWithIdValue(ppUser, 3), 2.0);
}

TEST_F(MaterialBase, UpdateCycleNeverNestsAndEndsAlsoWhenTheUpdateFails) {
  auto material = NewMaterial();
  int begins = 0;
  int ends = 0;
  objectmodel::TObserver beginObserver([&](objectmodel::TRootObject*) { ++begins; });
  objectmodel::TObserver endObserver([&](objectmodel::TRootObject*) { ++ends; });
  material->BeginUpdateObservable().AttachObserver(&beginObserver);
  material->EndUpdateObservable().AttachObserver(&endObserver);

  material->SetSuspendUpdatingParameters(true);
  material->UpdateParameters(ppERef);
  EXPECT_EQ(begins + ends, 0);
  material->SetSuspendUpdatingParameters(false);

  material->FailNextUpdate = true;
  EXPECT_THROW(material->UpdateParameters(ppERef), std::runtime_error);
  EXPECT_EQ(begins, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(material->SuspendUpdatingParameters());
  material->Triggers.clear();
  material->UpdateParameters(ppPhi);
  EXPECT_EQ(material->Triggers, std::vector<TMatPropKind>{ppPhi});
  EXPECT_EQ(ends, 2);
}

TEST_F(MaterialBase, ChangedPropertyReportsItsKind) {
  auto material = NewMaterial();
  material->Triggers.clear();
  material->SetColor(0x123456);
  material->SetComments("remark");
  EXPECT_EQ(material->Triggers, (std::vector<TMatPropKind>{ppColor, ppNull}));
}

TEST_F(MaterialBase, ArraysOfDoubles) {
  auto list = VrkNew<TVrkMaterialList>(&Manager, true);
  auto* material = static_cast<TTestMaterial*>(list->CreateMaterial(&TTestMaterial::StaticClass(), true, smNone0));
  // Standard units are N and m; the list shows kN, the file is in MN.
  runtime::units::TUnitConverter fileUnits;
  fileUnits.Force().SetProjectUnit("MN");
  material->GetParameter(ppERef)->Value().SetPresentationValue(2.0);
  EXPECT_DOUBLE_EQ(material->GetParameter(ppERef)->Value().ValueInStandardUnits(), 2000.0);
  material->GetParameter(ppPhi)->Value().SetPresentationValue(30.0);
  std::vector<double> saved(8, -1.0);
  material->SaveToArrayOfDoubles(saved, &fileUnits);
  EXPECT_DOUBLE_EQ(saved[testing::kERefPos], 0.002);
  EXPECT_NEAR(saved[testing::kPhiPos], 0.5, 1e-12);  // angles stay sines
  EXPECT_DOUBLE_EQ(saved[testing::kRInterPos], 0.01);
  EXPECT_EQ(saved[4], 0.0);  // no parameter there
  EXPECT_EQ(saved[7], 0.0);

  material->Triggers.clear();
  const std::vector<double> shorter = {0.003, 0.0};
  material->LoadFromArrayOfDoubles(shorter, &fileUnits);
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppERef), 3.0);
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppPhi), 0.0);
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppRInter), 0.01);  // beyond the array: unchanged
  EXPECT_EQ(material->Triggers.back(), ppInitialize);

  std::vector<double> shown(6);
  material->SaveToArrayOfPresentationValues(shown);
  EXPECT_DOUBLE_EQ(shown[testing::kERefPos], 3.0);
  const std::vector<double> presentation = {4.0, 30.0, 1.0, 0.5, 0.0, 18.0};
  material->LoadFromArrayOfPresentationValues(presentation);
  EXPECT_NEAR(material->GetParameter(ppPhi)->Value().ValueInStandardUnits(), 0.5, 1e-12);
  EXPECT_NEAR(material->GetParameter(ppEinit)->Value().ValueInStandardUnits(), 0.5, 1e-12);
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppGammaSat), 18.0);
}

TEST_F(MaterialBase, ReadRunsTheReaderThenACompleteUpdate) {
  auto material = NewMaterial();
  material->Triggers.clear();
  material->Read([](TVrkMaterial& read) {
    read.SetSuspendUpdatingParameters(true);
    read.GetParameter(ppERef)->SetStorageValue(7.0, nullptr);
    read.SetSuspendUpdatingParameters(false);
  });
  EXPECT_EQ(material->GetParameterValue(ppERef), 7.0);
  EXPECT_EQ(material->Triggers, std::vector<TMatPropKind>{ppInitialize});
}

TEST_F(MaterialBase, DamagedArraysLoadWithoutACrash) {
  auto material = NewMaterial();
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<double> damaged = {inf, -inf, nan, 1e300, -1e300, nan};
  material->LoadFromArrayOfDoubles(damaged, nullptr);
  EXPECT_EQ(material->GetParameterValue(ppERef), 1e38);  // clamped to the kind's bounds
  EXPECT_EQ(material->GetParameter(ppPhi)->Value().ValueInStandardUnits(), 0.0);
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppRInter), 1.0);
  EXPECT_TRUE(std::isnan(material->GetParameterValue(ppGammaSat)));  // kept, not invented
  std::vector<double> saved(6);
  material->SaveToArrayOfDoubles(saved, nullptr);
  EXPECT_EQ(saved[testing::kERefPos], 1e38);
}

TEST_F(MaterialBase, SavedValuesByKindOfAMissingParameter) {
  auto material = NewMaterial();
  runtime::units::TUnitConverter fileUnits;
  fileUnits.Force().SetProjectUnit("kN");
  material->SetValueFromSaved(ppERef, &fileUnits, 4.0);
  EXPECT_DOUBLE_EQ(material->GetSaveValue(ppERef, nullptr), 4000.0);
  EXPECT_DOUBLE_EQ(material->GetSaveValue(ppERef, &fileUnits), 4.0);
  // The material has no ppNu: the getter answers 0, the setter does nothing.
  EXPECT_EQ(material->GetSaveValue(ppNu, &fileUnits), 0.0);
  material->SetValueFromSaved(ppNu, &fileUnits, 0.3);
  EXPECT_EQ(material->GetParameter(ppNu), nullptr);
}

TEST_F(MaterialBase, ValidationReportsThroughTheCallback) {
  struct TEvent {
    TValidateEventType Type;
    std::string Text;
    TMatPropKind Kind;
    int Indexer;
  };
  auto material = NewMaterial();
  std::vector<TEvent> events;
  TValidateEventFunc record = [&](TValidateEventType type, const std::string& text, TMatPropKind kind, int indexer) {
    events.push_back({type, text, kind, indexer});
    return true;
  };
  EXPECT_TRUE(material->Validate(record));
  EXPECT_TRUE(events.empty());
  material->SetIdentification(" \t ");
  EXPECT_FALSE(material->Validate(record));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Type, veError);
  EXPECT_EQ(events[0].Text, "Please enter a model name.");
  EXPECT_EQ(events[0].Kind, ppMaterialName);
  EXPECT_EQ(events[0].Indexer, -1);
  EXPECT_FALSE(material->Validate(nullptr));
}

TEST(MaterialValidation, ReportValidationRules) {
  struct TCase {
    const char* Name;
    bool Failed;
    TValidateEventType Type;
    bool HasCallback;
    bool CallbackAnswer;
    bool ContinueBefore;
    bool ExpectedContinue;
    bool ExpectedResult;
    int ExpectedCalls;
  };
  const TCase cases[] = {
      {"passed check", false, veError, true, false, true, true, true, 0},
      {"error without callback", true, veError, false, true, true, true, false, 0},
      {"warning without callback", true, veWarning, false, true, true, true, true, 0},
      {"warning let pass", true, veWarning, true, true, true, true, true, 1},
      {"warning stopped", true, veWarning, true, false, true, false, false, 1},
      {"error let pass", true, veError, true, true, true, true, false, 1},
      {"already stopped", true, veError, true, true, false, false, true, 0},
  };
  for (const TCase& c : cases) {
    int calls = 0;
    TValidateEventFunc callback;
    if (c.HasCallback) {
      callback = [&](TValidateEventType, const std::string&, TMatPropKind, int) {
        ++calls;
        return c.CallbackAnswer;
      };
    }
    bool continueValidating = c.ContinueBefore;
    bool result = true;
    ReportValidation(c.Failed, c.Type, "text", callback, ppNu, continueValidating, result, -1);
    EXPECT_EQ(continueValidating, c.ExpectedContinue) << c.Name;
    EXPECT_EQ(result, c.ExpectedResult) << c.Name;
    EXPECT_EQ(calls, c.ExpectedCalls) << c.Name;
  }
}

TEST_F(MaterialBase, CopyTakesValuesIdentificationAndIndex) {
  auto material = NewMaterial();
  material->SetIdentification("Clay");
  material->SetMatIndex(7);
  material->GetParameter(ppPhi)->Value().SetPresentationValue(25.0);
  material->GetParameter(ppERef)->SetEditable(false);
  auto copy = material->CreateCopy(&Manager);
  auto* typed = dynamic_cast<TTestMaterial*>(copy.get());
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->Identification(), "Clay");
  EXPECT_EQ(typed->MatIndex(), 7);
  EXPECT_NEAR(typed->GetParameterValue(ppPhi), 25.0, 1e-9);
  EXPECT_FALSE(typed->GetParameter(ppERef)->Editable());
  EXPECT_FALSE(typed->SuspendUpdatingParameters());
  EXPECT_NE(typed->GetParameter(ppPhi), material->GetParameter(ppPhi));
}

TEST_F(MaterialBase, UnimplementedNamesRaise) {
  auto material = NewMaterial();
  try {
    material->GetMaterialTypeName();
    FAIL();
  } catch (const EMaterialError& error) {
    EXPECT_STREQ(error.what(), "Implement GetMaterialTypeName for TTestMaterial");
  }
  EXPECT_THROW(material->GetMaterialGroupName(), EMaterialError);
}

TEST_F(MaterialBase, UserDefinedParameterReadsTheModelOnlyWithinItsList) {
  auto soil = VrkNew<TTestSoil>(&Manager);
  runtime::units::TUnitConverter converter;
  soil->SetPresentationUnitConverter(&converter);
  auto& parameter = static_cast<TMatParameterUserDefined&>(*soil->GetParameter(ppUser));
  // Without a model: the kind's own caption and unit.
  EXPECT_EQ(parameter.GetUnitPrototype(&converter), &converter.GetUnit(runtime::units::unDummy));

  soil->Model = std::make_unique<TUserModel>();
  soil->Model->Parameters = {{"Young", "F/L^2"}, {"Angle", "DEG"}};
  EXPECT_EQ(parameter.GetCaption(), "Young");
  EXPECT_EQ(parameter.GetUnitPrototype(&converter), &converter.GetUnit(runtime::units::unPressure));
  EXPECT_EQ(parameter.GetUnitPrototype(nullptr), nullptr);

  // Outside 1 to the list's count the parameter keeps the plain caption.
  struct TCase {
    int Indexer;
    bool FromModel;
    runtime::units::TUnit Unit;
  };
  const TCase cases[] = {{2, true, runtime::units::unAngle},
                         {3, false, runtime::units::unDummy},  // past the list
                         {0, false, runtime::units::unDummy},
                         {-1, false, runtime::units::unDummy}};
  for (const TCase& c : cases) {
    auto* other = static_cast<TMatParameterUserDefined*>(
        soil->AddParameter(VrkNew<TMatParameterUserDefined>(soil.get(), ppUser, -1, true, true, c.Indexer)));
    EXPECT_EQ(other->GetCaption(), c.FromModel ? std::string("Angle") : other->TMatParameter::GetCaption())
        << c.Indexer;
    EXPECT_EQ(other->GetUnitPrototype(&converter), &converter.GetUnit(c.Unit)) << c.Indexer;
  }
  soil->Model->Parameters[0].Units = "kN/m^2";
  EXPECT_EQ(parameter.GetUnitPrototype(&converter), &converter.GetUnit(runtime::units::unDummy));
  EXPECT_EQ(parameter.GetPresentationUnitSymbol(), converter.GetUnit(runtime::units::unDummy).SymbolicProjectUnit());
}

// The property of a kind as a plain walk over the property list finds it:
// the first parameter property whose parameter has the kind, else the one
// named by the kind.
objectmodel::TVrkIntrinsicProperty* PropertyByWalk(const TVrkMaterial& material, TMatPropKind kind) {
  for (int i = 0; i < material.IntrinsicPropertiesCount(); ++i) {
    auto* property = dynamic_cast<TIPMatParameter*>(material.GetIntrinsicProperty(i));
    if (property != nullptr && property->Parameter() != nullptr && property->Parameter()->ParameterType() == kind)
      return property;
  }
  return material.GetIntrinsicPropertyByName(TVrkMaterial::PropertyName(kind));
}

TEST_F(MaterialBase, PropertyOfKindFollowsChangesOfTheProperties) {
  auto material = NewMaterial();
  const TMatPropKind kinds[] = {ppERef, ppPhi, ppEinit, ppRInter, ppGammaSat, ppUser, ppColor, ppNu, ppNull};
  objectmodel::TVrkIntrinsicPropertyList& list = material->GetIntrinsicPropertyList();
  auto propertyOf = [&](const std::string& name) {
    auto* property = dynamic_cast<TIPMatParameter*>(material->GetIntrinsicPropertyByName(name));
    EXPECT_NE(property, nullptr) << name;
    return property;
  };
  TMatParameter* gammaSat = material->GetParameter(ppGammaSat);
  objectmodel::TVrkOwned<TMatParameter> extracted;
  // Each step changes the list or what a property refers to after every
  // kind has been looked up once.
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"unchanged", [] {}},
      {"phi refers to gammaSat", [&] { propertyOf("phi")->SetValue(gammaSat); }},
      {"a first property refers to Eref",
       [&] {
         const objectmodel::TVrkIntrinsicPropertyDeclaration* declaration = nullptr;
         material->IntrinsicPropertyDeclarations().GetIndexAndDeclarationFor("Eref", declaration);
         ASSERT_NE(declaration, nullptr);
         auto property = declaration->CreateInstanceOfProperty(material.get());
         list.Insert(0, property.get());
         static_cast<TIPMatParameter*>(property.release())->SetValue(material->GetParameter(ppRInter));
       }},
      {"einit removed", [&] { list.Remove(propertyOf("einit")); }},
      {"gammaSat extracted", [&] { extracted = material->ExtractParameter(gammaSat); }},
      {"gammaSat freed", [&] { extracted.reset(); }},
      {"a parameter added",
       [&] { material->AddParameter(VrkNew<TMatParameter>(material.get(), ppNu, -1, true, true)); }},
  };
  for (const auto& [name, change] : steps) {
    for (const TMatPropKind kind : kinds) material->GetIntrinsicPropertyByEnum(kind);
    change();
    for (const TMatPropKind kind : kinds) {
      EXPECT_EQ(material->GetIntrinsicPropertyByEnum(kind), PropertyByWalk(*material, kind))
          << name << ", kind " << kind;
      // Asked again, from what the first look-up kept.
      EXPECT_EQ(material->GetIntrinsicPropertyByEnum(kind), PropertyByWalk(*material, kind))
          << name << ", kind " << kind;
    }
  }
  // The first of two properties of one kind.
  EXPECT_EQ(material->GetIntrinsicPropertyByEnum(ppRInter), list.GetItem(0));
}

TEST(UserUnitSymbols, DictionaryIsComplete) {
  namespace un = runtime::units;
  const auto& symbols = UserUnitSymbols();
  EXPECT_EQ(symbols.size(), 21u);
  EXPECT_EQ(symbols.at("F/L2"), un::unPressure);
  EXPECT_EQ(symbols.at("FL2/L"), un::unBendingStiffnessPerLength);
  EXPECT_EQ(symbols.at("FL/L"), un::unBendingMomentPerLength);
  EXPECT_EQ(symbols.at("F/L/L"), un::unLinloadPerLength);
  EXPECT_EQ(symbols.at("/TEMP"), un::unPerTemperature);
  EXPECT_EQ(symbols.at("TEMPINKELVIN"), un::unTemperatureAlwaysKelvin);
  EXPECT_EQ(symbols.at("%"), un::unPercentage);
  EXPECT_EQ(symbols.count("f/l2"), 0u);  // keys compare case-sensitively
}

TEST(MatParameterProperty, ComparesPresentationValues) {
  objectmodel::TVrkObjectManager manager;
  auto a = VrkNew<TTestMaterial>(&manager);
  auto b = VrkNew<TTestMaterial>(&manager);
  auto& pa = *a->GetIntrinsicPropertyByEnum(ppERef);
  auto& pb = *b->GetIntrinsicPropertyByEnum(ppERef);
  EXPECT_TRUE(pa.HasSameValueAs(pb));
  b->SetParameterValue(ppERef, 10.0);
  EXPECT_FALSE(pa.HasSameValueAs(pb));
  objectmodel::TVarRec saved;
  EXPECT_TRUE(pb.SaveValue(saved));
  EXPECT_EQ(std::get<double>(saved.Value), 10.0);
  EXPECT_EQ(pa.CompareValues(objectmodel::ExtendedVarRec(1.0), objectmodel::ExtendedVarRec(2.0)), 1);
  EXPECT_EQ(pa.CompareValues(objectmodel::ExtendedVarRec(2.0), objectmodel::ExtendedVarRec(1.0)), -1);
  EXPECT_EQ(pa.CompareValues(objectmodel::IntegerVarRec(1), objectmodel::ExtendedVarRec(2.0)), 0);
  pa.AssignContents(pb);
  EXPECT_EQ(a->GetParameterValue(ppERef), 10.0);
}

}  // namespace
}  // namespace vrk::materials
