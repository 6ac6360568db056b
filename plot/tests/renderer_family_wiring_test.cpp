// The factories hand the records of the pipe, symbol, stress-point,
// arrow, text and glyph families to the classes of each hardware level.
#include <gtest/gtest.h>

#include <typeinfo>

#include "plot/plot_rec_scanline.h"
#include "plot/renderers/arrow_renderers.h"
#include "plot/renderers/direction_glyph_renderers.h"
#include "plot/renderers/pipe_renderers.h"
#include "plot/renderers/position_glyph_renderers.h"
#include "plot/renderers/quad_text_renderers.h"
#include "plot/renderers/renderer_factory.h"
#include "plot/renderers/stress_point_collection_renderers.h"
#include "plot/renderers/symbol_renderers.h"
#include "plot/renderers/text_renderers.h"
#include "plot/renderers/tri_text_renderers.h"
#include "plot/tests/renderer_family_fixture.h"

namespace vrk::plot::renderers {
namespace {

// Checks which renderer class the factory picks for a record at each of the hardware levels 1 to
// 6, once for a 3D scene and once for a 2D scene. Two tables pair a function that builds a record
// with the six classes expected for it. The test renders a scene first, then hands its renderer to
// a new factory for each level and compares the exact run-time class of what comes back. The
// records are never drawn here, so their geometry does not affect the outcome.
class FamilyWiring : public testing::RendererFamilyTest {};

// One table row. Levels counts from zero while levels count from one, so level 1 is read from
// Levels[0] and level 6 from Levels[5].
struct TWiringCase {
  std::function<std::unique_ptr<TPlotRec>()> Make;
  // The class expected at levels 1 .. 6.
  std::array<const std::type_info*, 6> Levels;
};

// Turns a list of classes into type_info pointers in the same order. Name exactly six: a seventh
// does not compile, but a shorter list compiles and leaves null pointers that the test would
// dereference. The pointers stay valid because type_info objects live until the program ends.
template <class... T>
std::array<const std::type_info*, 6> Classes() {
  return {&typeid(T)...};
}

TEST_F(FamilyWiring, EveryLevelGetsItsClass) {
  // The lambdas in the tables capture these points by reference, so the points must live as long
  // as the tables do.
  const TVrkPointRec o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0};
  using P = TPlotRecPipeRenderer5;
  using A = TPlotRecArrowRenderer53D;
  // A class repeated along a row means that those levels share a renderer, as pipes do at 5 and 6.
  // The direction glyph is the odd row: level 6 expects the class of level 2, not that of level 5.
  const std::vector<TWiringCase> cases3D = {
      {[&] { return std::make_unique<TPlotRecPipe>(o, x, 0, 1, nullptr); },
       Classes<TPlotRecPipeRenderer1, TPlotRecPipeRenderer2, TPlotRecPipeRenderer3, TPlotRecPipeRenderer4, P, P>()},
      {[&] { return std::make_unique<TPlotRecPipeSelected>(o, x, false, 0, 1, nullptr); },
       Classes<TPlotRecSelectedPipeRenderer1, TPlotRecSelectedPipeRenderer1, TPlotRecSelectedPipeRenderer1,
               TPlotRecSelectedPipeRenderer1, TPlotRecSelectedPipeRenderer1, TPlotRecSelectedPipeRenderer1>()},
      {[&] { return std::make_unique<TPlotRecSymbolNode>(); },
       Classes<TPlotRecSymbolRenderer1, TPlotRecSymbolRenderer2, TPlotRecSymbolRenderer2, TPlotRecSymbolRenderer2,
               TPlotRecSymbolRenderer2, TPlotRecSymbolRenderer2>()},
      {[&] { return std::make_unique<TPlotRecStressPointCollection>(); },
       Classes<TPlotRecStressPointCollectionRenderer1, TPlotRecStressPointCollectionRenderer2,
               TPlotRecStressPointCollectionRenderer3, TPlotRecStressPointCollectionRenderer4,
               TPlotRecStressPointCollectionRenderer5, TPlotRecStressPointCollectionRenderer6>()},
      {[&] { return std::make_unique<TPlotRecArrow>(); },
       Classes<TPlotRecArrowRenderer13D, TPlotRecArrowRenderer23D, TPlotRecArrowRenderer33D, TPlotRecArrowRenderer43D,
               A, A>()},
      {[&] { return std::make_unique<TPlotRecQuadText>(o, x, y, y, 0, false, false, nullptr); },
       Classes<TPlotRecQuadTextRenderer1, TPlotRecQuadTextRenderer2, TPlotRecQuadTextRenderer3,
               TPlotRecQuadTextRenderer4, TPlotRecQuadTextRenderer5, TPlotRecQuadTextRenderer5>()},
      {[&] { return std::make_unique<TPlotRecTriText>(o, x, y, 0, false, false, nullptr); },
       Classes<TPlotRecTriTextRenderer1, TPlotRecTriTextRenderer2, TPlotRecTriTextRenderer3, TPlotRecTriTextRenderer4,
               TPlotRecTriTextRenderer5, TPlotRecTriTextRenderer5>()},
      {[&] { return std::make_unique<TPlotRecText>(); },
       Classes<TPlotRecTextRenderer1, TPlotRecTextRenderer2, TPlotRecTextRenderer2, TPlotRecTextRenderer2,
               TPlotRecTextRenderer2, TPlotRecTextRenderer2>()},
      {[&] { return std::make_unique<TPlotRecDirectionGlyph>(); },
       Classes<TPlotRecDirectionGlyphRenderer1, TPlotRecDirectionGlyphRenderer2, TPlotRecDirectionGlyphRenderer3,
               TPlotRecDirectionGlyphRenderer4, TPlotRecDirectionGlyphRenderer5, TPlotRecDirectionGlyphRenderer2>()},
      {[&] { return std::make_unique<TPlotRecPositionGlyph>(); },
       Classes<TPlotRecPositionGlyphRenderer1, TPlotRecPositionGlyphRenderer2, TPlotRecPositionGlyphRenderer3,
               TPlotRecPositionGlyphRenderer4, TPlotRecPositionGlyphRenderer5, TPlotRecPositionGlyphRenderer5>()},
  };
  // The arrow and position glyph records also stand in the 3D table, but with other classes
  // expected, so the choice depends on the factory as well as on the record.
  const std::vector<TWiringCase> cases2D = {
      {[&] { return std::make_unique<TPlotRecArrow>(); },
       Classes<TPlotRecArrowRenderer12D, TPlotRecArrowRenderer22D, TPlotRecArrowRenderer22D, TPlotRecArrowRenderer22D,
               TPlotRecArrowRenderer22D, TPlotRecArrowRenderer22D>()},
      {[&] { return std::make_unique<TPlotRecRotationArrow>(); },
       Classes<TPlotRecRotationArrowRenderer1, TPlotRecRotationArrowRenderer2, TPlotRecRotationArrowRenderer2,
               TPlotRecRotationArrowRenderer2, TPlotRecRotationArrowRenderer2, TPlotRecRotationArrowRenderer2>()},
      {[&] { return std::make_unique<TPlotRecSymbolStressPoint>(); },
       Classes<TPlotRecSymbolRenderer1, TPlotRecSymbolRenderer1, TPlotRecSymbolRenderer1, TPlotRecSymbolRenderer1,
               TPlotRecSymbolRenderer1, TPlotRecSymbolRenderer1>()},
      {[&] { return std::make_unique<TPlotRecPositionGlyph>(); },
       Classes<TPlotRecPositionGlyphRenderer2D1, TPlotRecPositionGlyphRenderer2D2, TPlotRecPositionGlyphRenderer2D2,
               TPlotRecPositionGlyphRenderer2D2, TPlotRecPositionGlyphRenderer2D2, TPlotRecPositionGlyphRenderer2D2>()},
  };
  for (bool is3D : {true, false}) {
    // The scene is made anew for each dimension, before any factory takes a reference to its
    // renderer.
    MakeScene(is3D, nullptr);
    renderer->Render();
    for (const TWiringCase& c : is3D ? cases3D : cases2D) {
      const auto record = c.Make();
      for (int level = 1; level <= 6; ++level) {
        // Both branches convert to a pointer to the 3D factory class, so the call to GetRenderer
        // below must dispatch virtually to reach 2D behaviour.
        std::unique_ptr<TPlotRecRendererFactoryOpenGL> factory =
            is3D ? std::make_unique<TPlotRecRendererFactoryOpenGL>(*renderer, level)
                 : std::make_unique<TPlotRecRendererFactoryOpenGL2D>(*renderer, level);
        const auto made = factory->GetRenderer(*record);
        // typeid on the dereferenced pointer gives the dynamic class and demands an exact match. A
        // dynamic_cast would also accept a class derived from the expected one.
        EXPECT_TRUE(typeid(*made) == *c.Levels[level - 1])
            << typeid(*record).name() << " level " << level << ": " << typeid(*made).name();
      }
    }
  }
}

}  // namespace
}  // namespace vrk::plot::renderers
