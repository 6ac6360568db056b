// The structure families once more, written by a short Python script from
// the layout tables of the file format in the block files' text form, and
// by the block writer of this library from its own transcription of them.
// Every parameter the script placed must come back where the table says,
// and both files must give the same sets: an offset misread by the reader
// and the C++ writer alike shows against the script's file.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "files/tests/material_file_test_support.h"
#include "materials/kinds/material_types.h"
#include "materials/structures/anchor_materials.h"
#include "objectmodel/intrinsic_property.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::files {
namespace {

using namespace materials;  // NOLINT(google-build-using-namespace): the parameter kinds
using testing::TMaterialFileWriter;

// The value the script and the writer store for a parameter: a number
// from 0.0004 to 0.4 (valid for every kind, Poisson's ratios included)
// that differs for every kind of one file.
double LayoutValue(const std::string& kindName) {
  // Weights the character codes by their 1-based place. The arithmetic must stay the same as v()
  // in the script below, since values from both sides are compared for exact equality. For "ppE":
  // 1 x 112 + 2 x 112 + 3 x 69 = 543, which gives 544 / 2500 = 0.2176.
  int sum = 0;
  for (std::size_t i = 0; i < kindName.size(); ++i)
    sum += static_cast<int>(i + 1) * static_cast<unsigned char>(kindName[i]);
  // The remainder runs from 0 to 996, and the added 1 keeps the result above zero, so a parameter
  // read from an unfilled slot, which holds 0.0, cannot pass for a stored one. "ppLSpacing" sums
  // to 5591, leaves 606 and gives 607 / 2500 = 0.2428.
  return (1 + sum % 997) / 2500.0;
}
// The sum runs over the text MatPropKindName returns, so the names spelled out in the script have
// to match that text letter by letter. A kind renamed on one side would get different values in
// the two files.
double LayoutValue(TMatPropKind kind) { return LayoutValue(MatPropKindName(kind)); }

// The script: value positions per family, from the layout tables.
constexpr const char* kLayoutScript = R"PY(
def v(name):
    return (1 + sum((i + 1) * ord(c) for i, c in enumerate(name)) % 997) / 2500.0

def fmt(x):
    return str(x) if isinstance(x, int) else '%.17g' % x

class BlockFile:
    def __init__(self):
        self.blocks = []
    def add(self, name, letter, values):
        self.blocks.append((name, letter, values))
    def strings(self, name, texts):
        values = []
        for text in texts:
            data = text.encode('ascii')
            values += [len(data)] + list(data)
        self.add(name, 'B', values)
    def write(self, path):
        lines = ['\ufeff*** GORVAN BINARY FILE - HUMANE REPRESENTATION ***', 'MATERIALS layout check']
        for name, letter, values in self.blocks:
            lines += [name, letter, '%d  values' % len(values)]
            lines += ['%06d: %s' % (i + 1, fmt(x)) for i, x in enumerate(values)]
            lines += ['# End of %s%s' % (name, letter), '']
        with open(path, 'w', encoding='utf-8', newline='') as out:
            out.write('\r\n'.join(lines) + '\r\n')

def values(count, layout, scale=1.0):
    result = [0.0] * count
    for position, name in layout.items():
        result[position] = v(name) * scale
    return result

spatial = BlockFile()
spatial.strings('GEOTNAM', ['Grid'])
spatial.add('GEOTEXT', 'R', values(6, {0: 'ppEA1', 1: 'ppEA2', 2: 'ppGAShearStiffness', 4: 'ppNp1', 5: 'ppNp2'}))
spatial.strings('FSANCHN', ['Ground'])
spatial.add('FSANCHP', 'I', [1, 0, 1])
spatial.add('ANCHORS', 'R', values(5, {0: 'ppEAAnchor', 1: 'ppFmaxAnchor'}))
spatial.strings('FSEPILN', ['Pile'])
spatial.add('FSEPILP', 'I', [2, 5] + [0] * 10)
pile = values(18, {0: 'ppE', 1: 'ppA', 2: 'ppIyy', 3: 'ppIzz', 4: 'ppIyz', 5: 'ppNu', 6: 'ppW3d', 7: 'ppTtop',
                   8: 'ppTbottom', 9: 'ppFmax', 10: 'ppTmax', 12: 'ppRayleighAlpha', 13: 'ppRayleighBeta'})
pile[11] = 2.0
grout = values(18, {0: 'ppE', 1: 'ppA', 2: 'ppIyy', 3: 'ppIzz', 4: 'ppIyz', 7: 'ppTtop', 8: 'ppTbottom'}, 2.0)
spatial.add('FSEPILP', 'R', pile + grout)
spatial.strings('FSSUP1N', ['Spring'])
spatial.add('FSSUP1P', 'I', [1, 3, 0, 0, 2])
spatial.add('FSSUP1P', 'R', values(4, {0: 'ppEAL', 1: 'ppNormalX', 2: 'ppNormalY', 3: 'ppNormalZ'}) +
            [0.0, 0.0, 0.01, 7.0])
spatial.strings('FSPLATN', ['Plate'])
spatial.add('FSPLATP', 'I', [1, 10, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0])
spatial.add('FSPLATP', 'R', values(14, {0: 'ppExx', 1: 'ppEyy', 3: 'ppNuxx', 6: 'ppGxx', 7: 'ppGyy', 8: 'ppGxy',
                                        9: 'ppD', 10: 'ppW3d', 11: 'ppNormalX', 12: 'ppNormalY', 13: 'ppNormalZ'}) +
            [0.0, 1.0] + [0.0, 0.0, 0.002, 5.0])
spatial.strings('FSBEAMN', ['Beam'])
spatial.add('FSBEAMP', 'I', [1, 5, 0, 0, 1, 0, 2])
spatial.add('FSBEAMP', 'R', values(10, {0: 'ppE', 1: 'ppA', 2: 'ppIyy', 3: 'ppIzz', 4: 'ppIyz', 5: 'ppNu',
                                        6: 'ppW3d', 7: 'ppNormalX', 8: 'ppNormalY', 9: 'ppNormalZ'}) + [9.0] * 6)
spatial.write(SPATIAL_FILE)

plane = BlockFile()
plane.strings('BEAMNAM', ['Plate'])
plane.add('MINDLIN', 'R', values(10, {0: 'ppGRef', 1: 'ppNu', 2: 'ppD', 3: 'ppW2d', 4: 'ppMp', 5: 'ppNp',
                                      6: 'ppRayleighAlpha', 7: 'ppRayleighBeta', 8: 'ppEA2', 9: 'ppNp2'}))
plane.strings('ANCHNAM', ['Rod'])
plane.add('ANCHTYP', 'B', [0])
plane.add('ANCHORS', 'R', values(5, {0: 'ppEAPerLength', 1: 'ppMaxTens', 2: 'ppLSpacing', 3: 'ppMaxComp',
                                     4: 'ppAnchrResidualTens'}))
plane.strings('EBEANAM', ['Row'])
plane.add('EMBEAMN', 'I', [1, 9, 15, 6, 1, 0, 0, 0, 0, 2, 1])
plane.add('EMBEAMP', 'R', values(21, {0: 'ppE', 1: 'ppW3d', 2: 'ppA', 3: 'ppI', 4: 'ppMpPerPile', 5: 'ppNpPerPile',
                                      6: 'ppSize', 7: 'ppThickness', 8: 'ppLSpacing', 9: 'ppRayleighAlpha',
                                      10: 'ppRayleighBeta', 11: 'ppTtop', 12: 'ppTbottom', 13: 'ppFmax', 14: 'ppTmax',
                                      18: 'ppAxialSkinStiffnessFactor', 19: 'ppLateralSkinStiffnessFactor',
                                      20: 'ppPileBaseStiffnessfactor'}))
plane.write(PLANE_FILE)
)PY";

