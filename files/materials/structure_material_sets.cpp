// The structure families of the material file: the older ones with one
// fixed-size array per set, and the newer ones with a name block, per-set
// integer records and a double block read with a running position.

#include <string>
#include <vector>

#include "files/materials/material_file_blocks.h"
#include "files/materials/material_file_reader.h"
#include "files/materials/material_property_writes.h"
#include "materials/structures/anchor_materials.h"
#include "materials/structures/beam_materials.h"
#include "materials/structures/embedded_beam_materials.h"
#include "materials/structures/geogrid_material.h"
#include "materials/structures/plate_materials.h"

namespace vrk::files {

using namespace materials;  // NOLINT(google-build-using-namespace): the parameter kinds
namespace writes = material_writes;

namespace structure_sets {

// An unlimited force in the older anchor arrays.
constexpr double kUnlimitedForce = 1e15;
// Doubles of one embedded-pile record, and so of one grout body of a
// ground anchor, which follow the piles in the same block.
constexpr int kPileRecordDoubles = 18;

// Bundles what the family readers share for one read. It holds references only, so it must not
// outlive the blocks, the list or the unit converter it was built from.
struct TContext {
  TMaterialFileBlocks& Blocks;
  TVrkMaterialList& Materials;
  const runtime::units::TUnitConverter& Storage;

  TVrkMaterial* Create(const objectmodel::TClassDescriptor& aClass) const {
    return Materials.CreateMaterial(&aClass, true, smNone0);
  }
};

// The double block of a newer family, read from a running position.
class TRunningValues {
 public:
  // A cursor over one double block that serves all sets of a family in file order. Offsets count
  // from the current position, and reading never moves it; only Advance does. A reader must
  // therefore advance by the full stored size of a set, including values it does not use, or the
  // sets after it are read from the wrong place.
  TRunningValues(const TContext& context, TDoubleBlock& block) : FContext(context), FBlock(block) {}
  std::int64_t Position() const { return FPosition; }
  double At(int offset, std::string_view what) const {
    return FContext.Blocks.Double(FBlock, FPosition + offset, what);
  }
  void Storage(TVrkMaterial& material, TMatPropKind kind, int offset, std::string_view what) const {
    writes::Storage(material, kind, FContext.Storage, At(offset, what));
  }
  void Storage(TVrkMaterial& material, std::initializer_list<std::pair<TMatPropKind, int>> stored,
               std::string_view what) const {
    for (const auto& [kind, offset] : stored) Storage(material, kind, offset, what);
  }
  // The normal direction, unconverted, from "offset" on.
  void Normal(TVrkMaterial& material, int offset, std::string_view what) const {
    writes::Direct(material, ppNormalX, At(offset, what));
    writes::Direct(material, ppNormalY, At(offset + 1, what));
    writes::Direct(material, ppNormalZ, At(offset + 2, what));
  }
  // "points" x, y pairs from the current position plus "offset".
  std::vector<double> Points(int offset, std::int64_t points, std::string_view what) const {
    // The sign is tested before the range, because the count is doubled into a length: 3 points
    // ask for 6 doubles. With 0 points the result is an empty list.
    FContext.Blocks.CheckNotNegative(FBlock, points, what);
    return FContext.Blocks.DoubleRange(FBlock, FPosition + offset, 2 * points, what);
  }
  void Advance(std::int64_t count) { FPosition += count; }

