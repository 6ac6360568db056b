// The POV-Ray scene of a plot: the golden text of one red triangle, the
// textures records share, the degenerate records that write nothing, and a
// scene with a record of every class (texts with a quote and a backslash)
// rendered by povray: no parse error, a picture that is not uniform, the
// triangle red.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "export/export_errors.h"
#include "export/pov_renderer.h"
#include "model/elem_side.h"
#include "plot/color_table.h"
#include "plot/plot_data.h"
#include "plot/plot_rec_batches.h"
#include "plot/plot_rec_collections.h"
#include "plot/plot_rec_geometry.h"
#include "plot/plot_rec_scanline.h"
#include "plot/plot_rec_symbols.h"
#include "plot/plot_world.h"
#include "plot/visualization_item.h"
#include "test_support/requirements.h"

namespace vrk::exports {
namespace {

namespace fs = std::filesystem;
using geometry::TVrkPointRec;

// Red is the low byte, which the scene writes as rgb <1,0,0>.
constexpr plot::TColorValue kRed = 0x0000FF;

// Opened as binary so that the CR LF line ends reach the comparisons unchanged. A file that cannot
// be opened gives an empty string.
std::string PovText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 3D camera on the unit square, the drawing 800 x 600, and the plot data
// of the records a test adds.
class PovScene : public ::testing::Test {
 protected:
  // Connects the renderer by pointer to the colours, world, settings and plot data of the fixture.
  // The box is the flat unit square, and the camera stands 3 above its middle, looking straight
  // down with y upwards.
  PovScene() : Renderer(&Colours, nullptr) {
    plot::InitColorTable();
    // The member was constructed before this body ran and so before InitColorTable; this replaces
    // its contents by those of a manager made afterwards. Assigning in place keeps the address
    // that Renderer was given.
    Colours = plot::TColorManager();
    geometry::TBox box;
    box.ExpandToContain(TVrkPointRec{0, 0, 0});
    box.ExpandToContain(TVrkPointRec{1, 1, 0});
    World.SetBoundingBox(box);
    World.SetMeshDiag(box.Diagonal());
    World.SetDrawingWidth(800);
    World.SetDrawingHeight(600);
    World.Set3DCamera({0.5, 0.5, 3}, {0.5, 0.5, 0}, {0, 1, 0}, 0.6);
    Output.BackgroundColorIndex = 1;
    Renderer.SetPlotWorld(&World);
    Renderer.SetPlotOutputSettings(&Output);
    Renderer.SetPlotData(&Data);
    std::string pattern = ::testing::TempDir() + "pov_XXXXXX";
    Folder = ::mkdtemp(pattern.data());
  }
  ~PovScene() override { fs::remove_all(Folder); }
  // Hands the record to the main layer and answers a reference for setting it up further. The
  // reference is taken before the move, which leaves the pointer empty; the record itself stays at
  // its address on the heap when the list grows.
  template <class TRecord>
  TRecord& Add(std::unique_ptr<TRecord> record) {
    TRecord& added = *record;
    Data.GetPlotElementList(plot::layerMain).push_back(std::move(record));
    return added;
  }
  // The triangle covers the middle of the unit square: at y = 0.5 it reaches from x = 0.3 to 0.7.
  // The picture test below relies on that.
  plot::TPlotRecTriangle& AddRedTriangle() {
    return Add(std::make_unique<plot::TPlotRecTriangle>(TVrkPointRec{0.1, 0.1, 0}, TVrkPointRec{0.9, 0.1, 0},
                                                        TVrkPointRec{0.5, 0.9, 0}, kRed, false, true, nullptr));
  }
  // Writes the records added so far and reads the file back, so it is called after the last Add.
  std::string Scene() {
    Renderer.SetFilename((Folder / "scene.pov").string());
    Renderer.Render();
    return PovText(Folder / "scene.pov");
  }

