// The element-side kinds: fixed ordinals and identifiers, and the four kind
// sets the plot records use.
#include <gtest/gtest.h>

#include "model/definitions/data_model_texts.h"
#include "plot/plot_rec.h"

namespace vrk::plot {
namespace {

struct TKindRow {
  int Ordinal;
  const char* Identifier;  // empty: no identifier
};

// Ordinals 18, 33, 38 and 39 are taken but have no identifier. They keep their rows so that the
// table covers 0 to 39 without a gap.
const TKindRow kKinds[] = {
    {0, "esNone"},
    {1, "esPhreaticSurface"},
    {2, "esModelSurface"},
    {3, "esSoil_Triangle_2D"},
    {4, "esSoil_Tr_Front"},
    {5, "esSoil_Tr_Rear"},
    {6, "esSoil_Rect_SideA"},
    {7, "esSoil_Rect_SideB"},
    {8, "esSoil_Rect_SideC"},
    {9, "esSoil_TSide_1"},
    {10, "esSoil_TSide_2"},
    {11, "esSoil_TSide_3"},
    {12, "esSoil_TSide_4"},
    {13, "esDistWaterLoad"},
    {14, "esDistLoad"},
    {15, "esLineLoad"},
    {16, "esPointLoad"},
    {17, "esBeam"},
    {18, ""},
    {19, "esPlate"},
    {20, "esPointSupport"},
    {21, "esInterface"},
    {22, "esGeoGrid"},
    {23, "esHeatpipe"},
    {24, "esEmbeddedPile"},
    {25, "esVolumePile"},
    {26, "esFixedNodeAnchor"},
    {27, "esNodeToNodeAnchor"},
    {28, "esAnchorGroutBody"},
    {29, "esNode"},
    {30, "esStressPoint"},
    {31, "esDrain"},
    {32, "esWell"},
    {33, ""},
    {34, "esPrescribedDispl"},
    {35, "esClusterBorder"},
    {36, "esHingePoint"},
    {37, "esEmbeddedPileRow"},
    {38, ""},
    {39, ""},
};

TEST(ElemSideKinds, OrdinalsAndIdentifiersPinned) {
  // Fills the identifier table, so it has to run before the table is read below.
  model::InitializeDataModelTexts();
  ASSERT_EQ(std::size(kKinds), 40u);
  EXPECT_EQ(model::kModelComponentTypeCount, 40);
  int named = 0;
  for (const TKindRow& row : kKinds) {
    EXPECT_EQ(model::ModelComponentIdentifiers()[static_cast<std::size_t>(row.Ordinal)], row.Identifier) << row.Ordinal;
    // Tests the first character: an empty string starts with the terminating zero and adds
    // nothing. The 40 rows less the four empty ones give 36.
    named += *row.Identifier != 0;
  }
  EXPECT_EQ(named, 36);
  // The constants are checked against literal numbers too, because a text table in the right order
  // says nothing about the enum values.
  EXPECT_EQ(model::esNode, 29);
  EXPECT_EQ(model::esStressPoint, 30);
  EXPECT_EQ(model::esClusterBorder, 35);
  EXPECT_EQ(model::kElemSideGenericLink, 38);
  EXPECT_EQ(model::kElemSideMaterialPoint, 39);
  // The kind has to fit in one byte; a wider underlying type would fail here.
  EXPECT_EQ(sizeof(TElemSideKind), 1u);
}

TEST(ElemSideKinds, KindSets) {
  // Runs a predicate over all 40 ordinals and returns the matches in ascending order, so the
  // expected lists must be ascending too. A kind wrongly added to a set is caught as well as one
  // left out.
  const auto members = [](bool (*test)(TElemSideKind)) {
    std::vector<int> result;
    for (int k = 0; k < 40; ++k)
      if (test(static_cast<TElemSideKind>(k))) result.push_back(k);
    return result;
  };
  EXPECT_EQ(members(IsSoilKind), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(members(IsDescribedStructuralKind), (std::vector<int>{17, 19, 20, 21, 22, 24, 25, 26, 27, 28, 37}));
  // The described kinds without 26, esFixedNodeAnchor.
  EXPECT_EQ(members(IsGroupedStructuralKind), (std::vector<int>{17, 19, 20, 21, 22, 24, 25, 27, 28, 37}));
  EXPECT_EQ(members(IsTwoSidedTriangleKind), (std::vector<int>{1, 2, 19, 21, 22}));
}

TEST(ElemSideKinds, CaptionsOfDescribedKinds) {
  model::InitializeDataModelTexts();
  struct TCase {
    TElemSideKind Kind;
    const char* Caption;
  };
  // Captions are not unique: esPointSupport and esFixedNodeAnchor both read "Fixed-end anchor", so
  // a caption can't be turned back into a kind.
  for (const TCase& c :
       {TCase{model::esSoil_TSide_3, "Soil"}, TCase{model::esPointSupport, "Fixed-end anchor"},
        TCase{model::esFixedNodeAnchor, "Fixed-end anchor"}, TCase{model::esEmbeddedPile, "Embedded beam"},
        TCase{model::esAnchorGroutBody, "Grout body"}, TCase{model::esNodeToNodeAnchor, "Node-to-node anchor"},
        TCase{model::esVolumePile, "Volume pile"}, TCase{model::esGeoGrid, "Geogrid"}})
    EXPECT_EQ(model::ModelComponentCaptions()[c.Kind], c.Caption) << int(c.Kind);
}

}  // namespace
}  // namespace vrk::plot