 private:
  const TContext& FContext;
  TDoubleBlock& FBlock;
  std::int64_t FPosition = 0;
};

// Builds the text used in error messages. Sets are numbered from 0 there, so the third beam
// appears as "beam 2".
std::string SetText(std::string_view family, int set) { return std::string(family) + " " + std::to_string(set); }

const objectmodel::TClassDescriptor& AnchorClassOfTypeID(int typeID) {
  switch (typeID) {
    case 0: return TMatAnchor2D::StaticClass();
    case 1: return TMatAnchor3D::StaticClass();
    case 2: return TMatGroundAnchor::StaticClass();
    default: throw EMaterialFileError("Unexpected Anchor type ID: " + std::to_string(typeID));
  }
}

// Reads an older family in which a set is a fixed run of doubles that the material class itself
// takes apart. If the name or the value block is absent, the family is skipped without an error.
void ReadArrayMaterialSets(const TContext& context, const objectmodel::TClassDescriptor& aClass, int valuesPerSet,
                           std::string_view nameBlock, std::string_view valueBlock) {
  TByteBlock* names = context.Blocks.Bytes(nameBlock);
  TDoubleBlock* values = context.Blocks.Doubles(valueBlock);
  if (names == nullptr || values == nullptr) return;
  // The value block alone decides the number of sets. The division drops an incomplete tail: 25
  // doubles at 10 per set give 2 sets, and the last 5 are not read.
  const int setCount = values->Count() / valuesPerSet;
  for (int set = 0; set < setCount; ++set) {
    // Name and values are fetched before the set is created, so damage found here does not leave a
    // half-filled set in the list.
    const std::string name = context.Blocks.String(*names, set, SetText("name of set", set));
    const std::vector<double> array =
        context.Blocks.DoubleRange(*values, std::int64_t{set} * valuesPerSet, valuesPerSet, SetText("set", set));
    TVrkMaterial* material = context.Create(aClass);
    writes::WithUpdatesSuspended(*material, true, [&] {
      material->SetIdentification(name);
      material->LoadFromArrayOfDoubles(array, &context.Storage);
    });
  }
}

// Joins two sources per ground anchor: the anchor values and elasticity from the anchor blocks,
// and the grout body from the tail of the pile block. It is used only when the file has ground
// anchor names but no anchor type block.
void ReadGroundAnchorSets(const TContext& context) {
  TIntegerBlock* pileRecords = context.Blocks.Integers("FSEPILP");
  if (pileRecords == nullptr) return;
  const std::int64_t records = context.Blocks.Integer(*pileRecords, 0, "the number of pile records");
  TByteBlock* names = context.Blocks.Bytes("FSANCHN");
  TDoubleBlock* anchorValues = context.Blocks.Doubles("ANCHORS");
  TDoubleBlock* pileValues = context.Blocks.Doubles("FSEPILP");
  TIntegerBlock* anchorRecords = context.Blocks.Integers("FSANCHP");
  if (names == nullptr || anchorValues == nullptr || pileValues == nullptr || anchorRecords == nullptr) return;
  const std::int64_t anchors = context.Blocks.Integer(*anchorRecords, 0, "the number of ground anchors");
  context.Blocks.CheckNotNegative(*anchorRecords, anchors, "the number of ground anchors");
  // Keeps the start of the grout bodies from becoming negative in the subtraction below.
  if (anchors > records) {
    context.Blocks.Fail(*anchorRecords, "the number of ground anchors " + std::to_string(anchors) +
                                            " exceeds the number of pile records " + std::to_string(records));
  }
  // Every count is checked against its block before a set is made.
  context.Blocks.CheckRange(*anchorRecords, 2, anchors, "the elasticity of the ground anchors");
  context.Blocks.CheckRange(*anchorValues, 0, 5 * anchors, "the values of the ground anchors");
  // The grout bodies are the last records of the pile block. With 7 records and 2 anchors the
  // first body starts at (7 - 2) * 18 = 90 and the second at 108.
  std::int64_t grout = (records - anchors) * kPileRecordDoubles;
  context.Blocks.CheckRange(*pileValues, grout, anchors * kPileRecordDoubles, "the grout bodies of the ground anchors");
  for (int anchor = 0; anchor < anchors; ++anchor, grout += kPileRecordDoubles) {
    const std::string name = context.Blocks.String(*names, anchor, SetText("name of ground anchor", anchor));
    TVrkMaterial* material = context.Create(TMatGroundAnchor::StaticClass());
    writes::WithUpdatesSuspended(*material, true, [&] {
      material->SetIdentification(name);
      // Plain GetValue is enough in this loop because the ranges for all anchors were checked
      // before it. Changing an offset or a record size here means changing those checks as well.
      writes::Storage(*material, ppEAAnchor, context.Storage, anchorValues->GetValue(5 * anchor));
      writes::Storage(*material, ppFmaxAnchor, context.Storage, anchorValues->GetValue(5 * anchor + 1));
      writes::Enumeration(*material, ppElasticity, anchorRecords->GetValue(anchor + 2));
      const int g = static_cast<int>(grout);
      const std::pair<TMatPropKind, int> groutValues[] = {{ppE, 0},   {ppA, 1},    {ppIyy, 2},    {ppIzz, 3},
                                                          {ppIyz, 4}, {ppTtop, 7}, {ppTbottom, 8}};
      for (const auto& [kind, offset] : groutValues)
        writes::Storage(*material, kind, context.Storage, pileValues->GetValue(g + offset));
    });
  }
}

// Chooses between two layouts. Ground anchor names without a type block lead to
// ReadGroundAnchorSets alone; otherwise the anchors share one array of 5 doubles per set, and the
// type block, if present, gives the class of each.
void ReadAnchorSets(const TContext& context) {
  TByteBlock* groundAnchorNames = context.Blocks.Bytes("FSANCHN");
  const bool hasGroundAnchors = groundAnchorNames != nullptr && groundAnchorNames->Count() > 0;
  TByteBlock* types = context.Blocks.Bytes("ANCHTYP");
  if (hasGroundAnchors && types == nullptr) {
    ReadGroundAnchorSets(context);
    return;
  }
  TByteBlock* names = context.Blocks.Bytes("ANCHNAM");
  TDoubleBlock* values = context.Blocks.Doubles("ANCHORS");
  if (names == nullptr || values == nullptr) return;
  const bool hasExtras = context.Blocks.Has("ANCHXVL", btDouble);
  const int setCount = values->Count() / 5;
  const int defaultTypeID = hasGroundAnchors ? 1 : 0;
  for (int set = 0; set < setCount; ++set) {
    // The class is settled before the set is created, so an unknown type ID ends the read without
    // adding a set for it.
    const int typeID =
        types != nullptr ? context.Blocks.Byte(*types, set, SetText("type of anchor", set)) : defaultTypeID;
    const objectmodel::TClassDescriptor& anchorClass = AnchorClassOfTypeID(typeID);
    const std::string name = context.Blocks.StringOrEmpty(*names, set);
    std::vector<double> a = context.Blocks.DoubleRange(*values, std::int64_t{set} * 5, 5, SetText("anchor", set));
    // The file stores the maximum forces per unit of spacing.
    if (!SameValue(a[1], kUnlimitedForce)) a[1] *= a[2];
    if (!SameValue(a[3], kUnlimitedForce)) a[3] *= a[2];
    // Unlimited maxima make an elastic anchor. The per-length values the
    // rule is stated for follow from these maxima, but they are derived and
    // not re-derived while the set's updates are held back.
    const bool unlimited = SameValue(a[1], kUnlimitedForce) && SameValue(a[3], kUnlimitedForce);
    TVrkMaterial* material = context.Create(anchorClass);
    writes::WithUpdatesSuspended(*material, true, [&] {
      material->SetIdentification(name);
      // The order around the load depends on the extras block. With it, the elasticity is in place
      // before the array is loaded and is read back afterwards; without it, the elasticity is
      // written after the load and so has the last word.
      if (hasExtras) writes::Enumeration(*material, ppElasticity, unlimited ? esElastic : esElastoPlastic);
      material->LoadFromArrayOfDoubles(a, &context.Storage);
      if (!hasExtras) {
        writes::Enumeration(*material, ppElasticity, unlimited ? esElastic : esElastoPlastic);
      } else if (writes::EnumerationValue(*material, ppElasticity) == esElastic) {
        // Reached only if the set is still elastic after the load. The per-length maxima are then
        // set to the unlimited value directly.
        writes::SetStandardValue(*material, ppMaxTensPerLength, kUnlimitedForce);
        writes::SetStandardValue(*material, ppMaxCompPerLength, kUnlimitedForce);
      }
    });
  }
}

// A newer family: the name block, the records and the double block, all
// required; "minRecordLength" covers the record positions the family reads.
struct TFamilyBlocks {
  TByteBlock* Names = nullptr;
  TMaterialRecords Records;
  TDoubleBlock* Values = nullptr;
};

// Looks up the three blocks of a family; the integer and the double block share one name and
// differ only in type. False means that one is absent and the family is to be skipped, and the
// contents of "family" must not be used then.
bool FindFamily(const TContext& context, std::string_view nameBlock, std::string_view recordBlock, int minRecordLength,
                TFamilyBlocks& family) {
  family.Names = context.Blocks.Bytes(nameBlock);
  family.Values = context.Blocks.Doubles(recordBlock);
  TIntegerBlock* records = context.Blocks.Integers(recordBlock);
  if (family.Names == nullptr || family.Values == nullptr || records == nullptr) return false;
  family.Records = context.Blocks.Records(*records, minRecordLength);
  return true;
}

// Creates set "set" of a newer family, named from its name block, and runs
// "write" on it with its updates held back.
template <class TWrite>
void WriteNewerSet(const TContext& context, const TFamilyBlocks& family, int set,
                   const objectmodel::TClassDescriptor& aClass, const std::string& what, TWrite&& write) {
  // The name is read before the set is created, so a damaged name block adds no set.
  const std::string name = context.Blocks.String(*family.Names, set, "name of " + what);
  TVrkMaterial* material = context.Create(aClass);
  writes::WithUpdatesSuspended(*material, true, [&] {
    material->SetIdentification(name);
    write(*material);
  });
}

// Runs "readSet" (set, running values, family, description) for each set of
// a newer family whose blocks are all present, in order.
template <class TReadSet>
void ForEachNewerSet(const TContext& context, std::string_view nameBlock, std::string_view recordBlock,
                     int minRecordLength, std::string_view familyText, TReadSet&& readSet) {
  TFamilyBlocks family;
  if (!FindFamily(context, nameBlock, recordBlock, minRecordLength, family)) return;
  // One cursor is shared by all sets of the family. The callback has to leave it at the start of
  // the next set, because nothing here corrects the position between calls.
  TRunningValues values(context, *family.Values);
  for (int set = 0; set < family.Records.SetCount; ++set) readSet(set, values, family, SetText(familyText, set));
}

// A spring takes 4 doubles (the stiffness and three direction components) followed by its curve.
// The number of curve points is in position 2 of its record.
void ReadSpringSets(const TContext& context) {
  ForEachNewerSet(context, "FSSUP1N", "FSSUP1P", 3, "spring",
                  [&](int set, TRunningValues& values, const TFamilyBlocks& family, const std::string& what) {
                    const int points =
                        context.Blocks.RecordValue(family.Records, set, 2, "the number of points of " + what);
                    // The curve is read ahead of creating the set, so a wrong point count is found
                    // while the list is still unchanged. Offset 4 skips the fixed values, as the
                    // cursor has not moved yet.
                    const std::vector<double> curve = values.Points(4, points, "the points of " + what);
                    WriteNewerSet(context, family, set, TMatSpring::StaticClass(), what, [&](TVrkMaterial& material) {
                      values.Storage(material, ppEAL, 0, what);
                      values.Normal(material, 1, what);
                      writes::Table(material, ppXYListNu, curve);
                      // A spring without curve points is a linear one.
                      writes::Boolean(material, ppIsLinear, points == 0);
                    });
                    // With 3 points the set takes 4 + 6 = 10 doubles. The sum is formed in 64 bits
                    // so that a large count cannot overflow.
                    values.Advance(4 + 2 * std::int64_t{points});
                  });
}

void ReadPlate3DSets(const TContext& context) {
  // The order is that of the file: entry n belongs to the point count in record position 2 + n and
  // to the nth curve after the fixed values. Reordering the entries would put curves into the
  // wrong tables.
  static constexpr TMatPropKind kCurves[8] = {ppXYListNXXEpsilonXX, ppXYListNYYEpsilonYY, ppXYListQXYGammaXX,
                                              ppXYListQXZPsiXX,     ppXYListQYZPsiYX,     ppXYListMXXKappaXX,
                                              ppXYListMYYKappaYY,   ppXYListMXYKappaXY};
  ForEachNewerSet(
      context, "FSPLATN", "FSPLATP", 10, "3D plate",
      [&](int set, TRunningValues& values, const TFamilyBlocks& family, const std::string& what) {
        WriteNewerSet(context, family, set, TMatPlate3D::StaticClass(), what, [&](TVrkMaterial& material) {
          values.Storage(
              material,
              {{ppExx, 0}, {ppEyy, 1}, {ppNuxx, 3}, {ppGxx, 6}, {ppGyy, 7}, {ppGxy, 8}, {ppD, 9}, {ppW3d, 10}}, what);
          values.Normal(material, 11, what);
          // Moves past the 14 fixed doubles, the last three of which are the direction, so that
          // the curves can be read from offset 0. The values above must be read before this line.
          values.Advance(14);
          for (int curve = 0; curve < 8; ++curve) {
            const std::string curveText = "curve " + std::to_string(curve) + " of " + what;
            const int points =
                context.Blocks.RecordValue(family.Records, set, 2 + curve, "the number of points of " + curveText);
            const std::vector<double> xy = values.Points(0, points, "the points of " + curveText);
            // An empty curve leaves the table of the new set as it is instead of writing an empty
            // one.
            if (points >= 1) writes::Table(material, kCurves[curve], xy);
            values.Advance(2 * std::int64_t{points});
          }
        });
      });
}

// A beam has 10 fixed doubles, then three point lists whose lengths are in record positions 2 to
// 4; hence the minimum record length of 5.
void ReadBeamSets(const TContext& context) {
  ForEachNewerSet(
      context, "FSBEAMN", "FSBEAMP", 5, "beam",
      [&](int set, TRunningValues& values, const TFamilyBlocks& family, const std::string& what) {
        WriteNewerSet(context, family, set, TMatBeam::StaticClass(), what, [&](TVrkMaterial& material) {
          values.Storage(material, {{ppE, 0}, {ppA, 1}, {ppIyy, 2}, {ppIzz, 3}, {ppIyz, 4}, {ppNu, 5}, {ppW3d, 6}},
                         what);
          values.Normal(material, 7, what);
          values.Advance(10);
          // The beam's point lists are not shown; they are only skipped.
          for (int list = 0; list < 3; ++list) {
            const std::string listText = "point list " + std::to_string(list) + " of " + what;
            const int points =
                context.Blocks.RecordValue(family.Records, set, 2 + list, "the number of points of " + listText);
            // The skipped lists are still checked, since their lengths move the cursor: a negative
            // count would move it back, and one that is too large would only show up as an error
            // in a later set.
            context.Blocks.CheckNotNegative(*family.Values, points, "the number of points of " + listText);
            context.Blocks.CheckRange(*family.Values, values.Position(), 2 * std::int64_t{points},
                                      "the points of " + listText);
            values.Advance(2 * std::int64_t{points});
          }
        });
      });
}

// Reads the piles at the front of the pile block. It asks for no minimum record length because two
// layouts are allowed: length 5 without skin points, and length 7 or more, where positions 5 and 6
// give the number of skin points and the kind of skin resistance.
void ReadEmbeddedPileSets(const TContext& context) {
  TFamilyBlocks family;
  if (!FindFamily(context, "FSEPILN", "FSEPILP", 0, family)) return;
  const int recordLength = family.Records.RecordLength;
  if (recordLength != 5 && recordLength < 7)
    context.Blocks.Fail(*family.Records.Block,
                        "the record length " + std::to_string(recordLength) + " is neither 5 nor at least 7");
  // The grout bodies of the ground anchors follow the piles.
  const int piles = family.Records.SetCount - context.Materials.Count(&TMatGroundAnchor::StaticClass());
  if (piles < 0) {
    context.Blocks.Fail(*family.Records.Block, "the number of pile records " + std::to_string(family.Records.SetCount) +
                                                   " is below the number of ground anchors");
  }
  TRunningValues values(context, *family.Values);
  for (int set = 0; set < piles; ++set) {
    const std::string what = SetText("embedded pile", set);
    WriteNewerSet(context, family, set, TMatEmbeddedPile::StaticClass(), what, [&](TVrkMaterial& material) {
      auto& pile = dynamic_cast<TMatEmbeddedPile&>(material);
      values.Storage(pile,
                     {{ppE, 0},
                      {ppA, 1},
                      {ppIyy, 2},
                      {ppIzz, 3},
                      {ppIyz, 4},
                      {ppNu, 5},
                      {ppW3d, 6},
                      {ppTtop, 7},
                      {ppTbottom, 8},
                      {ppFmax, 9},
                      {ppTmax, 10}},
                     what);
      // The type is stored as a double and rounded, so 1.9999 counts as 2. A value that is no
      // number matches no case and ends as a user-defined pile.
      const int type = writes::Code(values.At(11, what));
      pile.SetPileType(ptPredefined);
      switch (type) {
        case 1: pile.SetPredefinedPileType(pptMassiveCircularBeam); break;
        case 2: pile.SetPredefinedPileType(pptCircularTube); break;
        case 3: pile.SetPredefinedPileType(pptMassiveSquareBeam); break;
        default: pile.SetPileType(ptUserDefined); break;
      }
      values.Storage(pile, ppRayleighAlpha, 12, what);
      values.Storage(pile, ppRayleighBeta, 13, what);
      values.Advance(kPileRecordDoubles);
      if (recordLength == 5) {
        pile.SetSkinResistanceType(ipsrLinear);
        // Leaves only the write callback. The update of this set still runs, and the loop goes on
        // with the next pile.
        return;
      }
      const int points = context.Blocks.RecordValue(family.Records, set, 5, "the number of skin points of " + what);
      const int skin = context.Blocks.RecordValue(family.Records, set, 6, "the skin resistance of " + what);
      // Codes other than 1 and 2 are taken as layer-dependent, whereas ReadEmbeddedBeamRowSets
      // fails on an unknown code.
      pile.SetSkinResistanceType(skin == 1 ? ipsrLinear : skin == 2 ? ipsrMultiLinear : ipsrLayerDependent);
      writes::Table(pile, ppSkinResistanceTable, values.Points(0, points, "the skin points of " + what));
      values.Advance(2 * std::int64_t{points});
    });
  }
}

// Here the integer record states how many doubles a set has, as the sum of positions 0 and 1. The
// integer and double blocks have different names, so the family is looked up without FindFamily.
void ReadEmbeddedBeamRowSets(const TContext& context) {
  TByteBlock* names = context.Blocks.Bytes("EBEANAM");
  TDoubleBlock* doubles = context.Blocks.Doubles("EMBEAMP");
  TIntegerBlock* integers = context.Blocks.Integers("EMBEAMN");
  if (names == nullptr || doubles == nullptr || integers == nullptr) return;
  const TMaterialRecords records = context.Blocks.Records(*integers, 8);
  TRunningValues values(context, *doubles);
  for (int set = 0; set < records.SetCount; ++set) {
    const std::string what = SetText("embedded beam row", set);
    const auto record = [&](int position) { return context.Blocks.RecordValue(records, set, position, what); };
    // Widened before adding, so that two large counts cannot overflow an int. The sign and range
    // checks that follow come before the set is created.
    const std::int64_t doubleCount = std::int64_t{record(0)} + record(1);
    context.Blocks.CheckNotNegative(*integers, doubleCount, "the number of values of " + what);
    context.Blocks.CheckRange(*doubles, values.Position(), doubleCount, "the values of " + what);
    const std::string name = context.Blocks.String(*names, set, "name of " + what);
    auto* row = dynamic_cast<TMatEmbeddedPile2D*>(context.Create(TMatEmbeddedPile2D::StaticClass()));
    // A record of length 8 has no position 8, and the length is tested first so that it is not
    // read. Such a set uses the default factors, as does one with 0 stored there.
    row->SetDefaultStiffnessFactors(records.RecordLength <= 8 || record(8) == 0);
    const int type = record(2);
    switch (type) {
      case 0: row->SetPileType(ptUserDefined); break;
      case 1:
      case 2:
      case 3:
        row->SetPileType(ptPredefined);
        row->SetPredefinedPileType(type == 1   ? pptMassiveCircularBeam
                                   : type == 2 ? pptCircularTube
                                               : pptMassiveSquareBeam);
        break;
      default: context.Blocks.Fail(*integers, "Unexpected pile type: " + std::to_string(type));
    }
    const int skin = record(7);
    switch (skin) {
      case 1: row->SetSkinResistanceType(ipsrLinear); break;
      case 2: row->SetSkinResistanceType(ipsrMultiLinear); break;
      case 3: row->SetSkinResistanceType(ipsrLayerDependent); break;
      default: context.Blocks.Fail(*integers, "Unexpected skin resistance type: " + std::to_string(skin));
    }
    writes::WithUpdatesSuspended(*row, true, [&] {
      row->SetIdentification(name);
      values.Storage(*row, {{ppE, 0}, {ppW3d, 1}, {ppA, 2}, {ppI, 3}}, what);
      // One stored inertia serves both axes. It must be written to ppI before these two lines,
      // which read it back from the set.
      row->SetParameterValue(ppIyy, row->GetParameterValue(ppI));
      row->SetParameterValue(ppIzz, row->GetParameterValue(ppI));
      values.Storage(*row,
                     {{ppMpPerPile, 4},
                      {ppNpPerPile, 5},
                      {ppSize, 6},
                      {ppThickness, 7},
                      {ppLSpacing, 8},
                      {ppRayleighAlpha, 9},
                      {ppRayleighBeta, 10},
                      {ppTtop, 11},
                      {ppTbottom, 12},
                      {ppFmax, 13},
                      {ppTmax, 14}},
                     what);
      if (doubleCount > 18) {
        values.Storage(
            *row,
            {{ppAxialSkinStiffnessFactor, 18}, {ppLateralSkinStiffnessFactor, 19}, {ppPileBaseStiffnessfactor, 20}},
            what);
      }
    });
    // Moves by the stated count, not by the values used, so doubles that are not read here are
    // passed over too.
    values.Advance(doubleCount);
  }
}

}  // namespace structure_sets

// Runs the families in a fixed order. The list must be set beforehand, as it is dereferenced at
// once. Families whose blocks are absent add nothing, so files of either generation pass through
// the same calls.
void TMaterialFileReader::ReadStructureSets(TMaterialFileBlocks& blocks) {
  const structure_sets::TContext context{blocks, *FMaterials, *FStorageUnitConverter};
  // The 2D plates are read from the older array only if the file has no name block of the 3D
  // plates.
  if (!blocks.Has("FSPLATN", btByte))
    structure_sets::ReadArrayMaterialSets(context, materials::TMatPlate2D::StaticClass(), 10, "BEAMNAM", "MINDLIN");
  structure_sets::ReadArrayMaterialSets(context, materials::TMatGeoGrid::StaticClass(), 6, "GEOTNAM", "GEOTEXT");
  structure_sets::ReadAnchorSets(context);
  structure_sets::ReadSpringSets(context);
  structure_sets::ReadPlate3DSets(context);
  structure_sets::ReadBeamSets(context);
  structure_sets::ReadEmbeddedPileSets(context);
  structure_sets::ReadEmbeddedBeamRowSets(context);
}

}  // namespace vrk::files