// The C++ transcription: kinds by position, per family.
using TLayout = std::map<int, TMatPropKind>;

// Positions missing from the layout stay 0.0, as in values() of the script. The count is the
// number of doubles in the record and has to exceed the largest position, because the index is not
// checked.
std::vector<double> LayoutValues(int count, const TLayout& layout, double scale = 1.0) {
  std::vector<double> values(static_cast<std::size_t>(count), 0.0);
  // The scale applies to the laid-out kinds only. With 2.0, ppE is stored as 0.4352 instead of
  // 0.2176.
  for (const auto& [position, kind] : layout) values[static_cast<std::size_t>(position)] = LayoutValue(kind) * scale;
  return values;
}

std::vector<double> Joined(std::vector<double> first, const std::vector<double>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Repeats the script's spatial blocks with the same names, types and numbers. A change on one side
// needs the same change on the other, or the comparison of the two files fails.
void WriteSpatialFile(const std::string& fileName) {
  TMaterialFileWriter w;
  w.Strings("GEOTNAM", {"Grid"});
  w.Doubles("GEOTEXT", LayoutValues(6, {{0, ppEA1}, {1, ppEA2}, {2, ppGAShearStiffness}, {4, ppNp1}, {5, ppNp2}}));
  w.Strings("FSANCHN", {"Ground"});
  w.Integers("FSANCHP", {1, 0, 1});
  w.Doubles("ANCHORS", LayoutValues(5, {{0, ppEAAnchor}, {1, ppFmaxAnchor}}));
  w.Strings("FSEPILN", {"Pile"});
  // Two records of five integers follow the two leading numbers, 2 + 2 x 5 = 12 in total. Only one
  // pile has a name: the second record belongs to the grout body of the ground anchor.
  w.Integers("FSEPILP", {2, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  std::vector<double> pile = LayoutValues(18, {{0, ppE},
                                               {1, ppA},
                                               {2, ppIyy},
                                               {3, ppIzz},
                                               {4, ppIyz},
                                               {5, ppNu},
                                               {6, ppW3d},
                                               {7, ppTtop},
                                               {8, ppTbottom},
                                               {9, ppFmax},
                                               {10, ppTmax},
                                               {12, ppRayleighAlpha},
                                               {13, ppRayleighBeta}});
  // Position 11 has no kind in the layout above and is filled by hand, as in the script. Positions
  // 14 to 17 stay zero.
  pile[11] = 2.0;
  // The block holds 2 x 18 = 36 doubles, with the pile at 0 and the grout body at 18. The grout
  // values are doubled, so reading the wrong record shows: ppE is 0.2176 in the first and 0.4352
  // in the second.
  w.Doubles("FSEPILP",
            Joined(pile, LayoutValues(
                             18, {{0, ppE}, {1, ppA}, {2, ppIyy}, {3, ppIzz}, {4, ppIyz}, {7, ppTtop}, {8, ppTbottom}},
                             2.0)));
  w.Strings("FSSUP1N", {"Spring"});
  // One record of three integers, whose last one counts the curve's points. Two points take 2 x 2
  // doubles after the four fixed ones, so the block below has 4 + 4 = 8, ending in the pairs (0,
  // 0) and (0.01, 7).
  w.Integers("FSSUP1P", {1, 3, 0, 0, 2});
  w.Doubles("FSSUP1P", Joined(LayoutValues(4, {{0, ppEAL}, {1, ppNormalX}, {2, ppNormalY}, {3, ppNormalZ}}),
                              {0.0, 0.0, 0.01, 7.0}));
  w.Strings("FSPLATN", {"Plate"});
  w.Integers("FSPLATP", {1, 10, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0});
  w.Doubles("FSPLATP", Joined(LayoutValues(14, {{0, ppExx},
                                                {1, ppEyy},
                                                {3, ppNuxx},
                                                {6, ppGxx},
                                                {7, ppGyy},
                                                {8, ppGxy},
                                                {9, ppD},
                                                {10, ppW3d},
                                                {11, ppNormalX},
                                                {12, ppNormalY},
                                                {13, ppNormalZ}}),
                              {0.0, 1.0, 0.0, 0.0, 0.002, 5.0}));
  w.Strings("FSBEAMN", {"Beam"});
  w.Integers("FSBEAMP", {1, 5, 0, 0, 1, 0, 2});
  // The six doubles after the ten laid-out ones are 9.0, far above the 0.3988 that LayoutValue can
  // reach, so a parameter read from this tail stands out.
  w.Doubles("FSBEAMP", Joined(LayoutValues(10, {{0, ppE},
                                                {1, ppA},
                                                {2, ppIyy},
                                                {3, ppIzz},
                                                {4, ppIyz},
                                                {5, ppNu},
                                                {6, ppW3d},
                                                {7, ppNormalX},
                                                {8, ppNormalY},
                                                {9, ppNormalZ}}),
                              std::vector<double>(6, 9.0)));
  // The blocks stay in memory until here. The writer saves the binary form while the script
  // produces the text form, so the reader has to get the same numbers out of both.
  w.Save(fileName);
}

void WritePlaneFile(const std::string& fileName) {
  TMaterialFileWriter w;
  w.Strings("BEAMNAM", {"Plate"});
  w.Doubles("MINDLIN", LayoutValues(10, {{0, ppGRef},
                                         {1, ppNu},
                                         {2, ppD},
                                         {3, ppW2d},
                                         {4, ppMp},
                                         {5, ppNp},
                                         {6, ppRayleighAlpha},
                                         {7, ppRayleighBeta},
                                         {8, ppEA2},
                                         {9, ppNp2}}));
  w.Strings("ANCHNAM", {"Rod"});
  w.Bytes("ANCHTYP", {0});
  // Position 1 holds the maximum per unit of spacing, so the set gives back a product: 0.2776 x
  // 0.2428 = 0.06740128 for ppMaxTens.
  w.Doubles(
      "ANCHORS",
      LayoutValues(5, {{0, ppEAPerLength}, {1, ppMaxTens}, {2, ppLSpacing}, {3, ppMaxComp}, {4, ppAnchrResidualTens}}));
  w.Strings("EBEANAM", {"Row"});
  // One row of nine integers. The first two add up to the row's doubles, 15 + 6 = 21, and the 1 at
  // row position 8 turns the default stiffness factors off, so that the factors stored at doubles
  // 18 to 20 are used.
  w.Integers("EMBEAMN", {1, 9, 15, 6, 1, 0, 0, 0, 0, 2, 1});
  w.Doubles("EMBEAMP", LayoutValues(21, {{0, ppE},
                                         {1, ppW3d},
                                         {2, ppA},
                                         {3, ppI},
                                         {4, ppMpPerPile},
                                         {5, ppNpPerPile},
                                         {6, ppSize},
                                         {7, ppThickness},
                                         {8, ppLSpacing},
                                         {9, ppRayleighAlpha},
                                         {10, ppRayleighBeta},
                                         {11, ppTtop},
                                         {12, ppTbottom},
                                         {13, ppFmax},
                                         {14, ppTmax},
                                         {18, ppAxialSkinStiffnessFactor},
                                         {19, ppLateralSkinStiffnessFactor},
                                         {20, ppPileBaseStiffnessfactor}}));
  w.Save(fileName);
}

class MaterialLayout : public testing::TMaterialReaderFixture {
 protected:
  // Reads "fileName" into a list of its own.
  objectmodel::TVrkOwned<TVrkMaterialList> ReadInto(const std::string& fileName) {
    auto list = objectmodel::VrkNew<TVrkMaterialList>(&FManager, true);
    // The reader gets this list's own unit converter, so the stored numbers are taken in the units
    // of the list they go into.
    TMaterialFileReader reader(fileName, &list->PresentationUnitConverter());
    reader.Read(*list, true, {});
    return list;
  }

  // Runs the script; false when Python with numpy is missing.
  bool WriteScriptFiles() {
    // The script uses SPATIAL_FILE and PLANE_FILE without defining them, so the two assignments
    // have to come before its text. The paths are placed as they are into single-quoted Python
    // strings.
    const std::string script = "SPATIAL_FILE = '" + FFolder.File("spatial.m00") + "'\nPLANE_FILE = '" +
                               FFolder.File("plane.m00") + "'\n" + kLayoutScript;
    return test_support::RunNumpy(script).has_value();
  }
};

// Every property of the sets of two lists has the same value.
void ExpectSameSets(const TVrkMaterialList& expected, const TVrkMaterialList& actual) {
  // The count has to match before the loop starts, because the loop indexes both lists up to the
  // expected count. A failed ASSERT leaves this function only, not the calling test.
  ASSERT_EQ(actual.Count(), expected.Count());
  for (int i = 0; i < expected.Count(); ++i) {
    const TVrkMaterial& a = *expected.GetMaterial(i);
    const TVrkMaterial& b = *actual.GetMaterial(i);
    SCOPED_TRACE(a.GetIdentification());
    // Class descriptors are compared by address. Equal classes are a precondition of the loops
    // below, which pair parameters and properties by index and take their bounds from the first
    // set alone.
    ASSERT_EQ(&a.ClassType(), &b.ClassType());
    for (std::size_t p = 0; p < a.MaterialParameters().size(); ++p) {
      const TMatParameter& pa = *a.MaterialParameters()[p];
      // Exact equality can be asked for although one file is text: the script prints doubles with
      // 17 significant digits, enough to restore the same bits, and both files pass through the
      // same reader.
      EXPECT_EQ(pa.Value().ValueInStandardUnits(), b.MaterialParameters()[p]->Value().ValueInStandardUnits())
          << MatPropKindName(pa.ParameterType());
    }
    for (int p = 0; p < a.IntrinsicPropertiesCount(); ++p) {
      const objectmodel::TVrkIntrinsicProperty& pa = *a.GetIntrinsicProperty(p);
      // Not in these files: names (made unique within the manager both lists
      // share), colours (from the class's palette) and user features.
      if (pa.Name() == "Name" || pa.Name() == "Colour" || pa.Name() == "UserFeatures") continue;
      bool same = true;
      try {
        same = pa.HasSameValueAs(*b.GetIntrinsicProperty(p));
      } catch (const std::exception&) {
        continue;  // a kind without a comparison
      }
      EXPECT_TRUE(same) << pa.Name();
    }
  }
}

TEST_F(MaterialLayout, ScriptFilesGiveEveryValueAtItsTablePosition) {
  if (!VRK_AVAILABLE(WriteScriptFiles(), "/usr/bin/python3 with numpy")) return;
  const auto spatial = ReadInto(FFolder.File("spatial.m00"));
  const auto plane = ReadInto(FFolder.File("plane.m00"));
  // Six sets, not seven: the second FSEPILP record becomes the grout body of the ground anchor.
  // The sets come in the order grid, ground anchor, spring, plate, beam, pile, which is not the
  // block order of the file, where the pile stands before the spring.
  ASSERT_EQ(spatial->Count(), 6);
  ASSERT_EQ(plane->Count(), 3);
  struct TExpectation {
    const TVrkMaterialList* List;
    int Set;
    std::vector<TMatPropKind> Kinds;
  };
  const TExpectation expectations[] = {
      {spatial.get(), 0, {ppEA1, ppEA2, ppNp1, ppNp2}},
      {spatial.get(), 1, {ppEAAnchor, ppFmaxAnchor, ppE, ppA, ppIyy, ppIzz, ppIyz, ppTtop, ppTbottom}},
      {spatial.get(), 2, {ppEAL}},
      {spatial.get(), 3, {ppExx, ppNuxx, ppGxx, ppD, ppW3d}},
      {spatial.get(), 4, {ppE, ppA, ppIyy, ppIzz, ppNu, ppW3d}},
      {spatial.get(), 5, {ppE, ppIyy, ppNu, ppW3d, ppTtop, ppTbottom, ppFmax, ppTmax, ppRayleighAlpha, ppRayleighBeta}},
      {plane.get(), 0, {ppGRef, ppD, ppW2d, ppRayleighAlpha, ppRayleighBeta}},
      {plane.get(), 1, {ppEAPerLength, ppLSpacing}},
      {plane.get(),
       2,
       {ppE, ppW3d, ppA, ppMpPerPile, ppNpPerPile, ppLSpacing, ppRayleighAlpha, ppRayleighBeta, ppTtop, ppTbottom,
        ppFmax, ppTmax, ppAxialSkinStiffnessFactor, ppLateralSkinStiffnessFactor, ppPileBaseStiffnessfactor}},
  };
  // Parameters a set re-derives in its own update (the shear stiffness of a
  // geogrid, a predefined section's dimensions and moments, a 2D plate's
  // Poisson's ratio) are left to the comparison of the two files below. The
  // grout body of the ground anchor is stored at twice the values.
  for (const TExpectation& e : expectations) {
    const TVrkMaterial& material = *e.List->GetMaterial(e.Set);
    SCOPED_TRACE(material.GetIdentification());
    const bool grout = &material.ClassType() == &TMatGroundAnchor::StaticClass();
    for (TMatPropKind kind : e.Kinds) {
      // The anchor's own two values come from ANCHORS at plain scale, the others from the doubled
      // grout record. For the ground anchor ppE is expected as 2 x 0.2176 = 0.4352, for the pile
      // and the beam as 0.2176.
      const bool groutValue = grout && kind != ppEAAnchor && kind != ppFmaxAnchor;
      const double expected = LayoutValue(kind) * (groutValue ? 2.0 : 1.0);
      // Different layout values lie at least 1 / 2500 = 0.0004 apart, so a tolerance of 1e-12
      // absorbs rounding without letting a neighbouring value pass.
      EXPECT_NEAR(material.GetParameterValue(kind), expected, 1e-12) << MatPropKindName(kind);
    }
  }
  // The maximum force is stored per unit of spacing.
  EXPECT_NEAR(plane->GetMaterial(1)->GetParameterValue(ppMaxTens), LayoutValue(ppMaxTens) * LayoutValue(ppLSpacing),
              1e-12);
}

// Complements the test above: it also reaches the re-derived parameters and the curves. An error
// the reader makes alike for both files, however, shows only against the fixed expectations there.
TEST_F(MaterialLayout, ScriptAndBlockWriterFilesGiveTheSameSets) {
  if (!VRK_AVAILABLE(WriteScriptFiles(), "/usr/bin/python3 with numpy")) return;
  WriteSpatialFile(FFolder.File("spatial-writer.m00"));
  WritePlaneFile(FFolder.File("plane-writer.m00"));
  // Both lists are temporaries that last until the end of the statement, so the references stay
  // valid during the comparison. The script's file is on the expected side.
  ExpectSameSets(*ReadInto(FFolder.File("spatial.m00")), *ReadInto(FFolder.File("spatial-writer.m00")));
  ExpectSameSets(*ReadInto(FFolder.File("plane.m00")), *ReadInto(FFolder.File("plane-writer.m00")));
}

}  // namespace
}  // namespace vrk::files
