// The additional values of the material file, keyed by GUID: per family an
// identifier block whose lines are the GUIDs of sets and a value block with
// a fixed number of values per line; curves and tables refer to shared
// point blocks by point count and first point.

#include <string>
#include <vector>

#include "files/materials/material_file_blocks.h"
#include "files/materials/material_file_reader.h"
#include "files/materials/material_property_writes.h"
#include "materials/base/material_queries.h"
#include "materials/client/material_client.h"
#include "materials/soil/soil_material.h"
#include "materials/structures/anchor_materials.h"
#include "materials/structures/beam_materials.h"
#include "materials/structures/embedded_beam_materials.h"
#include "materials/structures/geogrid_material.h"
#include "materials/structures/plate_materials.h"
#include "objectmodel/object_manager.h"

namespace vrk::files {

using namespace materials;  // NOLINT(google-build-using-namespace): the parameter kinds
namespace writes = material_writes;

namespace additional_values {

// Every identifier line owns a fixed slot of this size in the value block, so the offsets in the
// readers below must stay under 50 for doubles and under 10 for integers.
constexpr int kValuesPerEntry = 50;
constexpr int kIntegersPerEntry = 10;
// A geogrid group of values counts as given when one differs from 0 by more.
constexpr double kGivenTolerance = 1e-9;

// One entry of a value block: the values +k from the entry's start.
class TEntry {
 public:
  // Keeps references to the blocks and the converter, so an entry must not outlive them; Run makes
  // one per line.
  TEntry(TMaterialFileBlocks& blocks, const runtime::units::TUnitConverter& storage, TVirtualBlock& block,
         std::int64_t start, std::string what)
      : FBlocks(blocks), FStorage(storage), FBlock(block), FStart(start), FWhat(std::move(what)) {}

  double Value(int offset) const {
    // Readers use the same calls for both kinds of block; an integer comes back as a double. A
    // block of neither kind makes the reference cast below throw std::bad_cast.
    if (auto* doubles = dynamic_cast<TDoubleBlock*>(&FBlock)) return FBlocks.Double(*doubles, FStart + offset, FWhat);
    return FBlocks.Integer(dynamic_cast<TIntegerBlock&>(FBlock), FStart + offset, FWhat);
  }
  int Code(int offset) const { return writes::Code(Value(offset)); }
  bool Exists(int offset) const { return FStart + offset < FBlock.Count(); }
  void Saved(TVrkMaterial& material, TMatPropKind kind, int offset) const {
    writes::Saved(material, kind, FStorage, Value(offset));
  }
  // For a value computed from the entry, such as the totals of ReadAnchor; it takes the same path
  // as Saved.
  void SavedValue(TVrkMaterial& material, TMatPropKind kind, double value) const {
    writes::Saved(material, kind, FStorage, value);
  }
  void Storage(TVrkMaterial& material, TMatPropKind kind, int offset) const {
    writes::Storage(material, kind, FStorage, Value(offset));
  }
  // The table "kind" takes the points the entry refers to (count at
  // "countOffset", first point at "countOffset" + 1) from "pointBlock";
  // nothing when the point block is absent.
  void PointReference(TVrkMaterial& material, TMatPropKind kind, std::string_view pointBlock, int countOffset) const {
    TDoubleBlock* points = FBlocks.Doubles(pointBlock);
    if (points == nullptr) return;
    // Both numbers count points, and a point takes two values: count 3 with first point 4 reads 6
    // values from value 8 on. They are checked for negatives before they form a range, and are
    // held in 64 bits so that doubling them cannot overflow.
    const std::int64_t count = Code(countOffset);
    const std::int64_t first = Code(countOffset + 1);
    const std::string what = "the points of " + FWhat;
    FBlocks.CheckNotNegative(*points, count, "the point count of " + FWhat);
    FBlocks.CheckNotNegative(*points, first, "the first point of " + FWhat);
    writes::Table(material, kind, FBlocks.DoubleRange(*points, 2 * first, 2 * count, what));
  }
  // Density, heat capacity, conductivity, expansion and, for sets with an
  // area parameter, the area, when the client is thermal and the group lies
  // in the block.
  void ThermalGroup(TVrkMaterial& material, int offset) const {
    // Without a thermal client nothing is written, so the parameters keep what they had. The group
    // takes the values "offset" to "offset" + 3, and "offset" + 4 for the area.
    if (!MaterialClientThermal() || !Exists(offset)) return;
    Saved(material, ppNonSoilDensity, offset);
    Saved(material, ppNonSoilSpecificHeatCapacity, offset + 1);
    Saved(material, ppNonSoilThermalConductivity, offset + 2);
    Saved(material, ppThermalExpansion, offset + 3);
    if (material.GetParameter(ppA) != nullptr) Saved(material, ppA, offset + 4);
  }
  bool AnyGiven(int from, int to) const {
    // Both ends belong to the range. ReadGeoGrid uses this to keep an all-zero group from
    // overwriting values already in the set.
    for (int offset = from; offset <= to; ++offset)
      if (std::fabs(Value(offset)) > kGivenTolerance) return true;
    return false;
  }

