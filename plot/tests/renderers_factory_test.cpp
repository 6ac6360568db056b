// The renderer factories: every record class at levels 0 to 7 in 3D and 2D
// against the table of renderer classes, and what they create.
#include <cxxabi.h>
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "plot/plot_rec_batches.h"
#include "plot/plot_rec_collections.h"
#include "plot/plot_rec_geometry.h"
#include "plot/plot_rec_scanline.h"
#include "plot/plot_rec_symbols.h"
#include "plot/tests/renderers_scene.h"

namespace vrk::plot::renderers {
namespace {

// The tables use this name for levels and records without a renderer of their own. ClassNameOf
// returns the same text for a null renderer object, so the name can be compared with real objects
// too.
constexpr const char* kNull = "TNullPlotRecRenderer";
// Expected class names at levels 0 to 7.
using TLevels = std::array<std::string, 8>;

// One class serves levels 1 to 6; levels 0 and 7, just outside that range, expect the null
// renderer.
TLevels Same(const std::string& name) { return {kNull, name, name, name, name, name, name, kNull}; }
// Unlike Same, this also expects the class at levels 0 and 7, for rows whose answer does not
// depend on the level.
TLevels Every(const std::string& name) { return {name, name, name, name, name, name, name, name}; }
TLevels None() { return Every(kNull); }
// Level 1 its own class, levels 2 to 6 the second.
TLevels OneTwo(const std::string& one, const std::string& two) { return {kNull, one, two, two, two, two, two, kNull}; }
// "<prefix>1" .. "<prefix>5", level 6 as 5.
TLevels UpTo5(const std::string& p) { return {kNull, p + "1", p + "2", p + "3", p + "4", p + "5", p + "5", kNull}; }
// Differs from UpTo5 only at level 6, which has a class of its own: the prefix
// "TPlotRecTrisRenderer" gives "TPlotRecTrisRenderer6" there, where UpTo5 would repeat the one
// ending in 5.
TLevels UpTo6(const std::string& p) { return {kNull, p + "1", p + "2", p + "3", p + "4", p + "5", p + "6", kNull}; }

// A record kind no row knows.
class TUnknownRec : public TPlotRec {
 public:
  // The override does nothing, so the box stays as it was; the factories are asked only about the
  // class of this record.
  void DoExpandBoundingBox(TBox&) const override {}
};

// One row of the table. Record is just a label for failure messages, while the lookup itself uses
// the object that Make returns. In3D and In2D are indexed directly by level, so index 0 is level 0
// and index 7 is level 7.
struct FactoryCase {
  std::string Record;
  std::function<std::unique_ptr<TPlotRec>()> Make;
  TLevels In3D;
  TLevels In2D;
};

// Serves record classes with a default constructor; rows whose class needs constructor arguments
// spell out their own lambda.
template <class T>
std::function<std::unique_ptr<TPlotRec>()> Maker() {
  return [] { return std::make_unique<T>(); };
}

// The tests loop over these rows and nothing else, so a record class without a row here goes
// unchecked. A change to a factory's choice of class has to be matched in the row's 3D or 2D
// column, or in both.
std::vector<FactoryCase> Cases() {
  const TVrkPointRec o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  const std::string sym1 = "TPlotRecSymbolRenderer1", sym2 = "TPlotRecSymbolRenderer2";
  const std::string selSym = "TPlotRecSelectedSymbolRenderer1";
  // UpTo5 repeats class 5 at level 6, and the next line replaces that entry. The levels then read
  // null, 1, 2, 3, 4, 5, 2, null.
  TLevels directionGlyph = UpTo5("TPlotRecDirectionGlyphRenderer");
  directionGlyph[6] = "TPlotRecDirectionGlyphRenderer2";
  // In each row the 3D levels come before the 2D levels, and the two can differ even at the ends:
  // TPlotRecSymbolCap expects its own renderer at level 0 in 3D but the null one in 2D. The 3D
  // levels of TPlotRecArrow are written out because "3D" follows the level digit in those names,
  // while UpTo5 puts the digit last.
  return {
      {"TPlotRecSphere", [&] { return std::make_unique<TPlotRecSphere>(o, 1); }, Same("TPlotRecSphereRenderer1"),
       Same("TPlotRecSphereRenderer1")},
      {"TPlotRecTorusSegmentWithArrows",
       [&] { return std::make_unique<TPlotRecTorusSegmentWithArrows>(o, x, y, z, 1, 0.1, 0, 90); },
       OneTwo("TPlotRecTorusSegmentWithArrowsRenderer1", "TPlotRecTorusSegmentWithArrowsRenderer2"),
       OneTwo("TPlotRecTorusSegmentWithArrowsRenderer1", "TPlotRecTorusSegmentWithArrowsRenderer2")},
      {"TPlotRecSymbolNodeSelected", Maker<TPlotRecSymbolNodeSelected>(), Same(selSym), Same(selSym)},
      {"TPlotRecSymbolStressPointSelected", Maker<TPlotRecSymbolStressPointSelected>(), Same(selSym), Same(selSym)},
      {"TPlotRecSymbolAnchorSelected", Maker<TPlotRecSymbolAnchorSelected>(), OneTwo(sym1, sym2), Same(selSym)},
      {"TPlotRecPipeSelected", [&] { return std::make_unique<TPlotRecPipeSelected>(o, x, false, 0, 1, nullptr); },
       Same("TPlotRecSelectedPipeRenderer1"), Same("TPlotRecSelectedPipeRenderer1")},
      {"TPlotRecTriangleSelected",
       [&] { return std::make_unique<TPlotRecTriangleSelected>(o, x, y, 0, false, false, nullptr); },
       Same("TPlotRecSelectedTriangleRenderer1"), Same("TPlotRecSelectedTriangleRenderer1")},
      {"TPlotRecDiskSelected", Maker<TPlotRecDiskSelected>(), Same("TPlotRecSelectedDiskRenderer1"),
       Same("TPlotRecSelectedDiskRenderer12D")},
      {"TPlotRec3DModelAxis", Maker<TPlotRec3DModelAxis>(), Same("TPlotRecModelAxis3DRenderer1"),
       Same("TPlotRecModelAxis3DRenderer1")},
      {"TPlotRec2DModelAxis", Maker<TPlotRec2DModelAxis>(), None(), None()},
      {"TPlotRecSoftClusterPipe", [&] { return std::make_unique<TPlotRecSoftClusterPipe>(o, x, z, z, 0, 1, nullptr); },
       Same("TPlotRecSoftClusterPipeRenderer1"), Same("TPlotRecSoftClusterPipeRenderer1")},
      {"TPlotRecContourTris", [] { return std::make_unique<TPlotRecContourTris>(false, false, false); },
       UpTo5("TPlotRecContourTrisRenderer"), UpTo5("TPlotRecContourTrisRenderer")},
      {"TPlotRecTris", [] { return std::make_unique<TPlotRecTris>(false, false, false); },
       UpTo6("TPlotRecTrisRenderer"), UpTo6("TPlotRecTrisRenderer")},
      {"TPlotRecLinePieces", Maker<TPlotRecLinePieces>(), UpTo5("TPlotRecLinePiecesRenderer"),
       UpTo5("TPlotRecLinePiecesRenderer")},
      {"TPlotRecPipe", [&] { return std::make_unique<TPlotRecPipe>(o, x, 0, 1, nullptr); },
       UpTo5("TPlotRecPipeRenderer"), UpTo5("TPlotRecPipeRenderer")},
      {"TPlotRecNodeCollectionPointSprite", Maker<TPlotRecNodeCollectionPointSprite>(),
       UpTo6("TPlotRecNodeCollectionRendererPointSprite"), UpTo6("TPlotRecNodeCollectionRendererPointSprite")},
      {"TPlotRecNodeCollection", Maker<TPlotRecNodeCollection>(), UpTo6("TPlotRecNodeCollectionRenderer"),
       UpTo6("TPlotRecNodeCollectionRenderer")},
      {"TPlotRecStressPointCollection", Maker<TPlotRecStressPointCollection>(),
       UpTo6("TPlotRecStressPointCollectionRenderer"), UpTo6("TPlotRecStressPointCollectionRenderer")},
      {"TPlotRecArrow",
       Maker<TPlotRecArrow>(),
       {kNull, "TPlotRecArrowRenderer13D", "TPlotRecArrowRenderer23D", "TPlotRecArrowRenderer33D",
        "TPlotRecArrowRenderer43D", "TPlotRecArrowRenderer53D", "TPlotRecArrowRenderer53D", kNull},
       OneTwo("TPlotRecArrowRenderer12D", "TPlotRecArrowRenderer22D")},
      {"TPlotRecRotationArrow", Maker<TPlotRecRotationArrow>(), None(),
       OneTwo("TPlotRecRotationArrowRenderer1", "TPlotRecRotationArrowRenderer2")},
      {"TPlotRecSymbolPlasticPointRect", Maker<TPlotRecSymbolPlasticPointRect>(), Every("TPlotRecPlasticPointRenderer"),
       Same(sym1)},
      {"TPlotRecSymbolHardening", Maker<TPlotRecSymbolHardening>(), Every("TPlotRecHardeningRenderer"), Same(sym1)},
      {"TPlotRecSymbolCapHardening", Maker<TPlotRecSymbolCapHardening>(), Every("TPlotRecCapHardeningRenderer"),
       Same(sym1)},
      {"TPlotRecSymbolCap", Maker<TPlotRecSymbolCap>(), Every("TPlotRecCapRenderer"), Same(sym1)},
      {"TPlotRecSymbolLiquefaction", Maker<TPlotRecSymbolLiquefaction>(), Every("TPlotRecCapRenderer"), Same(sym1)},
      {"TPlotRecSymbolStressPoint", Maker<TPlotRecSymbolStressPoint>(), OneTwo(sym1, sym2), Same(sym1)},
      {"TPlotRecSymbolPointSupport", Maker<TPlotRecSymbolPointSupport>(), OneTwo(sym1, sym2), Same(sym1)},
      {"TPlotRecSymbolNode", Maker<TPlotRecSymbolNode>(), OneTwo(sym1, sym2), Same(sym1)},
      {"TPlotRecSymbolPipe", Maker<TPlotRecSymbolPipe>(), OneTwo(sym1, sym2), Same(sym1)},
      {"TPlotRecSymbolFixation", Maker<TPlotRecSymbolFixation>(), OneTwo(sym1, sym2), OneTwo(sym1, sym2)},
      {"TPlotRecSymbolRotationFixation", Maker<TPlotRecSymbolRotationFixation>(), OneTwo(sym1, sym2),
       OneTwo(sym1, sym2)},
      {"TPlotRecSymbolAnchor", Maker<TPlotRecSymbolAnchor>(), OneTwo(sym1, sym2), Same(sym1)},
      {"TPlotRecSymbol_MPMPoint", [] { return std::make_unique<TPlotRecSymbol_MPMPoint>(7); }, None(), None()},
      {"TPlotRecSymbol", Maker<TPlotRecSymbol>(), None(), None()},
      {"TPlotRecDisk", Maker<TPlotRecDisk>(), OneTwo("TPlotRecDiskRenderer1", "TPlotRecDiskRenderer2"),
       Same("TPlotRecDiskRenderer12D")},
      {"TPlotRecText", Maker<TPlotRecText>(), OneTwo("TPlotRecTextRenderer1", "TPlotRecTextRenderer2"),
       OneTwo("TPlotRecTextRenderer1", "TPlotRecTextRenderer2")},
      {"TPlotRecCrossSec", [] { return std::make_unique<TPlotRecCrossSec>(1); }, Same("TPlotRecCrossSecRenderer1"),
       Same("TPlotRecCrossSecRenderer1")},
      {"TPlotRecScanline", Maker<TPlotRecScanline>(), Same("TPlotRecScanlineRenderer1"),
       Same("TPlotRecScanlineRenderer1")},
      {"TPlotRecLine", Maker<TPlotRecLine>(), UpTo5("TPlotRecLineRenderer"), UpTo5("TPlotRecLineRenderer")},
      {"TPlotRecTriText", [&] { return std::make_unique<TPlotRecTriText>(o, x, y, 0, false, false, nullptr); },
       UpTo5("TPlotRecTriTextRenderer"), UpTo5("TPlotRecTriTextRenderer")},
      {"TPlotRecQuadText", [&] { return std::make_unique<TPlotRecQuadText>(o, x, z, y, 0, false, false, nullptr); },
       UpTo5("TPlotRecQuadTextRenderer"), UpTo5("TPlotRecQuadTextRenderer")},
      {"TPlotRecTriangle", [&] { return std::make_unique<TPlotRecTriangle>(o, x, y, 0, false, false, nullptr); },
       UpTo5("TPlotRecTriangleRenderer"), UpTo5("TPlotRecTriangleRenderer")},
      {"TPlotRecPositionGlyph", Maker<TPlotRecPositionGlyph>(), UpTo5("TPlotRecPositionGlyphRenderer"),
       OneTwo("TPlotRecPositionGlyphRenderer2D1", "TPlotRecPositionGlyphRenderer2D2")},
      // Level 6 takes the display-list class.
      {"TPlotRecDirectionGlyph", Maker<TPlotRecDirectionGlyph>(), directionGlyph, directionGlyph},
      {"an unknown record class", Maker<TUnknownRec>(), None(), None()},
  };
}

// The class name of an object without its namespaces.
std::string ClassNameOf(const TBasePlotRecRenderer& renderer) {
  int status = 0;
  // typeid on a reference to a polymorphic object gives the class of the object itself, not the
  // base class of the parameter. __cxa_demangle allocates its result with malloc and returns null
  // on failure.
  char* demangled = abi::__cxa_demangle(typeid(renderer).name(), nullptr, nullptr, &status);
  // The text is copied into a string before the buffer is released. If demangling fails, the
  // mangled name is used, so a comparison fails with a readable hint instead of reading a null
  // pointer.
  std::string name = status == 0 ? demangled : typeid(renderer).name();
  // Passing null to free is allowed, so the failure path needs no branch.
  std::free(demangled);
  const auto colon = name.rfind("::");
  // Skips the two characters of the last "::", so "vrk::plot::renderers::TPlotRecTrisRenderer3"
  // becomes "TPlotRecTrisRenderer3". A name without a namespace is returned whole.
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Holds one scene for each kind of factory, because the 2D factory is built on the renderer of a
// 2D scene.
class RendererFactory : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!scene3D.SetUp("f3") || !scene2D.SetUp("f2")) VRK_SKIP_UNLESS_CI() << "no EGL context";
  }
  testing::TRendererScene<> scene3D;
  testing::TRendererScene<opengl::TOpenGLRenderer2D, TPlotWorld2D> scene2D;
};