  plot::TColorManager Colours;
  plot::TPlotWorldGimbleLockZTop World;
  plot::TPlotOutputSettings Output;
  plot::TPlotData Data;
  // Declared after the objects it points to, so it is constructed after them and destroyed before
  // them.
  TPovRenderer Renderer;
  fs::path Folder;
};

TEST_F(PovScene, OneRedTriangleGivesTheGoldenText) {
  AddRedTriangle();
  const std::string scene = Scene();
  const std::string golden = PovText(fs::path(VRK_TEST_DATA_DIR) / "pov_one_red_triangle.pov");
  if (scene != golden) {
    // With VRK_GOLDEN_OUT set, the new text is stored in that folder for comparing or for
    // replacing the golden file. The test fails all the same.
    if (const char* out = std::getenv("VRK_GOLDEN_OUT"))
      std::ofstream(fs::path(out) / "pov_one_red_triangle.pov", std::ios::binary) << scene;
    ADD_FAILURE() << "differs from pov_one_red_triangle.pov:\n" << scene;
  }
  // Texture 1 (the header's) has no text and no objects: two empty lines.
  EXPECT_NE(scene.find("\r\n\r\n#declare T_2 = texture{pigment{rgb <1,0,0>} finish {ambient rgb <1,0,0> diffuse 0.5 "
                       "specular 0.5}}\r\n\r\nunion{ \r\n  triangle{"),
            std::string::npos);
  // The last 19 characters: the texture is named at the end of the union, after its objects, and
  // one brace closes each.
  EXPECT_EQ(scene.substr(scene.size() - 19), "\r\n texture {T_2}}\r\n");
}

TEST_F(PovScene, RecordsOfOneClassAndColourShareATexture) {
  // Two lines that differ in position alone, at y = 0 and y = 0.5.
  for (int i = 0; i < 2; ++i) {
    auto& line = Add(std::make_unique<plot::TPlotRecLine>());
    line.SetLineProperties({0, 0.5 * i, 0}, {1, 0.5 * i, 0}, plot::TPenStyle::psSolid);
    line.SetBasicProperties(kRed, 0);
  }
  // The same red as the lines but another class, so it must not share their texture.
  Add(std::make_unique<plot::TPlotRecPipe>(TVrkPointRec{0, 0, 0}, TVrkPointRec{0, 1, 0}, kRed, 2.0, nullptr));
  // Nothing for an arrow shorter than 0.01, a fixation of a positive
  // direction, a label of a collapsed triangle.
  auto& arrow = Add(std::make_unique<plot::TPlotRecArrow>());
  // Length 0.005, half of the limit.
  arrow.SetHelperObjectProperties({0, 0, 0}, {0.005, 0, 0});
  auto& fixation = Add(std::make_unique<plot::TPlotRecSymbolFixation>());
  fixation.SetFixityType(plot::TFixityType::ftXPos);
  model::T3DElemSide side(static_cast<model::TElemSideKind>(19), 4);
  // The three corners lie on one line, so the triangle has no area. It still gets a side and a
  // text kind, so the missing label is due to its shape and not to a lack of text.
  auto& label = Add(std::make_unique<plot::TPlotRecTriText>(TVrkPointRec{0, 0, 0}, TVrkPointRec{1, 0, 0},
                                                            TVrkPointRec{2, 0, 0}, kRed, false, true, &side));
  label.SetMaterialInfoText(plot::TMaterialInfoText::mitSide);
  const std::string scene = Scene();
  // Texture 1 the header's, 2 the lines', 3 the pipe's, then the others'.
  EXPECT_NE(scene.find("#declare T_2 = texture{pigment{rgb <1,0,0>}"), std::string::npos);
  // The pipe's texture repeats the colour of T_2, which shows that sharing goes by class as well
  // as by colour.
  EXPECT_NE(scene.find("#declare T_3 = texture{pigment{rgb <1,0,0>}"), std::string::npos);
  std::size_t cylinders = 0;
  // Continues one character behind each find, otherwise the same place would be found for ever.
  for (std::size_t at = scene.find("cylinder{"); at != std::string::npos; at = scene.find("cylinder{", at + 1))
    ++cylinders;
  // One for each of the two lines and one for the pipe.
  EXPECT_EQ(cylinders, 3u);
  // The arrow, the fixation and the label would show up as cones or text if they were written.
  EXPECT_EQ(scene.find("cone{"), std::string::npos);
  EXPECT_EQ(scene.find("text{"), std::string::npos);
  // The position found here is where the next search starts, so it must exist. The two lines have
  // to follow each other in the order in which they were added.
  const std::size_t lines = scene.find("union{ \r\n  cylinder{<0.000,0.000,0.000>,<1.000,0.000,0.000>,SLW");
  ASSERT_NE(lines, std::string::npos);
  EXPECT_NE(scene.find("cylinder{<0.000,0.500,0.000>,<1.000,0.500,0.000>,SLW", lines), std::string::npos)
      << "both lines in one union";
}

TEST(PovTexts, QuotesAndBackslashesAreEscapedAndControlCharactersDropped) {
  // Quotes and backslashes get a backslash in front, while the tab and the character 1 vanish
  // without a blank in their place: d, tab, e becomes de.
  EXPECT_EQ(PovQuotedText("a \"b\" c:\\d\te\x01"), "a \\\"b\\\" c:\\\\de");
  // Plain font names are mapped to font files that come with POV-Ray; a name that is already a
  // .ttf file passes unchanged.
  EXPECT_EQ(PovFontFile("Arial"), "cyrvetic.ttf");
  EXPECT_EQ(PovFontFile("Tahoma"), "cyrvetic.ttf");
  EXPECT_EQ(PovFontFile("Times New Roman"), "timrom.ttf");
  EXPECT_EQ(PovFontFile("DejaVuSans.ttf"), "DejaVuSans.ttf");
}

// A binary PPM of povray: width, height and the RGB bytes.
struct TPpm {
  int Width = 0, Height = 0;
  std::string Pixels;
};
// Answers a picture of size 0 without pixels if the file cannot be read or is of another kind, so
// callers check the sizes before they use a pixel.
TPpm ReadPpm(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  TPpm ppm;
  // Header fields separated by blanks; "#" starts a comment to the line end.
  const auto field = [&in] {
    std::string word;
    // Reads one field and the single blank behind it, no more. That matters after the last field:
    // the pixels start right there, and a pixel byte can have the value of a blank.
    for (int c = in.get(); c != EOF; c = in.get()) {
      // A comment is recognised between fields only; inside a word the character is kept as part
      // of it.
      if (c == '#' && word.empty()) {
        std::string comment;
        std::getline(in, comment);
      } else if (std::isspace(c)) {
        if (!word.empty()) break;
      } else {
        word += static_cast<char>(c);
      }
    }
    return word;
  };
  const std::string magic = field();
  // The initialisers run from left to right, which is the order of the fields in the file.
  const std::string width = field(), height = field(), maximum = field();
  // Tested before stoi, which would throw on the empty fields of a file that is not there. The
  // maximum 255 means one byte per channel, as the pixel index of the tests assumes.
  if (magic != "P6" || maximum != "255") return {};
  ppm.Width = std::stoi(width);
  ppm.Height = std::stoi(height);
  ppm.Pixels.assign(std::istreambuf_iterator<char>(in), {});
  return ppm;
}

// povray renders the scene; answers its exit status and diagnostics.
int RunPovray(const fs::path& scene, const fs::path& picture, std::string& messages) {
  const std::string log = (picture.parent_path() / "povray.log").string();
  // +FP asks for a PPM, which ReadPpm can read without an image library; +W and +H fix the size
  // that the tests expect, -D turns the preview window off, and +L names the folder of the include
  // files.
  const std::string command = "povray +I'" + scene.string() + "' +O'" + picture.string() +
                              "' +FP +W160 +H120 -D -V +L/usr/share/povray-3.7/include >'" + log + "' 2>&1";
  const int status = std::system(command.c_str());
  messages = PovText(log);
  return status;
}

TEST_F(PovScene, ASceneOfEveryRecordClassRendersInPovray) {
  if (!VRK_AVAILABLE(fs::exists("/usr/bin/povray") && fs::exists("/usr/share/povray-3.7/include/transforms.inc"),
                     "povray and its include files (povray, povray-includes)"))
    GTEST_SKIP() << "povray is not installed";
  AddRedTriangle();
  auto& line = Add(std::make_unique<plot::TPlotRecLine>());
  line.SetLineProperties({0, 0, 0}, {1, 1, 0}, plot::TPenStyle::psSolid);
  line.SetBasicProperties(0x00FF00, 0);
  auto& wide = Add(std::make_unique<plot::TPlotRecLine>());
  wide.SetLineProperties({0, 1, 0}, {1, 0, 0}, plot::TPenStyle::psSolid);
  // Width 2, where the line before has 0, so both a thin and a wide line reach the scene.
  wide.SetBasicProperties(0x00FF00, 2);
  Add(std::make_unique<plot::TPlotRecPipe>(TVrkPointRec{0, 0.5, 0}, TVrkPointRec{1, 0.5, 0}, 0xFF0000, 3.0, nullptr));
  auto& arrow = Add(std::make_unique<plot::TPlotRecArrow>());
  arrow.SetHelperObjectProperties({0.2, 0.2, 0.1}, {0.2, 0.6, 0.1});
  arrow.SetBasicProperties(0x00FFFF, 1);
  Add(std::make_unique<plot::TPlotRecRotationArrow>());
  auto& text = Add(std::make_unique<plot::TPlotRecText>());
  // Contains quotes and a backslash, which would end the string early or start an escape sequence
  // in the scene if written as they are.
  text.SetTextProperties(geometry::TVrkPoint(0.1, 0.8, 0.1), "say \"hi\" C:\\temp", plot::TAlignment::taLeftJustify,
                         plot::TVerticalAlignment::taVerticalCenter, 0, "Arial", 8, 0, 0xFFFFFF, true);
  auto& disk = Add(std::make_unique<plot::TPlotRecDisk>());
  const geometry::TVrkPoint normal(0, 0, 1);
  disk.SetDiskProperties({0.8, 0.8, 0}, 2, true, &normal, false);
  // Lent by address to both label records below, so it stays in scope until the scene has been
  // written.
  model::T3DElemSide chain(static_cast<model::TElemSideKind>(19), 7);
  auto& triText =
      Add(std::make_unique<plot::TPlotRecTriText>(TVrkPointRec{0.6, 0.1, 0.01}, TVrkPointRec{0.9, 0.1, 0.01},
                                                  TVrkPointRec{0.75, 0.4, 0.01}, 0x808080, false, true, &chain));
  triText.SetMaterialInfoText(plot::TMaterialInfoText::mitSide);
  auto& quadText = Add(std::make_unique<plot::TPlotRecQuadText>(
      TVrkPointRec{0.1, 0.6, 0.01}, TVrkPointRec{0.3, 0.6, 0.01}, TVrkPointRec{0.3, 0.8, 0.01},
      TVrkPointRec{0.1, 0.8, 0.01}, 0x808080, false, true, &chain));
  quadText.SetMaterialInfoText(plot::TMaterialInfoText::mitSide);
  Output.IsCrossSecDisplayed = true;
  auto& section = Add(std::make_unique<plot::TPlotRecCrossSec>(1));
  for (const TVrkPointRec& p : {TVrkPointRec{0, 0, 0.2}, TVrkPointRec{1, 0, 0.2}, TVrkPointRec{1, 1, 0.2}})
    section.Poly().Add(p);
  section.SetBasicProperties(0x0000FF, 1);
  section.SetIsTransparent(true);
  auto& scan = Add(std::make_unique<plot::TPlotRecScanline>());
  model::TDataPoint from(0, 0.3, 0.05, 1, 0), to(1, 0.3, 0.05, 2, 0);
  scan.CreateUserDefScanLine(from, to, {0, 0, 1});
  auto& contour = Add(std::make_unique<plot::TPlotRecContourTris>(false, true, false));
  // Carries a value for each corner, unlike the triangles below, which are given a colour each.
  contour.AddTri({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, 0.1, 0.5, 0.9, nullptr);
  auto& tris = Add(std::make_unique<plot::TPlotRecTris>(false, true, false));
  // Two halves of one square in two colours within a single record, so one record has to bring
  // more than one texture colour.
  tris.AddTri({0.6, 0.6, 0.02}, {0.9, 0.6, 0.02}, {0.9, 0.9, 0.02}, 0xFF00FF, nullptr);
  tris.AddTri({0.6, 0.6, 0.02}, {0.9, 0.9, 0.02}, {0.6, 0.9, 0.02}, 0x00FFFF, nullptr);
  auto& pieces = Add(std::make_unique<plot::TPlotRecLinePieces>());
  pieces.AddLine({0, 0.9, 0}, {1, 0.9, 0}, 0x123456, nullptr);
  auto& nodes = Add(std::make_unique<plot::TPlotRecNodeCollection>());
  nodes.AddNew().Position() = geometry::TVrkPoint(0.3, 0.3, 0.05);
  auto& points = Add(std::make_unique<plot::TPlotRecStressPointCollection>());
  points.AddNew().Position() = geometry::TVrkPoint(0.4, 0.3, 0.05);
  // Add answers a reference to the record's own class; the casts give the list one common element
  // type, so that one loop can place all five symbols.
  for (auto* symbol :
       {static_cast<plot::TPlotRecSymbol*>(&Add(std::make_unique<plot::TPlotRecSymbolPlasticPointRect>())),
        static_cast<plot::TPlotRecSymbol*>(&Add(std::make_unique<plot::TPlotRecSymbolHardening>())),
        static_cast<plot::TPlotRecSymbol*>(&Add(std::make_unique<plot::TPlotRecSymbolCap>())),
        static_cast<plot::TPlotRecSymbol*>(&Add(std::make_unique<plot::TPlotRecSymbolPointSupport>())),
        static_cast<plot::TPlotRecSymbol*>(&Add(std::make_unique<plot::TPlotRecSymbolFixation>()))})
    symbol->Position() = geometry::TVrkPoint(0.5, 0.5, 0.1);
  auto& labelled = Add(std::make_unique<plot::TPlotRecSymbol>());
  labelled.Position() = geometry::TVrkPoint(0.7, 0.2, 0.1);
  // Quotes and a backslash again, this time through the script of a symbol and not through a text
  // record.
  labelled.SetScript("A \"quoted\" \\ label");
  Output.SmallestElement = 100;
  for (const plot::TPosGlyphType type :
       {plot::TPosGlyphType::pgtBox, plot::TPosGlyphType::pgtSphere, plot::TPosGlyphType::pgtSuperQuadric}) {
    auto& glyph = Add(std::make_unique<plot::TPlotRecPositionGlyph>());
    glyph.Position() = geometry::TVrkPoint(0.2 + 0.1 * static_cast<int>(type), 0.9, 0.1);
    glyph.SetSize(0.05);
  }
  for (const plot::TDirGlyphType type :
       {plot::TDirGlyphType::dgtBox, plot::TDirGlyphType::dgtEllips, plot::TDirGlyphType::dgtSuperQuadric}) {
    auto& glyph = Add(std::make_unique<plot::TPlotRecDirectionGlyph>());
    // The kinds stand side by side, 0.1 apart by their enum value.
    glyph.Position() = geometry::TVrkPoint(0.2 + 0.1 * static_cast<int>(type), 0.05, 0.1);
    glyph.SetGlyphType(type);
    // Three perpendicular unit axes with three different lengths, so the glyph has a volume and is
    // not degenerate.
    glyph.SetAxis1({1, 0, 0});
    glyph.SetAxis2({0, 1, 0});
    glyph.SetAxis3({0, 0, 1});
    glyph.SetValue1(0.03);
    glyph.SetValue2(0.02);
    glyph.SetValue3(0.01);
  }
  const std::string scene = Scene();
  // Checked in the file as well as by rendering, because a wrongly escaped text could still parse
  // and merely look different.
  EXPECT_NE(scene.find("say \\\"hi\\\" C:\\\\temp"), std::string::npos);
  std::string messages;
  const int status = RunPovray(Folder / "scene.pov", Folder / "scene.ppm", messages);
  EXPECT_EQ(status, 0) << messages;
  // ("Possible Parse Error" is povray's warning about gamma settings.)
  EXPECT_EQ(messages.find("\nParse Error"), std::string::npos) << messages;
  const TPpm picture = ReadPpm(Folder / "scene.ppm");
  // A size of 0 here means that ReadPpm found no usable picture; the log then tells why.
  ASSERT_EQ(picture.Width, 160) << messages;
  // Three bytes for each of 160 x 120 pixels, 57600 in all.
  ASSERT_EQ(picture.Pixels.size(), 160u * 120u * 3u);
  std::set<std::string> colours;
  // Looks at every seventh pixel. The step is a multiple of 3, so each sample starts at a red
  // byte, and the last one still has its three bytes.
  for (std::size_t i = 0; i < picture.Pixels.size(); i += 3 * 7) colours.insert(picture.Pixels.substr(i, 3));
  // An empty scene would show the background alone and give a single colour.
  EXPECT_GE(colours.size(), 4u) << "a uniform picture: background, texts, triangle and more";
  // Keeps the scene for inspection; it has to be copied here because the destructor of the fixture
  // deletes the folder.
  if (const char* out = std::getenv("VRK_GOLDEN_OUT"))
    fs::copy_file(Folder / "scene.pov", fs::path(out) / "every_record.pov", fs::copy_options::overwrite_existing);
}

TEST_F(PovScene, TheRedTriangleIsRedInPovray) {
  if (!VRK_AVAILABLE(fs::exists("/usr/bin/povray") && fs::exists("/usr/share/povray-3.7/include/transforms.inc"),
                     "povray and its include files (povray, povray-includes)"))
    GTEST_SKIP() << "povray is not installed";
  AddRedTriangle();
  (void)Scene();
  std::string messages;
  ASSERT_EQ(RunPovray(Folder / "scene.pov", Folder / "scene.ppm", messages), 0) << messages;
  const TPpm picture = ReadPpm(Folder / "scene.ppm");
  ASSERT_EQ(picture.Pixels.size(), 160u * 120u * 3u) << messages;
  // The middle of the picture is inside the triangle.
  const std::size_t middle = 3 * (60 * 160 + 80);
  // char may be signed, and a bright channel such as 200 would then compare as negative.
  const auto channel = [&](int k) { return static_cast<unsigned char>(picture.Pixels[middle + k]); };
  // The finish adds ambient, diffuse and specular light to the colour, so the channels are held to
  // wide limits and not to exact values.
  EXPECT_GT(channel(0), 150) << "red";
  EXPECT_LT(channel(1), 60);
  EXPECT_LT(channel(2), 60);
}

TEST_F(PovScene, AFolderThatIsNotThereIsNamed) {
  AddRedTriangle();
  // Calls Render directly, since Scene would replace this name by a file in the folder of the
  // fixture.
  Renderer.SetFilename("/nonexistent-folder/scene.pov");
  EXPECT_THROW(Renderer.Render(), EExportError);
}

}  // namespace
}  // namespace vrk::exports