 private:
  TMaterialFileBlocks& FBlocks;
  const runtime::units::TUnitConverter& FStorage;
  TVirtualBlock& FBlock;
  std::int64_t FStart;
  std::string FWhat;
};

using TEntryReader = void (*)(TVrkMaterial& material, const TEntry& entry);

// Takes values 0 and 1 only. ReadPlate starts at value 2, so 3D plates get both readers over the
// same entries.
void ReadDamping(TVrkMaterial& material, const TEntry& entry) {
  entry.Saved(material, ppRayleighAlpha, 0);
  entry.Saved(material, ppRayleighBeta, 1);
}

void ReadPlate(TVrkMaterial& material, const TEntry& entry) {
  writes::Boolean(material, ppPreventPunching, entry.Code(2) == 1);
  entry.ThermalGroup(material, 4);
  const int elasticity = entry.Code(8);
  if (dynamic_cast<TMatPlate2D*>(&material) != nullptr) {
    TElasticitySetting setting = elasticity == 1 ? esElastic : elasticity == 3 ? esElastoPlasticMK : esElastoPlastic;
    // A code outside 1 to 3 leaves the choice to the set's present values: elastic when ppNp is
    // 1e10 and ppMp is 1e15, otherwise elastoplastic. With code 0, ppNp 500 and ppMp 1e15 the set
    // becomes elastoplastic. Both values must therefore be in the set before this pass.
    if (elasticity != 1 && elasticity != 2 && elasticity != 3 && SameValue(material.GetParameterValue(ppNp), 1e10) &&
        SameValue(material.GetParameterValue(ppMp), 1e15))
      setting = esElastic;
    writes::Enumeration(material, ppElasticity, setting);
    entry.PointReference(material, ppElastoplasticMKTable, "PLAT_MK", 9);
  } else if (dynamic_cast<TMatPlate3D*>(&material) != nullptr) {
    // Here an unknown code falls back to elastic, unlike the 2D case.
    writes::Enumeration(material, ppElasticity, elasticity == 2 ? esElastoPlastic : esElastic);
    entry.Saved(material, ppSigy11, 11);
    entry.Saved(material, ppSigy22, 12);
    entry.Saved(material, ppW11, 13);
    entry.Saved(material, ppW22, 14);
  }
}

void ReadSoil(TVrkMaterial& material, const TEntry& entry) {
  auto* soil = dynamic_cast<TMatSoil*>(&material);
  entry.Saved(material, ppRInterRsdStrength, 0);
  writes::Boolean(material, ppConsiderGapClosure, entry.Code(1) != 0);
  const int permeability = entry.Code(2);
  if (soil != nullptr) {
    // Code 2 is semi-permeable and 3 fully permeable; every other code, 0 and 1 included, makes
    // the set impermeable.
    soil->SetCrossPermeability(permeability == 2   ? cpSemiPermeable
                               : permeability == 3 ? cpFullyPermeable
                                                   : cpImpermeable);
  }
  entry.Saved(material, ppHydraulicResistance, 3);
  entry.Saved(material, ppDrainageConductivity, 4);
  entry.Saved(material, ppDrainageConductivity1, 4);
  entry.Saved(material, ppDrainageConductivity2, 5);
  entry.Saved(material, ppContactPhi, 6);
  entry.Saved(material, ppContactC, 7);
  // Values 8 to 11 are read for this soil model only; for other models they are ignored and the
  // parameters are not touched here.
  if (GetMaterialSoilModel(material) == 13) {
    writes::Boolean(material, ppIsTimeDependentBehaviour, entry.Code(8) != 0);
    writes::Boolean(material, ppIsShrinkageBehaviour, entry.Code(9) != 0);
    writes::Boolean(material, ppIsCreepBehaviour, entry.Code(10) != 0);
    const int function = entry.Code(11);
    writes::Enumeration(material, ppStrengthFunction,
                        function == 1   ? tsfClassJ1
                        : function == 2 ? tsfClassJ2
                        : function == 3 ? tsfClassJ3
                                        : tsfCEBFIP);
  }
  // The code is handed on as the enumeration's own number, without a mapping like the one above,
  // so renumbering that enumeration would change what existing files mean.
  writes::Enumeration(material, ppInterfaceStiffness, entry.Code(12));
  entry.Saved(material, ppInterfaceKn, 13);
  entry.Saved(material, ppInterfaceKs, 14);
}

void ReadSoilIntegers(TVrkMaterial& material, const TEntry& entry) {
  // The offsets here count in the integer block: value 0 is the code, 1 the point count and 2 the
  // first point in "HTUWCT_".
  writes::Enumeration(material, ppUnfrozenWaterContent, entry.Code(0));
  entry.PointReference(material, ppTableUnfrozenWaterContent, "HTUWCT_", 1);
}

void ReadGeoGrid(TVrkMaterial& material, const TEntry& entry) {
  auto* geogrid = dynamic_cast<TMatGeoGrid*>(&material);
  // A group whose values are all 0 counts as not given, and the set keeps its values. Values 1 to
  // 5 and 6 to 16 are judged apart, so one group may be given without the other.
  if (entry.AnyGiven(1, 5)) entry.ThermalGroup(material, 1);
  if (geogrid == nullptr || !entry.AnyGiven(6, 16)) return;
  const int elasticity = entry.Code(6);
  // Changing the elasticity type re-derives the strengths; the file's stand.
  const double np1 = writes::StandardValue(material, ppNp1);
  const double np2 = writes::StandardValue(material, ppNp2);
  geogrid->SetElasticityType(elasticity == 2   ? esElastoPlastic
                             : elasticity == 3 ? esElastoPlasticNEps
                             : elasticity == 4 ? esViscoElastic
                                               : esElastic);
  writes::SetStandardValue(material, ppNp1, np1);
  writes::SetStandardValue(material, ppNp2, np2);
  entry.PointReference(material, ppN1Eps1Table, "GEO_NE1", 7);
  entry.PointReference(material, ppN2Eps2Table, "GEO_NE2", 9);
  // Asks the set, not the code, so these values are written only when the set itself reports the
  // type. They go through Storage, not Saved.
  if (geogrid->ElasticityType() == esViscoElastic) {
    const std::pair<TMatPropKind, int> viscous[] = {{ppEA1Short, 11}, {ppEA2Short, 12}, {ppGAShort, 13},
                                                    {ppEA1Long, 14},  {ppEA2Long, 15},  {ppRetardationTime, 16}};
    for (const auto& [kind, offset] : viscous) entry.Storage(material, kind, offset);
  }
}

void ReadEmbeddedPile(TVrkMaterial& material, const TEntry& entry) {
  auto* pile = dynamic_cast<TMatEmbeddedPile*>(&material);
  if (pile == nullptr) return;
  pile->SetElasticityType(entry.Code(0) == 2 ? esElastoPlastic : esElastic);
  entry.Saved(material, ppSigy, 1);
  writes::Enumeration(material, ppCriticalDirection, entry.Code(2));
  // The direction must be written first, since it decides which parameter takes value 3: ppW3 for
  // cdLocalDirection3, else ppW2.
  entry.Saved(material, pile->CriticalDirection() == cdLocalDirection3 ? ppW3 : ppW2, 3);
}

void ReadEmbeddedBeamRow(TVrkMaterial& material, const TEntry& entry) {
  const int elasticity = entry.Code(0);
  writes::Enumeration(material, ppElasticity,
                      elasticity == 2   ? esElastoPlastic
                      : elasticity == 3 ? esElastoPlasticMK
                                        : esElastic);
  const int lateral = entry.Code(1);
  writes::Enumeration(material, ppLateralResistance,
                      lateral == 2   ? iplrLinear
                      : lateral == 3 ? iplrMultiLinear
                                     : iplrUnlimited);
  entry.Saved(material, ppLateralTStart, 2);
  entry.Saved(material, ppLateralTEnd, 3);
  // Each reference takes two values, count and first point: 4 and 5, 6 and 7, 8 and 9. The tables
  // are read whatever the codes above say.
  entry.PointReference(material, ppElastoplasticMKTable, "PILE_MK", 4);
  entry.PointReference(material, ppSkinResistanceTable, "SKINRES", 6);
  entry.PointReference(material, ppLateralResistanceTable, "LATRES_", 8);
}

void ReadBeam(TVrkMaterial& material, const TEntry& entry) {
  auto* beam = dynamic_cast<TMatBeamWithPredefinedTypes*>(&material);
  // ReadDamping has already run for the TMatBeam sets; those without predefined types leave here
  // and keep its result.
  if (beam == nullptr) return;
  entry.Saved(material, ppRayleighAlpha, 0);
  entry.Saved(material, ppRayleighBeta, 1);
  beam->SetElasticityType(entry.Code(2) == 2 ? esElastoPlastic : esElastic);
  const int section = entry.Code(3);
  // Clears all four sizes first, because each case sets only its own: with a massive circle the
  // thickness, width and height stay 0, and a user-defined section keeps none.
  for (TMatPropKind kind : {ppDiameter, ppThickness, ppWidth, ppHeight}) material.SetParameterValue(kind, 0.0);
  // Values 4 and 5 change their meaning with the code: diameter for 1, diameter and thickness for
  // 2, width and height for 3.
  switch (section) {
    case 1:
      beam->SetBeamType(ptPredefined);
      beam->SetPredefinedBeamType(pptMassiveCircularBeam);
      entry.Saved(material, ppDiameter, 4);
      break;
    case 2:
      beam->SetBeamType(ptPredefined);
      beam->SetPredefinedBeamType(pptCircularTube);
      entry.Saved(material, ppDiameter, 4);
      entry.Saved(material, ppThickness, 5);
      break;
    case 3:
      beam->SetBeamType(ptPredefined);
      beam->SetPredefinedBeamType(pptMassiveRectangularBeam);
      entry.Saved(material, ppWidth, 4);
      entry.Saved(material, ppHeight, 5);
      break;
    default: beam->SetBeamType(ptUserDefined); break;
  }
  entry.Saved(material, ppSigy, 6);
  writes::Enumeration(material, ppCriticalDirection, entry.Code(7));
  entry.Saved(material, beam->CriticalDirection() == cdLocalDirection3 ? ppW3 : ppW2, 8);
}

void ReadAnchor(TVrkMaterial& material, const TEntry& entry) {
  // The entry holds the two residual values per length; the total is that times the spacing: 20
  // with a spacing of 2.5 gives 50. The spacing must already be in the set, and both forms are
  // written.
  const double spacing = material.GetParameterValue(ppLSpacing);
  writes::Enumeration(material, ppElasticity, entry.Code(0));
  entry.SavedValue(material, ppAnchrResidualTens, entry.Value(1) * spacing);
  entry.SavedValue(material, ppAnchrResidualComp, entry.Value(2) * spacing);
  entry.Saved(material, ppAnchrResidualTensPerLength, 1);
  entry.Saved(material, ppAnchrResidualCompPerLength, 2);
  entry.ThermalGroup(material, 4);
}

// One family of the pass: the sets of "setClass" (or a subclass) that the
// identifier block names, each read by "reader" from its entry.
struct TFamily {
  const objectmodel::TClassDescriptor& SetClass;
  std::string_view IdentifierBlock;
  std::string_view ValueBlock;
  // Selects the integer or the double block and with it the length of an entry, and is also handed
  // to WithUpdatesSuspended.
  bool Integers;
  TEntryReader Reader;
};

class TPass {
 public:
  TPass(TMaterialFileBlocks& blocks, TVrkMaterialList& materials, const runtime::units::TUnitConverter& storage)
      : FBlocks(blocks), FMaterials(materials), FStorage(storage) {}