// Checks only the names the factories report; no renderer is created here. The level is passed to
// the constructor, so the render settings play no part. The expectations do not stop the test, so
// one run lists every row and level that disagrees.
TEST_F(RendererFactory, EveryRecordClassAtEveryLevelGetsItsRow) {
  for (const FactoryCase& c : Cases()) {
    const auto record = c.Make();
    for (int level = 0; level <= 7; ++level) {
      TPlotRecRendererFactoryOpenGL factory3D(*scene3D.Renderer, level);
      TPlotRecRendererFactoryOpenGL2D factory2D(*scene2D.Renderer, level);
      EXPECT_EQ(factory3D.RendererClassName(*record), c.In3D[level]) << c.Record << " in 3D at level " << level;
      EXPECT_EQ(factory2D.RendererClassName(*record), c.In2D[level]) << c.Record << " in 2D at level " << level;
    }
  }
}

// A family not built yet answers with a null renderer; a built one with its
// own class. Never null either way.
TEST_F(RendererFactory, MadeRenderersAreOfTheNamedClassOrNull) {
  for (const FactoryCase& c : Cases()) {
    const auto record = c.Make();
    for (int level = 0; level <= 7; ++level) {
      TPlotRecRendererFactoryOpenGL factory3D(*scene3D.Renderer, level);
      TPlotRecRendererFactoryOpenGL2D factory2D(*scene2D.Renderer, level);
      // Both factories go through a pointer to the 3D class, which works because the 2D factory
      // derives from it. The checks below are therefore the same for both.
      for (TPlotRecRendererFactoryOpenGL* factory :
           std::array<TPlotRecRendererFactoryOpenGL*, 2>{&factory3D, &factory2D}) {
        const auto renderer = factory->GetRenderer(*record);
        // This has to be an ASSERT, since the next line dereferences the pointer.
        ASSERT_NE(renderer, nullptr);
        const std::string made = ClassNameOf(*renderer);
        // A null renderer is accepted here whatever name the factory reports.
        // BuiltFamiliesAreWired is the test that insists on real classes for the triangle
        // families.
        if (made != kNull) {
          EXPECT_EQ(made, factory->RendererClassName(*record)) << c.Record << " level " << level;
        }
      }
    }
  }
}

