/*
 * Checks the material sets for plates, geogrids, anchors, springs, beams and embedded beams: what
 * they derive from their inputs, what they show, and what they report as errors. Each test gets a
 * fresh fixture that installs a material client, and creates its sets through New. Values then go
 * in either one by one with SetParameterValue, which updates dependents at once, or as a batch
 * through ReadValues, which updates once at the end. The results are read back as parameter
 * values, visibility and editability, or gathered by ValidationReports and compared in order.
 * Client switches for thermal and 3D must be set before a set is made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "materials/client/material_client.h"
#include "materials/kinds/elastoplastic_tables.h"
#include "materials/structures/anchor_materials.h"
#include "materials/structures/embedded_beam_materials.h"
#include "materials/structures/geogrid_material.h"
#include "materials/structures/plate_materials.h"
#include "materials/tests/material_test_classes.h"
#include "objectmodel/class_registry.h"
#include "objectmodel/observer.h"
#include "objectmodel/property_kinds.h"
#include "runtime/number_format.h"

namespace vrk::materials {
namespace {

using objectmodel::VrkNew;

// One validation error: its text and the parameter it is attached to. The defaulted equality lets
// whole vectors be compared, so a wrong order, a missing report or an extra one fails a test as
// surely as a wrong text.
struct TReport {
  std::string Text;
  TMatPropKind Kind;
  bool operator==(const TReport&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TReport.
// Without it a failed comparison would print the raw bytes of the struct.
void PrintTo(const TReport& report, std::ostream* os) { *os << "{" << report.Text << ", " << report.Kind << "}"; }

// Every report of a validation (all of them are errors), in order.
std::vector<TReport> ValidationReports(TVrkMaterial& material, bool* result = nullptr) {
  // The callback answers true every time, because false would end the validation at the first
  // error and the list would be cut short.
  std::vector<TReport> reports;
  const bool valid =
      material.Validate([&](TValidateEventType type, const std::string& text, TMatPropKind kind, int indexer) {
        EXPECT_EQ(type, veError) << text;
        EXPECT_EQ(indexer, -1) << text;
        reports.push_back({text, kind});
        return true;
      });
  // The verdict is passed out separately, so a test can check that Validate itself returned false
  // and not just that reports arrived.
  if (result != nullptr) *result = valid;
  return reports;
}

// A report's text is the statement and the advice joined by a carriage return and a line feed; the
// tests compare it exactly, down to a missing exclamation mark.
std::string Message(const std::string& statement, const std::string& advice) { return statement + "\r\n" + advice; }

// Fills values as the material-file reader does, then the complete update.
void ReadValues(TVrkMaterial& material, std::initializer_list<std::pair<TMatPropKind, double>> values) {
  // Inside Read the single values start no update, so dependent values are worked out once from
  // the complete batch. Setting the same values through SetParameterValue would recalculate after
  // each one, with the others still at their old values.
  material.Read([&](TVrkMaterial& target) {
    for (const auto& [kind, value] : values) target.SetValueFromSaved(kind, nullptr, value);
  });
}

// False has three possible causes: the class lacks the parameter, it is hidden, or it is locked. A
// test that needs to tell them apart has to ask GetParameter itself.
bool ShownAndEditable(const TVrkMaterial& material, TMatPropKind kind) {
  const TMatParameter* parameter = material.GetParameter(kind);
  return parameter != nullptr && parameter->Visible() && parameter->Editable();
}

// An absent parameter counts as not visible, so EXPECT_FALSE on this also passes for a kind that
// the class does not have.
bool Visible(const TVrkMaterial& material, TMatPropKind kind) {
  const TMatParameter* parameter = material.GetParameter(kind);
  return parameter != nullptr && parameter->Visible();
}

// GoogleTest builds a new fixture for each test, so a test may switch the client to thermal or 2D
// without putting it back.
class StructureMaterials : public ::testing::Test, public testing::TMaterialTestBase {
 protected:
  StructureMaterials() {
    auto client = std::make_unique<TMaterialClient>();
    // Thermal is off as the common starting point. It is set before the client is moved away, as
    // the local pointer is empty afterwards.
    client->SetThermal(false);
    SetMaterialClient(std::move(client));
  }
  // This body runs before the base classes are destroyed, so the client goes while the test base
  // still exists.
  ~StructureMaterials() override { FreeMaterialClient(); }

  // The caller owns the result. As a local of the test body it is destroyed before the fixture,
  // hence while Manager and the client are still there.
  template <class T>
  objectmodel::TVrkOwned<T> New() {
    return VrkNew<T>(&Manager);
  }
};

// Goes from the type name to the class descriptor and from there to an object, then checks that
// the object names itself consistently with the table.
TEST_F(StructureMaterials, EveryRegisteredClassIsMadeByItsTypeName) {
  struct TCase {
    const char* TypeName;
    const objectmodel::TClassDescriptor* Class;
    const char* MaterialType;
    const char* Group;
    const char* NameOfMaterial;
  };
  // The 2D and 3D anchors share all their display texts, and so do the two plates; the type name
  // alone tells them apart. For the embedded beam row, the type and the group have the same text.
  const TCase cases[] = {
      {"PlateMat2D", &TMatPlate2D::StaticClass(), "Plate", "Plates", "Plate"},
      {"GeogridMat", &TMatGeoGrid::StaticClass(), "Geogrid", "Geogrids", "Geogrid"},
      {"AnchorMat2D", &TMatAnchor2D::StaticClass(), "Anchor", "Anchors", "Anchor"},
      {"AnchorMat3D", &TMatAnchor3D::StaticClass(), "Anchor", "Anchors", "Anchor"},
      {"GroundAnchorMat", &TMatGroundAnchor::StaticClass(), "Ground anchor", "Ground anchors", "Ground anchor"},
      {"SpringMat", &TMatSpring::StaticClass(), "Spring", "Springs", "Spring"},
      {"PlateMat3D", &TMatPlate3D::StaticClass(), "Plate", "Plates", "Plate"},
      {"WallMat", &TMatWall::StaticClass(), "Wall", "Walls", "Wall"},
      {"FloorMat", &TMatFloor::StaticClass(), "Floor", "Floors", "Floor"},
      {"BeamMat", &TMatBeam::StaticClass(), "Beam", "Beams", "Beam"},
      {"EmbeddedBeamMat", &TMatEmbeddedPile::StaticClass(), "Embedded beam", "Embedded beams", "Embedded beam"},
      {"EmbeddedBeam2DMat", &TMatEmbeddedPile2D::StaticClass(), "Embedded beam row", "Embedded beam row",
       "Embedded beam row"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.TypeName);
    const objectmodel::TClassDescriptor* found = objectmodel::TVrkObjectClassRegistry().GetClassByTypeName(c.TypeName);
    // ASSERT rather than EXPECT, since found is dereferenced next. Comparing addresses shows that
    // the registry returns the class's own descriptor and not an equal one.
    ASSERT_EQ(found, c.Class);
    objectmodel::TVrkOwned<objectmodel::TVrkObject> object = found->Create(&Manager);
    auto* material = dynamic_cast<TVrkMaterial*>(object.get());
    ASSERT_NE(material, nullptr);
    // Create hands back a base pointer, so this confirms the actual class of the object and not
    // just that it is some material.
    EXPECT_EQ(&material->ClassType(), c.Class);
    EXPECT_EQ(material->GetObjectTypeName(), c.TypeName);
    EXPECT_EQ(material->GetMaterialTypeName(), c.MaterialType);
    EXPECT_EQ(material->GetMaterialGroupName(), c.Group);
    EXPECT_EQ(material->NameOfMaterial(), c.NameOfMaterial);
    EXPECT_EQ(material->Identification(), "<NoName>");
  }
}

// Sets made before and after the client's thermal switch are compared, so SetThermal has to
// precede the New calls that are meant to see it.
TEST_F(StructureMaterials, ThermalParametersFollowTheProjectAtInitialisation) {
  const TMatPropKinds thermal = {ppNonSoilSpecificHeatCapacity, ppNonSoilThermalConductivity, ppNonSoilDensity,
                                 ppThermalExpansion};
  auto plainGrid = New<TMatGeoGrid>();
  for (TMatPropKind kind : thermal) EXPECT_FALSE(Visible(*plainGrid, kind));
  // The geogrid shows a cross-section area along with the thermal parameters, so without thermal
  // it is hidden too.
  EXPECT_FALSE(Visible(*plainGrid, ppA));

  MaterialClient()->SetThermal(true);
  auto grid = New<TMatGeoGrid>();
  for (TMatPropKind kind : thermal) EXPECT_TRUE(ShownAndEditable(*grid, kind));
  EXPECT_TRUE(ShownAndEditable(*grid, ppA));
  auto anchor = New<TMatAnchor3D>();
  EXPECT_TRUE(ShownAndEditable(*anchor, ppA));
  // The ground anchor's area is its own derived parameter, not a thermal one.
  auto groundAnchor = New<TMatGroundAnchor>();
  for (TMatPropKind kind : thermal) EXPECT_TRUE(ShownAndEditable(*groundAnchor, kind));
  EXPECT_FALSE(Visible(*groundAnchor, ppA));
  // The two classes differ, so the list needs a common pointer type: ownership is released into
  // raw pointers here and taken up again by owned in each pass. Even with thermal on, these two
  // classes show none of the thermal parameters.
  for (TVrkMaterial* material : {static_cast<TVrkMaterial*>(New<TMatEmbeddedPile>().release()),
                                 static_cast<TVrkMaterial*>(New<TMatEmbeddedPile2D>().release())}) {
    objectmodel::TVrkOwned<TVrkMaterial> owned(material);
    for (TMatPropKind kind : thermal) EXPECT_FALSE(Visible(*owned, kind)) << owned->GetObjectTypeName();
  }
}

// Copying many values must reach observers as one change, and must bring along derived values as
// well as entered ones.
TEST_F(StructureMaterials, CopyingASetNotifiesOnce) {
  auto source = New<TMatPlate2D>();
  // G 1e6, nu 0.2 and d 0.5 give EA = 2 * 1.2 * 1e6 * 0.5 = 1.2e6, so the source holds a derived
  // value for the copy to carry.
  ReadValues(*source, {{ppGRef, 1e6}, {ppNu, 0.2}, {ppD, 0.5}, {ppMp, 500}});
  auto target = New<TMatPlate2D>();
  int notifications = 0;
  objectmodel::TObserver observer([&](objectmodel::TRootObject*) { ++notifications; });
  // Attached after the target is created, so notifications from its initialisation are not
  // counted.
  target->Observable()->AttachObserver(&observer);
  target->AssignContents(*source);
  EXPECT_EQ(notifications, 1);
  EXPECT_DOUBLE_EQ(target->GetParameterValue(ppEAy), source->GetParameterValue(ppEAy));
  EXPECT_DOUBLE_EQ(target->GetParameterValue(ppMp), 500);
}

// The callback's answer controls whether validation goes on, but not its verdict: the set is
// invalid either way.
TEST_F(StructureMaterials, ACallbackAnsweringFalseStopsTheReports) {
  auto plate = New<TMatPlate2D>();  // EA and EI are 0: two errors
  int reports = 0;
  EXPECT_FALSE(plate->Validate([&](TValidateEventType, const std::string&, TMatPropKind, int) {
    ++reports;
    return false;
  }));
  EXPECT_EQ(reports, 1);
  // A null callback is accepted, for callers that want just the verdict.
  EXPECT_FALSE(plate->Validate(nullptr));
}

// Follows the 2D plate from a stored array through edits in both directions: G, nu and d give EA
// and EI, and a changed EI gives back d and G.
TEST_F(StructureMaterials, Plate2DDerivations) {
  auto plate = New<TMatPlate2D>();
  // Read without direction-2 values: isotropic, with those of direction 1.
  // The stored array: G, nu, d, w, Mp, Np, Rayleigh alpha and beta, EA2, Np2.
  const double stored[] = {1e6, 0.2, 0.5, 0.0, 1e15, 1e10, 0.0, 0.0, 0.0, 0.0};
  plate->LoadFromArrayOfDoubles(stored, nullptr);
  // EA = 2 (1 + nu) G d and EI = EA d^2 / 12 (Python math: 1.2e6, 2.5e4).
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppEAy), 1.2e6);
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppEI), 2.5e4);
  // The zeros stored for EA2 and Np2 stand for missing direction-2 values, which is why the plate
  // comes out isotropic with both copied from direction 1.
  EXPECT_TRUE(plate->IsIsotropic());
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppEA2), 1.2e6);
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppNp2), 1e10);
  // Mp at 1e15 and Np at 1e10 count as unlimited strength, so the plate is elastic and has no
  // strength to show.
  EXPECT_EQ(plate->ElasticityType(), esElastic);
  EXPECT_FALSE(Visible(*plate, ppMp));

  // A quarter of EI halves d; G follows from EA, nu and d.
  plate->SetParameterValue(ppEI, 2.5e4 / 4);
  // EA is held while EI drops to 6250: d = sqrt(12 * 6250 / 1.2e6) = 0.25, and G = 1.2e6 / (2 *
  // 1.2 * 0.25) = 2e6.
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppEAy), 1.2e6);
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppD), 0.25);
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppGRef), 2e6);

  // A finite strength makes the plate elastoplastic.
  plate->SetParameterValue(ppMp, 500);
  EXPECT_EQ(plate->ElasticityType(), esElastoPlastic);
  // One finite strength is enough: Np and Np2 are shown as well, although they were not entered
  // here.
  for (TMatPropKind kind : {ppMp, ppNp, ppNp2}) EXPECT_TRUE(Visible(*plate, kind));

  // Leaving isotropy sets nu from 0.2 to 0 and locks it.
  plate->SetIsIsotropic(false);
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppNu), 0.0);
  EXPECT_FALSE(plate->GetParameter(ppNu)->Editable());

  // With EA at 0 the thickness formula would divide by zero; d and G must come out as 0 instead of
  // infinity or NaN.
  plate->SetParameterValue(ppEAy, 0.0);
  plate->SetParameterValue(ppEI, 1.0);
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppD), 0.0);
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppGRef), 0.0);
}

// Covers the spreading of isotropic moduli, the stiffnesses that follow from thickness, the limit
// on nu for orthotropic plates, and the normals of walls and floors.
TEST_F(StructureMaterials, Plate3DDerivationsAndPoissonCheck) {
  auto plate = New<TMatPlate3D>();
  plate->SetParameterValue(ppNuxx, 0.25);
  // Once isotropy is on, E1 drives the rest: E2 copies it, and the three shear moduli become 1e7 /
  // (2 * 0.25 + 2) = 4e6.
  plate->SetIsIsoTropic(true);
  plate->SetParameterValue(ppExx, 1e7);
  // G = E / (2 nu + 2) (Python math: 4e6).
  for (TMatPropKind kind : {ppGxx, ppGyy, ppGxy}) EXPECT_DOUBLE_EQ(plate->GetParameterValue(kind), 4e6);
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppEyy), 1e7);
  plate->SetParameterValue(ppD, 0.3);
  // Axial stiffness is E d = 3e6 and flexural rigidity E d^3 / 12 = 22500, which is where the
  // 0.027 = 0.3^3 comes from.
  EXPECT_DOUBLE_EQ(plate->GetParameterValue(ppAxialStiffness1), 1e7 * 0.3);
  EXPECT_NEAR(plate->GetParameterValue(ppFlexuralRigidity1), 1e7 * 0.027 / 12, 1e-6);

  // Builds a plate that is complete apart from the E1 to E2 ratio under test, so the one possible
  // report is the one about nu. The three G values differ, as they could not in an isotropic
  // plate, and the set must keep E2 as given instead of copying E1.
  auto nuCheck = [&](double e2) {
    auto orthotropic = New<TMatPlate3D>();
    ReadValues(*orthotropic, {{ppD, 1}, {ppExx, 1}, {ppEyy, e2}, {ppNuxx, 0.49}, {ppGxx, 1}, {ppGyy, 2}, {ppGxy, 3}});
    EXPECT_FALSE(orthotropic->IsIsoTropic());
    return ValidationReports(*orthotropic);
  };
  // sqrt(1/4) = 0.5 >= 0.49 passes; sqrt(1/9) = 0.333 fails.
  EXPECT_TRUE(nuCheck(4).empty());
  EXPECT_EQ(nuCheck(9), (std::vector<TReport>{{Message("nu^2 > E1 / E2!", "Enter proper E1, E2 or nu value"), ppExx}}));

  auto wall = New<TMatWall>();
  auto floor = New<TMatFloor>();
  // The normals are read here as intrinsic properties rather than parameters. The cast result is
  // used unchecked, so pass only kinds held as TIPDouble.
  auto normal = [](const TVrkMaterial& material, TMatPropKind kind) {
    return dynamic_cast<objectmodel::TIPDouble*>(material.GetIntrinsicPropertyByEnum(kind))->Value();
  };
  EXPECT_DOUBLE_EQ(normal(*wall, ppNormalY), 1.0);
  EXPECT_DOUBLE_EQ(normal(*floor, ppNormalX), 1.0);
  EXPECT_DOUBLE_EQ(normal(*floor, ppNormalY), 0.0);
  // The property exists, so the lookup succeeds, but it is not published.
  EXPECT_FALSE(wall->GetIntrinsicPropertyByEnum(ppXYListMXYKappaXY)->IsPublished());
}

// Covers the isotropic fill-in, the upper limit on GA, the switch to plasticity by a finite
// strength, stiffness taken from a table, and the 2D case.
TEST_F(StructureMaterials, GeogridDerivations) {
  auto grid = New<TMatGeoGrid>();
  // The stored array: EA1, EA2, GA, unused, Np1, Np2.
  const double stored[] = {1000.0, 0.0, 0.0, 0.0, 1e10, 0.0};
  grid->LoadFromArrayOfDoubles(stored, nullptr);
  // As with the plate, zero direction-2 values mean isotropic. EA2 then takes 1000 from EA1, and
  // GA becomes 1000 / 2 = 500 although 0 was stored.
  EXPECT_TRUE(grid->IsIsotropic());
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppEA2), 1000);
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppGAShearStiffness), 500);
  EXPECT_EQ(grid->ElasticityType(), esElastic);

  // Isotropy goes off first, because EA2 and GA follow EA1 while it is on.
  grid->SetIsIsotropic(false);
  grid->SetParameterValue(ppEA2, 2000);
  grid->SetParameterValue(ppGAShearStiffness, 600);
  // GA above min(EA1, EA2) / 2 = 500.
  const std::string limit = runtime::FormatEngineeringNumberDefault(500);
  EXPECT_EQ(ValidationReports(*grid),
            (std::vector<TReport>{{Message("Shear stiffness is too high (> " + limit + ")!", "Enter proper GA value."),
                                   ppGAShearStiffness}}));
  // The limit itself is allowed: 500 passes where 600 was reported.
  grid->SetParameterValue(ppGAShearStiffness, 500);
  EXPECT_TRUE(ValidationReports(*grid).empty());

  // Np1 falls from 1e10, which counted as unlimited, to a real strength, and the elasticity type
  // changes without being set.
  grid->SetParameterValue(ppNp1, 50);
  EXPECT_EQ(grid->ElasticityType(), esElastoPlastic);

  // The first segment of the N-epsilon table gives EA1: 20 / 0.01 = 2000.
  grid->SetElasticityType(esElastoPlasticNEps);
  auto* table = dynamic_cast<TIPNEpsilonTable*>(grid->GetIntrinsicPropertyByEnum(ppN1Eps1Table));
  ASSERT_NE(table, nullptr);
  // A flat list of pairs, strain before force: (0, 0) and (0.01, 20).
  const double rows[] = {0.0, 0.0, 0.01, 20.0};
  table->SetValues(rows);
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppEA1), 2000);
  // GA was 500 and is now 0, so a table-driven geogrid does not keep the earlier shear stiffness.
  EXPECT_DOUBLE_EQ(grid->GetParameterValue(ppGAShearStiffness), 0);
  // The name "ea" leads to the very same property object as ppEA1, not to a copy with its own
  // value.
  EXPECT_EQ(grid->GetIntrinsicPropertyByName("ea"), grid->GetIntrinsicPropertyByEnum(ppEA1));

  // The client must be switched before the set is made. In 2D the GA of 100 that was read is
  // replaced by half the smaller stiffness, 1000 / 2 = 500, and the property is no longer
  // published.
  MaterialClient()->SetIs3D(false);
  auto grid2D = New<TMatGeoGrid>();
  ReadValues(*grid2D, {{ppEA1, 1000}, {ppEA2, 3000}, {ppGAShearStiffness, 100}});
  EXPECT_DOUBLE_EQ(grid2D->GetParameterValue(ppGAShearStiffness), 500);
  EXPECT_FALSE(grid2D->GetIntrinsicPropertyByEnum(ppGAShearStiffness)->IsPublished());
}

// The short-term stiffness has to exceed the long-term one; equal values, 100 and 100, are already
// an error.
TEST_F(StructureMaterials, GeogridViscoElasticChecks) {
  auto grid = New<TMatGeoGrid>();
  grid->SetElasticityType(esViscoElastic);
  // The direction-2 values are not set in this test. Isotropy supplies them from direction 1, so
  // the second expected report also proves that they were copied.
  grid->SetIsIsotropic(true);
  grid->SetParameterValue(ppEA1Short, 100);
  grid->SetParameterValue(ppEA1Long, 100);
  grid->SetParameterValue(ppRetardationTime, 1);
  // Visibility is forced for all five, so that the outcome does not depend on whether the set
  // shows them by itself.
  for (TMatPropKind kind : {ppEA1Short, ppEA1Long, ppEA2Short, ppEA2Long, ppRetardationTime})
    grid->GetParameter(kind)->SetVisible(true);
  // No value is entered for ppEA1 either, yet the zero normal stiffness error of a new geogrid is
  // not expected here.
  const std::vector<TReport> expected = {
      {Message("EA1Short <= EA1Long!", "A value > EA1Long is recommended."), ppEA1Short},
      {Message("EA2Short <= EA2Long!", "A value > EA2Long is recommended."), ppEA2Short},
  };
  EXPECT_EQ(ValidationReports(*grid), expected);
}

// The anchor keeps each quantity both per anchor and per length, tied by the spacing. The test
// also covers how strengths react to the elasticity type.
TEST_F(StructureMaterials, AnchorPerLengthValues) {
  auto anchor = New<TMatAnchor2D>();
  ReadValues(*anchor, {{ppEAPerLength, 2e5}, {ppLSpacing, 2.5}});
  // Read supplies the per-length value, and EA follows as 2e5 * 2.5 = 5e5. This is the reverse of
  // editing, where EA drives the per-length value.
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppEA), 5e5);
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppEAPerLength), 2e5);
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppMaxTensPerLength), 1e15 / 2.5);
  EXPECT_TRUE(ValidationReports(*anchor).empty());

  // Without spacing the per-length values keep theirs.
  anchor->SetParameterValue(ppLSpacing, 0.0);
  anchor->SetParameterValue(ppEA, 7e5);
  // 7e5 / 0 has no answer, so the former 2e5 stays rather than turning infinite. The zero spacing
  // is left to validation to report.
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppEAPerLength), 2e5);
  EXPECT_EQ(ValidationReports(*anchor),
            (std::vector<TReport>{{Message("Spacing is zero!", "Enter proper spacing."), ppLSpacing}}));

  // A usable spacing is needed again before strengths are entered: 200 / 2 = 100 per length.
  anchor->SetParameterValue(ppLSpacing, 2.0);
  anchor->SetElasticityType(esElastoPlastic);
  EXPECT_TRUE(Visible(*anchor, ppMaxTens));
  EXPECT_FALSE(Visible(*anchor, ppAnchrResidualTens));
  anchor->SetParameterValue(ppMaxTens, 200);
  anchor->SetParameterValue(ppMaxComp, 100);
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppMaxTensPerLength), 100);
  anchor->SetElasticityType(esElstPlstcWithResidualStrength);
  // A residual strength above the peak is no error: 300 is brought down to the 200 of ppMaxTens.
  anchor->SetParameterValue(ppAnchrResidualTens, 300);
  EXPECT_TRUE(ValidationReports(*anchor).empty());
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppAnchrResidualTens), 200);

  // Going back to elastic discards the entered strengths: all four return to the unlimited 1e15
  // and are hidden, so 200 and 100 would have to be entered again.
  anchor->SetElasticityType(esElastic);
  for (TMatPropKind kind : {ppMaxTens, ppMaxComp, ppAnchrResidualTens, ppAnchrResidualComp}) {
    EXPECT_DOUBLE_EQ(anchor->GetParameterValue(kind), 1e15);
    EXPECT_FALSE(Visible(*anchor, kind));
  }
}

// The diameter gives area and inertia when edited, and the area gives the diameter when a set is
// read.
TEST_F(StructureMaterials, GroundAnchorSection) {
  auto anchor = New<TMatGroundAnchor>();
  anchor->SetParameterValue(ppD, 0.2);
  // pi D^2 / 4 and pi D^4 / 64 (Python math: pi/100, pi/40000).
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppA), std::numbers::pi / 100);
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppIyy), std::numbers::pi / 40000);
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppIzz), std::numbers::pi / 40000);
  EXPECT_DOUBLE_EQ(anchor->GetParameterValue(ppFmaxAnchor), 1e15);

  // Just the area is supplied, so the diameter is recovered as sqrt(4 * (pi / 100) / pi) = 0.2.
  auto read = New<TMatGroundAnchor>();
  ReadValues(*read, {{ppA, std::numbers::pi / 100}});
  EXPECT_DOUBLE_EQ(read->GetParameterValue(ppD), 0.2);
}

// Linearity decides which inputs a spring offers: the single EA/L value when linear, the list of
// points otherwise.
TEST_F(StructureMaterials, SpringIsLinearByDefault) {
  auto spring = New<TMatSpring>();
  EXPECT_TRUE(spring->IsLinear());
  EXPECT_TRUE(Visible(*spring, ppEAL));
  EXPECT_FALSE(spring->GetIntrinsicPropertyByEnum(ppXYListNu)->IsPublished());
  dynamic_cast<objectmodel::TIPBoolean*>(spring->GetIntrinsicPropertyByEnum(ppIsLinear))->SetValue(false);
  EXPECT_FALSE(Visible(*spring, ppEAL));
  EXPECT_TRUE(spring->GetIntrinsicPropertyByEnum(ppXYListNu)->IsPublished());
  // EA/L is hidden by now, but its zero value is still reported, so hiding a parameter does not
  // exempt it from validation.
  EXPECT_EQ(ValidationReports(*spring),
            (std::vector<TReport>{{Message("EA/L is zero!", "Enter proper EA/L value."), ppEAL}}));
}

// For a circle, a tube and a rectangle, the dimensions must yield area, inertias and section
// moduli.
TEST_F(StructureMaterials, PredefinedBeamSections) {
  struct TCase {
    TPredefinedBeamType Shape;
    // An initializer_list just refers to its elements. They live as long as the cases array below,
    // so a TCase must not be copied out to outlive it.
    std::initializer_list<std::pair<TMatPropKind, double>> Dimensions;
    // W2 goes with Izz and W3 with Iyy. For the 0.3 by 0.6 rectangle, W2 = 0.00135 / 0.15 = 0.009
    // and W3 = 0.0054 / 0.3 = 0.018.
    double A, Iyy, Izz, W2, W3;
  };
  // Closed forms evaluated with Python math.
  const TCase cases[] = {
      {pptMassiveCircularBeam,
       {{ppDiameter, 0.4}},
       0.12566370614359174,
       0.0012566370614359175,
       0.0012566370614359175,
       0.0062831853071795875,
       0.0062831853071795875},
      {pptCircularTube,
       {{ppDiameter, 0.5}, {ppThickness, 0.05}},
       0.07068583470577032,
       0.0018113245143353649,
       0.0018113245143353649,
       0.0072452980573414595,
       0.0072452980573414595},
      {pptMassiveRectangularBeam, {{ppWidth, 0.3}, {ppHeight, 0.6}}, 0.18, 0.0054, 0.00135, 0.009, 0.018},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Shape);
    auto beam = New<TMatBeam>();
    // The beam type comes first, since a user-defined beam does not calculate its section from
    // dimensions.
    beam->SetBeamType(ptPredefined);
    beam->SetPredefinedBeamType(c.Shape);
    for (const auto& [kind, value] : c.Dimensions) beam->SetParameterValue(kind, value);
    EXPECT_NEAR(beam->GetParameterValue(ppA), c.A, 1e-12);
    EXPECT_NEAR(beam->GetParameterValue(ppIyy), c.Iyy, 1e-12);
    EXPECT_NEAR(beam->GetParameterValue(ppIzz), c.Izz, 1e-12);
    EXPECT_NEAR(beam->GetParameterValue(ppW2), c.W2, 1e-12);
    EXPECT_NEAR(beam->GetParameterValue(ppW3), c.W3, 1e-12);
  }
}

// A rectangle is its own equivalent section, so the height 0.6 and width 0.3 must come back
// whichever direction is critical. No shape is chosen, so the test relies on the rectangle being a
// new beam's default.
TEST_F(StructureMaterials, EquivalentSectionOfARectangle) {
  for (TCriticalDirection direction : {cdLocalDirection2, cdLocalDirection3}) {
    auto beam = New<TMatBeam>();
    beam->SetBeamType(ptPredefined);
    beam->SetParameterValue(ppWidth, 0.3);
    beam->SetParameterValue(ppHeight, 0.6);
    beam->SetElasticityType(esElastoPlastic);
    beam->SetCriticalDirection(direction);
    beam->SetYieldStress(100);
    EXPECT_NEAR(beam->GetParameterValue(ppH2eq), 0.6, 1e-12);
    EXPECT_NEAR(beam->GetParameterValue(ppH3eq), 0.3, 1e-12);
    EXPECT_NEAR(beam->GetParameterValue(ppAeq), 0.18, 1e-12);
    // The equivalent yield stress is the entered one divided by the square root of 3: 100 becomes
    // about 57.7.
    EXPECT_NEAR(beam->GetParameterValue(ppSigyeq), 100 / std::sqrt(3.0), 1e-9);
    EXPECT_TRUE(Visible(*beam, ppSigyeq));
    beam->SetElasticityType(esElastic);
    for (TMatPropKind kind : {ppSigy, ppW2, ppW3, ppSigyeq, ppNpeq}) EXPECT_FALSE(Visible(*beam, kind));
  }
}

// Reading supplies section values, from which the embedded beam must work out its dimensions, the
// inverse of what editing does.
TEST_F(StructureMaterials, EmbeddedBeamDimensionsReadBackFromTheSection) {
  auto tube = New<TMatEmbeddedPile>();
  // The shape is set before the read, because the same area means different dimensions for a tube,
  // a circle and a square.
  tube->SetPredefinedPileType(pptCircularTube);
  ReadValues(*tube, {{ppA, 0.07068583470577032}, {ppIyy, 0.0018113245143353649}});
  // A and Iyy fix the tube: D^2 + d^2 = 16 I / A = 0.41 and D^2 - d^2 = 4 A / pi = 0.09. That
  // gives D = 0.5 and an inner d = 0.4, leaving a wall of 0.05.
  EXPECT_NEAR(tube->GetParameterValue(ppDiameter), 0.5, 1e-9);
  EXPECT_NEAR(tube->GetParameterValue(ppThickness), 0.05, 1e-9);

  auto circle = New<TMatEmbeddedPile>();
  ReadValues(*circle, {{ppA, 0.04 * std::numbers::pi}});
  // No shape was set, so the massive circle is the default: sqrt(4 * 0.04) = 0.4. Size and width
  // both carry the diameter.
  EXPECT_NEAR(circle->GetParameterValue(ppSize), 0.4, 1e-12);
  EXPECT_NEAR(circle->GetParameterValue(ppWidth), 0.4, 1e-12);

  auto square = New<TMatEmbeddedPile>();
  square->SetPredefinedPileType(pptMassiveSquareBeam);
  ReadValues(*square, {{ppA, 0.09}});
  EXPECT_NEAR(square->GetParameterValue(ppSize), 0.3, 1e-12);

  // The old text of a stored shape still reads.
  auto* shape = dynamic_cast<objectmodel::TIPEnumeration*>(square->GetIntrinsicPropertyByName("PredefinedBeamType"));
  ASSERT_NE(shape, nullptr);
  shape->SetStrValueCompact("Massive circular pile");
  EXPECT_EQ(square->PredefinedPileType(), pptMassiveCircularBeam);

  // The resistance type selects the inputs: multi-linear replaces the top value by a table, and
  // layer-dependent shows a maximum but no value at the bottom.
  square->SetSkinResistanceType(ipsrMultiLinear);
  EXPECT_FALSE(Visible(*square, ppTtop));
  EXPECT_TRUE(square->GetIntrinsicPropertyByEnum(ppSkinResistanceTable)->IsPublished());
  square->SetSkinResistanceType(ipsrLayerDependent);
  EXPECT_TRUE(Visible(*square, ppTmax));
  EXPECT_FALSE(Visible(*square, ppTbottom));
}

// The default factors of an embedded beam row depend on the spacing relative to the diameter, here
// 3 / 0.5 = 6.
TEST_F(StructureMaterials, RowStiffnessFactors) {
  auto row = New<TMatEmbeddedPile2D>();
  row->SetParameterValue(ppLSpacing, 3.0);
  row->SetParameterValue(ppDiameter, 0.5);
  // 2.5 (3 / 0.5)^-0.75 (Python math: 0.6521185750305364).
  constexpr double kFactor = 0.6521185750305364;
  EXPECT_NEAR(row->GetParameterValue(ppAxialSkinStiffnessFactor), kFactor, 1e-12);
  EXPECT_NEAR(row->GetParameterValue(ppLateralSkinStiffnessFactor), kFactor, 1e-12);
  // The base factor is ten times the skin factor, about 6.52, so the tolerance is ten times wider
  // as well.
  EXPECT_NEAR(row->GetParameterValue(ppPileBaseStiffnessfactor), 10 * kFactor, 1e-11);
  EXPECT_FALSE(row->GetParameter(ppAxialSkinStiffnessFactor)->Editable());
  // Turning the defaults off unlocks the factors but keeps the last calculated values as a
  // starting point for editing.
  row->SetDefaultStiffnessFactors(false);
  EXPECT_TRUE(row->GetParameter(ppAxialSkinStiffnessFactor)->Editable());
  EXPECT_NEAR(row->GetParameterValue(ppAxialSkinStiffnessFactor), kFactor, 1e-12);

  auto noSpacing = New<TMatEmbeddedPile2D>();
  noSpacing->SetParameterValue(ppDiameter, 0.5);
  noSpacing->SetParameterValue(ppLSpacing, 0.0);
  // A spacing of 0 would put zero under a negative power, which is infinite; the factor is set to
  // 0 instead.
  EXPECT_DOUBLE_EQ(noSpacing->GetParameterValue(ppPileBaseStiffnessfactor), 0.0);
  const std::vector<TReport> reports = ValidationReports(*noSpacing);
  // Calling back() on an empty vector is undefined, so the test must stop here if nothing was
  // reported. Just the last report matters; others, such as the zero E of a new set, may come
  // before it.
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), (TReport{Message("All stiffness factors are zero!", "Enter proper stiffness factor value."),
                                     ppAxialSkinStiffnessFactor}));
  // GetParameter answers null for a kind that this class lacks, which is why the helpers at the
  // top test for it.
  EXPECT_FALSE(noSpacing->GetParameter(ppSigy));
}

// Uses a test material that logs in Triggers which parameter started each update.
TEST_F(StructureMaterials, ReadingValuesStartsNoUpdateBeforeTheEnd) {
  auto material = New<testing::TTestMaterial>();
  // Drops whatever creating the material logged, so that just the calls below count.
  material->Triggers.clear();
  material->SetValueFromSaved(ppERef, nullptr, 5000);
  EXPECT_TRUE(material->Triggers.empty());
  EXPECT_DOUBLE_EQ(material->GetParameterValue(ppERef), 5000);
  material->Read([](TVrkMaterial& target) { target.SetValueFromSaved(ppPhi, nullptr, 30); });
  // The whole read leaves one entry, ppInitialize. There is none for ppPhi, though its value was
  // set inside.
  EXPECT_EQ(material->Triggers, std::vector<TMatPropKind>{ppInitialize});
}

// Some properties store nothing of their own: writing one changes another setting, and reading it
// reflects that setting.
TEST_F(StructureMaterials, DerivedPropertiesMirrorTheirTargets) {
  auto plate = New<TMatPlate2D>();
  auto* endBearing = dynamic_cast<objectmodel::TIPBoolean*>(plate->GetIntrinsicPropertyByName("IsEndBearing"));
  ASSERT_NE(endBearing, nullptr);
  // The property can be found and set by name although it is not published.
  EXPECT_FALSE(endBearing->IsPublished());
  endBearing->SetValue(true);
  EXPECT_TRUE(plate->PreventPunching());

  auto plate3D = New<TMatPlate3D>();
  auto* isLinear = dynamic_cast<objectmodel::TIPBoolean*>(plate3D->GetIntrinsicPropertyByName("IsLinear"));
  ASSERT_NE(isLinear, nullptr);
  EXPECT_TRUE(isLinear->Value());
  isLinear->SetValue(false);
  EXPECT_EQ(plate3D->ElasticityType(), esElastoPlastic);
  // Read again after the write, to show that the answer now follows from the elastoplastic type.
  EXPECT_FALSE(isLinear->Value());

  auto pile = New<TMatEmbeddedPile>();
  auto* pileType = dynamic_cast<objectmodel::TIPEnumeration*>(pile->GetIntrinsicPropertyByName("PileType"));
  ASSERT_NE(pileType, nullptr);
  pileType->SetIntValue(ptUserDefined);
  EXPECT_EQ(pile->BeamType(), ptUserDefined);
  EXPECT_TRUE(pile->GetParameter(ppA)->Editable());
}

// Dimensions entered on a user-defined beam are stored without touching its section, and take
// effect when the beam becomes predefined.
TEST_F(StructureMaterials, UserDefinedBeamKeepsItsSectionUntilPredefined) {
  auto beam = New<TMatBeam>();
  EXPECT_EQ(beam->BeamType(), ptUserDefined);
  beam->SetParameterValue(ppA, 0.5);
  beam->SetParameterValue(ppIyy, 0.01);
  beam->SetParameterValue(ppWidth, 0.3);
  beam->SetParameterValue(ppHeight, 0.6);
  EXPECT_DOUBLE_EQ(beam->GetParameterValue(ppA), 0.5);
  EXPECT_TRUE(beam->GetParameter(ppA)->Editable());
  // The switch overwrites the entered 0.5 and 0.01 with the values of a 0.3 by 0.6 rectangle: 0.3
  // * 0.6 = 0.18 and 0.3 * 0.6^3 / 12 = 0.0054. They are locked from then on.
  beam->SetBeamType(ptPredefined);
  EXPECT_NEAR(beam->GetParameterValue(ppA), 0.18, 1e-12);
  EXPECT_NEAR(beam->GetParameterValue(ppIyy), 0.0054, 1e-12);
  EXPECT_FALSE(beam->GetParameter(ppA)->Editable());
  EXPECT_TRUE(beam->GetIntrinsicPropertyByEnum(ppHeight)->IsPublished());
  EXPECT_FALSE(beam->GetIntrinsicPropertyByEnum(ppDiameter)->IsPublished());
}

// What every new set reports, class by class.
TEST_F(StructureMaterials, ValidationTextsOfNewSets) {
  // Shared by the plate, wall and floor below, which must report the same. Note the pairing of
  // texts and kinds: G12 is ppGxx, G13 is ppGyy and G23 is ppGxy.
  const std::vector<TReport> plate3D = {
      {Message("Thickness is zero!", "Enter proper Thickness value."), ppD},
      {Message("E1 is zero!", "Enter proper E1 value."), ppExx},
      {Message("E2 is zero!", "Enter proper E2 value."), ppEyy},
      {Message("G12 is zero!", "Enter proper G12 value."), ppGxx},
      {Message("G13 is zero!", "Enter proper G13 value."), ppGyy},
      {Message("G23 is zero!", "Enter proper G23 value."), ppGxy},
  };
  // Order counts within each list. The embedded beams report one zero surface area against the
  // diameter, where the plain beam reports A, I2 and I3 one by one.
  const std::pair<const char*, std::vector<TReport>> cases[] = {
      {"PlateMat2D",
       {{Message("Normal stiffness is zero!", "Enter proper EA value."), ppEAy},
        {Message("Flexural rigidity is zero or negative!", "Enter proper EI value."), ppEI}}},
      {"GeogridMat",
       {{Message("Normal stiffness is zero!", "Enter proper EA value."), ppEA1},
        {Message("Normal stiffness is zero!", "Enter proper EA value."), ppEA2}}},
      {"AnchorMat2D", {{Message("Normal stiffness is zero!", "Enter proper EA value."), ppEA}}},
      {"AnchorMat3D", {{Message("Normal stiffness is zero!", "Enter proper EA value."), ppEA}}},
      {"GroundAnchorMat", {{Message("EA is zero!", "Enter proper EA value."), ppEAAnchor}}},
      {"SpringMat", {{Message("EA/L is zero!", "Enter proper EA/L value."), ppEAL}}},
      {"PlateMat3D", plate3D},
      {"WallMat", plate3D},
      {"FloorMat", plate3D},
      {"BeamMat",
       {{Message("E is zero!", "Enter proper E value."), ppE},
        {Message("A is zero", "Enter proper value for A."), ppA},
        {Message("I2 is zero", "Enter proper value for I2."), ppIyy},
        {Message("I3 is zero", "Enter proper value for I3."), ppIzz}}},
      {"EmbeddedBeamMat",
       {{Message("E is zero!", "Enter proper E value."), ppE},
        {Message("The beam has zero surface area.", "Enter proper beam dimensions."), ppDiameter}}},
      {"EmbeddedBeam2DMat",
       {{Message("E is zero!", "Enter proper E value."), ppE},
        {Message("The beam has zero surface area.", "Enter proper beam dimensions."), ppDiameter},
        {Message("All stiffness factors are zero!", "Enter proper stiffness factor value."),
         ppAxialSkinStiffnessFactor}}},
  };
  for (const auto& [typeName, expected] : cases) {
    SCOPED_TRACE(typeName);
    objectmodel::TVrkOwned<objectmodel::TVrkObject> object =
        objectmodel::TVrkObjectClassRegistry().GetClassByTypeName(typeName)->Create(&Manager);
    // Starts as true, so the final check can pass only if Validate really returned false.
    bool result = true;
    EXPECT_EQ(ValidationReports(*dynamic_cast<TVrkMaterial*>(object.get()), &result), expected);
    EXPECT_FALSE(result);
  }
}

// Each set is filled in just far enough that the basic checks pass and the plastic or shape checks
// are the ones to speak.
TEST_F(StructureMaterials, ValidationTextsOfPlasticAndShapeChecks) {
  auto plate = New<TMatPlate3D>();
  ReadValues(*plate, {{ppD, 1}, {ppExx, 1}, {ppEyy, 1}, {ppNuxx, 0.1}, {ppGxx, 1}, {ppGyy, 1}, {ppGxy, 1}});
  // Being elastoplastic adds a yield stress and a section modulus check for each direction; the
  // elastic plate would pass with these values.
  plate->SetElasticityType(esElastoPlastic);
  EXPECT_EQ(ValidationReports(*plate),
            (std::vector<TReport>{
                {Message("Yield stress \u03c3y,11 is zero", "Enter proper value for yield stress."), ppSigy11},
                {Message("W11 is zero", "Enter proper value for W11."), ppW11},
                {Message("Yield stress \u03c3y,22 is zero", "Enter proper value for yield stress."), ppSigy22},
                {Message("W22 is zero", "Enter proper value for W22."), ppW22}}));

  auto tube = New<TMatBeam>();
  tube->SetBeamType(ptPredefined);
  tube->SetPredefinedBeamType(pptCircularTube);
  tube->SetParameterValue(ppE, 1e7);
  tube->SetParameterValue(ppDiameter, 0.5);
  // A wall of 0.25 is exactly the radius of the 0.5 tube and closes the bore, and that limit
  // already counts as too large.
  tube->SetParameterValue(ppThickness, 0.25);
  tube->SetElasticityType(esElastoPlastic);
  tube->SetCriticalDirection(cdLocalDirection3);
  EXPECT_EQ(ValidationReports(*tube),
            (std::vector<TReport>{
                {Message("Thickness is too large!", "Enter proper thickness value or make the beam diameter larger."),
                 ppThickness},
                {Message("Yield stress is zero", "Enter proper value for yield stress."), ppSigy}}));

  auto flat = New<TMatBeam>();
  flat->SetBeamType(ptPredefined);
  flat->SetParameterValue(ppE, 1e7);
  // The height is given but not the width, so the area is 0. The error goes to the missing width,
  // and no separate reports about A or the inertias follow.
  flat->SetParameterValue(ppHeight, 0.6);
  EXPECT_EQ(
      ValidationReports(*flat),
      (std::vector<TReport>{{Message("The beam has zero surface area.", "Enter proper beam dimensions."), ppWidth}}));
}

}  // namespace
}  // namespace vrk::materials