  // The sets of an identifier block, one per line; nil where the line's
  // GUID is unregistered or names no set of the class. Lines registered
  // for anything but a material are skipped like any other mismatch.
  std::vector<TVrkMaterial*> FindMaterialsByGUID(const objectmodel::TClassDescriptor& setClass,
                                                 TTextBlock& identifiers) const {
    objectmodel::TUniqueIDRegister& uidRegister = FMaterials.DefaultUIDRegister();
    // The index stays the line number even for skipped lines, because Run derives the start of the
    // entry from it.
    std::vector<TVrkMaterial*> found(static_cast<std::size_t>(identifiers.Count()), nullptr);
    for (int line = 0; line < identifiers.Count(); ++line) {
      auto* object = static_cast<objectmodel::TVrkObject*>(uidRegister.Get(FBlocks.Guid(identifiers, line)));
      auto* material = dynamic_cast<TVrkMaterial*>(object);
      if (material != nullptr && material->ClassType().InheritsFrom(&setClass))
        found[static_cast<std::size_t>(line)] = material;
    }
    return found;
  }

  void Run(const TFamily& family) const {
    TTextBlock* identifiers = FBlocks.Texts(family.IdentifierBlock);
    TVirtualBlock* values = family.Integers ? static_cast<TVirtualBlock*>(FBlocks.Integers(family.ValueBlock))
                                            : static_cast<TVirtualBlock*>(FBlocks.Doubles(family.ValueBlock));
    // A family whose blocks are not both in the file is skipped without error.
    if (identifiers == nullptr || values == nullptr) return;
    const int valuesPerEntry = family.Integers ? kIntegersPerEntry : kValuesPerEntry;
    const std::vector<TVrkMaterial*> sets = FindMaterialsByGUID(family.SetClass, *identifiers);
    for (int line = 0; line < static_cast<int>(sets.size()); ++line) {
      TVrkMaterial* material = sets[static_cast<std::size_t>(line)];
      if (material == nullptr) continue;
      const std::int64_t start = std::int64_t{line} * valuesPerEntry;
      // An integer block may end before the last identifier line; the lines beyond it have no
      // entry.
      if (family.Integers && start >= values->Count()) continue;
      const TEntry entry(FBlocks, FStorage, *values, start, "entry " + std::to_string(line));
      writes::WithUpdatesSuspended(*material, family.Integers, [&] { family.Reader(*material, entry); });
    }
  }