// Names the expected classes outright for three record kinds, so a null renderer fails here at any
// level from 1 to 6.
TEST_F(RendererFactory, BuiltFamiliesAreWired) {
  const TVrkPointRec o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0};
  TPlotRecTriangle triangle(o, x, y, 0, false, false, nullptr);
  TPlotRecTriangleSelected selected(o, x, y, 0, false, false, nullptr);
  TPlotRecTris tris(false, false, false);
  for (int level = 1; level <= 6; ++level) {
    TPlotRecRendererFactoryOpenGL factory(*scene3D.Renderer, level);
    // Single triangles have five classes, so levels 5 and 6 both give the suffix "5". Triangle
    // batches have six and use the level itself below.
    const std::string suffix = std::to_string(std::min(level, 5));
    // The temporary renderer lives until the end of the full expression, long enough for
    // ClassNameOf to read its type and return a separate string.
    EXPECT_EQ(ClassNameOf(*factory.GetRenderer(triangle)), "TPlotRecTriangleRenderer" + suffix);
    EXPECT_EQ(ClassNameOf(*factory.GetRenderer(selected)), "TPlotRecSelectedTriangleRenderer1");
    EXPECT_EQ(ClassNameOf(*factory.GetRenderer(tris)), "TPlotRecTrisRenderer" + std::to_string(level));
  }
}

// The level comes from the render settings when the factory is made.
TEST_F(RendererFactory, LevelIsCopiedFromTheRenderSettings) {
  scene3D.Settings->SetHardwareMode(3);
  TPlotRecRendererFactoryOpenGL factory(*scene3D.Renderer);
  // The change comes after the factory is made and must not reach it: a factory that read the
  // settings on each call would report 5 below.
  scene3D.Settings->SetHardwareMode(5);
  EXPECT_EQ(factory.HardwareSupport(), 3);
  // A triangle batch has a different class at each level from 1 to 6, so the class made shows
  // which level was used. A record with one class for all of them, such as a sphere, could not
  // tell 3 from 5.
  TPlotRecTris tris(false, false, false);
  EXPECT_EQ(ClassNameOf(*factory.GetRenderer(tris)), "TPlotRecTrisRenderer3");
}

}  // namespace
}  // namespace vrk::plot::renderers