 private:
  TMaterialFileBlocks& FBlocks;
  TVrkMaterialList& FMaterials;
  const runtime::units::TUnitConverter& FStorage;
};

}  // namespace additional_values

void TMaterialFileReader::ReadAdditionalValues(TMaterialFileBlocks& blocks) {
  using namespace additional_values;  // NOLINT(google-build-using-namespace): the entry readers
  const TPass pass(blocks, *FMaterials, *FStorageUnitConverter);
  // The presence of "FSPLATN" decides whether the plate blocks are read for 3D or for 2D plates.
  if (!blocks.Has("FSPLATN", btByte)) {
    pass.Run({TMatPlate2D::StaticClass(), "PLATXID", "PLATXVL", false, ReadPlate});
  } else {
    pass.Run({TMatPlate3D::StaticClass(), "PLATXID", "PLATXVL", false, ReadDamping});
    pass.Run({TMatPlate3D::StaticClass(), "PLATXID", "PLATXVL", false, ReadPlate});
  }
  pass.Run({TMatBeam::StaticClass(), "BEAMXID", "BEAMXVL", false, ReadDamping});
  pass.Run({TMatSoil::StaticClass(), "SOILXID", "SOILXVL", false, ReadSoil});
  // Same block names as in the call above, but the values come from the integer block, so both
  // passes visit the same sets.
  pass.Run({TMatSoil::StaticClass(), "SOILXID", "SOILXVL", true, ReadSoilIntegers});
  pass.Run({TMatGeoGrid::StaticClass(), "GEOTXID", "GEOTXVL", false, ReadGeoGrid});
  pass.Run({TMatEmbeddedPile::StaticClass(), "FSEPXID", "FSEPXVL", false, ReadEmbeddedPile});
  pass.Run({TMatEmbeddedPile2D::StaticClass(), "EMBEXID", "EMBEXVL", false, ReadEmbeddedBeamRow});
  pass.Run({TMatBeam::StaticClass(), "BEAMXID", "BEAMXVL", false, ReadBeam});
  // The blocks have the same names for 2D and 3D anchors, so the client's dimension chooses the
  // class.
  pass.Run({MaterialClientIs3D() ? TMatAnchor3D::StaticClass() : TMatAnchor2D::StaticClass(), "ANCHXID", "ANCHXVL",
            false, ReadAnchor});
}

}  // namespace vrk::files
