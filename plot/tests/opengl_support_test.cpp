// The driver probe's decisions on injected facts, the render settings, and
// the probe itself on the machine's software driver.
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "plot/opengl/opengl_probe.h"
#include "plot/opengl_support.h"
#include "plot/plot_errors.h"
#include "runtime/user_registry.h"

namespace vrk::plot {
namespace {

namespace fs = std::filesystem;

// A driver with everything: OpenGL 4.5, buffer objects, shaders, frame
// buffers with multisampling, 2 to 16 samples.
TOpenGLProbeFacts FullDriver() {
  // The tests start from these facts and take single abilities away, so a changed decision can be
  // traced to one fact.
  TOpenGLProbeFacts facts;
  facts.ContextCreated = true;
  facts.VersionMajor = 4;
  facts.VersionMinor = 5;
  facts.Extensions = {"GL_ARB_vertex_buffer_object",    "GL_ARB_vertex_shader",        "GL_ARB_fragment_shader",
                      "GL_ARB_shader_objects",          "GL_ARB_shading_language_100", "GL_ARB_framebuffer_object",
                      "GL_EXT_framebuffer_multisample", "GL_EXT_framebuffer_blit"};
  facts.HasGenBuffers = facts.HasGenBuffersARB = true;
  facts.HasCreateShader = facts.HasCreateShaderObjectARB = true;
  facts.HasMultiSampleConfigs = facts.HasChooseConfig = true;
  // Deliberately small limits: they must be reported as they are and not cost the driver its
  // buffer support.
  facts.MaxElementsVertices = facts.MaxElementsIndices = 3000;
  facts.Samples16 = facts.Samples8 = facts.Samples4 = facts.Samples2 = true;
  return facts;
}

// Builds the expected bit set: {aaNone, aa2x} becomes AABit(aaNone) | AABit(aa2x). An empty list
// gives 0.
TAAModesSet Modes(std::initializer_list<TAAModes> modes) {
  TAAModesSet set = 0;
  for (TAAModes m : modes) set |= AABit(m);
  return set;
}

// Removes every entry equal to the name; a name that is not in the list changes nothing.
void Remove(std::vector<std::string>& list, const std::string& name) {
  list.erase(std::remove(list.begin(), list.end(), name), list.end());
}

TEST(OpenGLSupport, NothingProbed) {
  TOpenGLSupport none;
  EXPECT_EQ(none.SupportedAA(), AABit(TAAModes::aaNone));
  EXPECT_FALSE(none.SupportVBO());
  TOpenGLProbeFacts failed = FullDriver();
  // All other facts still describe a full driver, so this shows that without a context none of
  // them counts. The mode "no anti-aliasing" remains, so there is always one to choose.
  failed.ContextCreated = false;
  TOpenGLSupport fromFailure(failed);
  EXPECT_FALSE(fromFailure.SupportFBO());
  EXPECT_EQ(fromFailure.MaxElements(), 0);
  EXPECT_EQ(fromFailure.SupportedAA(), AABit(TAAModes::aaNone));
}

TEST(OpenGLSupport, DecisionsFromFacts) {
  using enum TAAModes;
  // One change to the full driver and the decisions expected from it. The lambdas capture nothing,
  // so they convert to the plain function pointer.
  struct TCase {
    const char* Name;
    void (*Change)(TOpenGLProbeFacts&);
    bool VBO, VBOViaARB, Shading, ShadingViaARB, FBO, FBOMultiSample;
    TAAModesSet AA;
    int MaxElements;
  };
  // Several decisions are independent. Without buffer entry points MaxElements becomes 0 while
  // shading and frame buffers stay, and without frame buffers only aaNone is left although
  // FBOMultiSample is still reported.
  const TCase cases[] = {
      {"full, small batch sizes", [](TOpenGLProbeFacts&) {}, true, false, true, true, true, true,
       Modes({aaNone, aa2x, aa4x, aa8x, aa16x}), 3000},
      {"ARB buffers only", [](TOpenGLProbeFacts& f) { f.HasGenBuffers = false; }, true, true, true, true, true, true,
       Modes({aaNone, aa2x, aa4x, aa8x, aa16x}), 3000},
      {"no buffer entry points", [](TOpenGLProbeFacts& f) { f.HasGenBuffers = f.HasGenBuffersARB = false; }, false,
       false, true, true, true, true, Modes({aaNone, aa2x, aa4x, aa8x, aa16x}), 0},
      {"GL 1.5",
       [](TOpenGLProbeFacts& f) {
         f.VersionMajor = 1;
         f.VersionMinor = 5;
         // Only the vertex limit changes, the index limit stays at 3000, and MaxElements follows
         // the vertex limit. The old version turns shading off but leaves the ARB flag on.
         f.MaxElementsVertices = 65536;
       },
       true, false, false, true, true, true, Modes({aaNone, aa2x, aa4x, aa8x, aa16x}), 65536},
      {"no shader extension", [](TOpenGLProbeFacts& f) { Remove(f.Extensions, "GL_ARB_fragment_shader"); }, true, false,
       false, false, true, true, Modes({aaNone, aa2x, aa4x, aa8x, aa16x}), 3000},
      {"no frame buffers", [](TOpenGLProbeFacts& f) { Remove(f.Extensions, "GL_ARB_framebuffer_object"); }, true, false,
       true, true, false, true, Modes({aaNone}), 3000},
      {"EXT frame buffers, no blit",
       [](TOpenGLProbeFacts& f) {
         Remove(f.Extensions, "GL_ARB_framebuffer_object");
         Remove(f.Extensions, "GL_EXT_framebuffer_blit");
         // The EXT extension alone is enough for frame buffers. Losing the blit extension clears
         // FBOMultiSample but leaves the set of modes as it was.
         f.Extensions.push_back("GL_EXT_framebuffer_object");
       },
       true, false, true, true, true, false, Modes({aaNone, aa2x, aa4x, aa8x, aa16x}), 3000},
      {"no multisample configs", [](TOpenGLProbeFacts& f) { f.HasMultiSampleConfigs = false; }, true, false, true, true,
       true, true, Modes({aaNone}), 3000},
      {"2x and 4x only", [](TOpenGLProbeFacts& f) { f.Samples16 = f.Samples8 = false; }, true, false, true, true, true,
       true, Modes({aaNone, aa2x, aa4x}), 3000},
      {"NV filter hint",
       [](TOpenGLProbeFacts& f) {
         // With 8 and 16 samples gone, the filter hint adds the q variants just for the counts
         // that remain, 2 and 4.
         f.Samples16 = f.Samples8 = false;
         f.Extensions.push_back("GL_NV_multisample_filter_hint");
       },
       true, false, true, true, true, true, Modes({aaNone, aa2x, aa2q, aa4x, aa4q}), 3000},
      {"NV coverage",
       [](TOpenGLProbeFacts& f) {
         // Losing 2 samples removes only aa2x. The coverage extension adds aa8q and aa16q, but no
         // aa4q.
         f.Samples2 = false;
         f.Extensions.push_back("GL_NV_framebuffer_multisample_coverage");
       },
       true, false, true, true, true, true, Modes({aaNone, aa4x, aa8x, aa8q, aa16x, aa16q}), 3000},
  };
  for (const TCase& c : cases) {
    // Fresh facts for each case, so that changes do not add up.
    TOpenGLProbeFacts facts = FullDriver();
    c.Change(facts);
    const TOpenGLSupport support(facts);
    EXPECT_EQ(support.SupportVBO(), c.VBO) << c.Name;
    EXPECT_EQ(support.VBOViaARB(), c.VBOViaARB) << c.Name;
    EXPECT_EQ(support.SupportShading(), c.Shading) << c.Name;
    EXPECT_EQ(support.ShadingSupportViaARB(), c.ShadingViaARB) << c.Name;
    EXPECT_EQ(support.SupportFBO(), c.FBO) << c.Name;
    EXPECT_EQ(support.FBOMultiSample(), c.FBOMultiSample) << c.Name;
    EXPECT_EQ(support.SupportedAA(), c.AA) << c.Name;
    EXPECT_EQ(support.MaxElements(), c.MaxElements) << c.Name;
  }
}

TEST(OpenGLSupport, ReportLinesInOrder) {
  TOpenGLProbeFacts facts = FullDriver();
  facts.Samples16 = facts.Samples8 = false;
  // Leaves only the ARB entry points, which is why the report below says True for both SupportVBO
  // and VBOViaARB.
  facts.HasGenBuffers = false;
  EXPECT_EQ(TOpenGLSupport(facts).GetOpenGlSupportList(),
            "SupportVBO  True\r\nVBOViaARB  True\r\nMaxElements  3000\r\nMaxIndices  3000\r\n"
            "MultiSample  True\r\nNVMultiSample  False\r\nNVMultiSampleCoverage  False\r\n"
            "ShadingSupport  True\r\nShadingSupportViaARB  True\r\nFBOSupport  True\r\n"
            "FBOMultiSample  True\r\nAAModes   Off 2x 4x");
  EXPECT_EQ(TOpenGLSupport().GetOpenGlSupportList().substr(0, 20), "SupportVBO  False\r\nV");
}

class RenderSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder carries the test's name, so tests of this fixture do not share a store. It is
    // removed first in case an earlier run left one behind.
    FFolder = fs::path(::testing::TempDir()) /
              ("render_settings_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(FFolder);
    FRegistry = std::make_unique<runtime::TUserRegistry>(FFolder / "registry.json");
  }
  void TearDown() override {
    // The registry is released before the folder holding its file is deleted.
    FRegistry.reset();
    fs::remove_all(FFolder);
  }
  fs::path FFolder;
  std::unique_ptr<runtime::TUserRegistry> FRegistry;
};

TEST_F(RenderSettingsTest, HardwareLevelFallbacksAreLoggedWithTheirReason) {
  struct TCase {
    const char* Name;
    bool Buffers, Shaders;
    int Requested, Expected;
    const char* Reason;  // part of the last fallback's text
  };
  // Levels fall step by step and LastFallback keeps the last step: with nothing available 6 goes
  // to 5 and then to 3, so the text names 5 and 3. Level 4 needs neither buffers nor shaders here
  // and stays.
  const TCase cases[] = {
      {"everything", true, true, 6, 6, ""},
      {"no shaders", true, false, 6, 5, "6 falls back to 5"},
      {"nothing", false, false, 6, 3, "5 falls back to 3"},
      {"no buffers", false, true, 5, 3, "no buffer objects"},
      {"level 4 stays", false, false, 4, 4, ""},
  };
  for (const TCase& c : cases) {
    TOpenGLProbeFacts facts = FullDriver();
    // The core and ARB entry points are switched together; with one left, the ability would still
    // be found.
    facts.HasGenBuffers = facts.HasGenBuffersARB = c.Buffers;
    facts.HasCreateShader = facts.HasCreateShaderObjectARB = c.Shaders;
    const TOpenGLSupport support(facts);
    TOpenGLRenderSettings settings(support, *FRegistry);
    settings.SetHardwareMode(c.Requested);
    EXPECT_EQ(settings.HardwareMode(), c.Expected) << c.Name;
    // An empty reason means that no fallback is expected, and the text is then not checked.
    if (*c.Reason) {
      EXPECT_NE(settings.LastFallback().find(c.Reason), std::string::npos) << c.Name;
    }
  }
  // The driver of the small-batch case keeps level 5 with 3000 as its
  // recommended batch size.
  const TOpenGLSupport software(FullDriver());
  TOpenGLRenderSettings settings(software, *FRegistry);
  // With nothing stored the level starts at 5, and no fallback was needed to get there.
  EXPECT_EQ(settings.HardwareMode(), 5);
  EXPECT_EQ(settings.LastFallback(), "");
}

TEST_F(RenderSettingsTest, AAModeStepsDown) {
  using enum TAAModes;
  TOpenGLProbeFacts facts = FullDriver();
  facts.Samples16 = facts.Samples8 = false;
  const TOpenGLSupport support(facts);  // {Off, 2x, 4x}
  TOpenGLRenderSettings settings(support, *FRegistry);
  EXPECT_EQ(settings.AAMode(), aa4x);
  struct TCase {
    TAAModes Requested, Expected;
  };
  // A request the driver lacks moves down to the nearest supported mode: aa16q passes the 8-sample
  // modes and aa4q before it reaches aa4x, and aa2q ends at aa2x.
  for (const TCase& c : {TCase{aa16q, aa4x}, TCase{aa4q, aa4x}, TCase{aa2q, aa2x}, TCase{aaNone, aaNone}}) {
    settings.SetAAMode(c.Requested);
    EXPECT_EQ(settings.AAMode(), c.Expected) << int(c.Requested);
  }
  // 9 is one past the highest mode number. It is rejected with an exception instead of being
  // stepped down.
  EXPECT_THROW(settings.SetAAMode(9), runtime::EIndexOutOfBounds);
  EXPECT_TRUE(settings.AAChanged());
  const TOpenGLSupport none;
  // A driver without abilities still gets usable values: no anti-aliasing and level 3.
  TOpenGLRenderSettings bare(none, *FRegistry);
  EXPECT_EQ(bare.AAMode(), aaNone);
  EXPECT_EQ(bare.HardwareMode(), 3);
}

TEST_F(RenderSettingsTest, RegistryReadAndWrite) {
  using enum TAAModes;
  TOpenGLProbeFacts facts = FullDriver();
  facts.Samples16 = facts.Samples8 = false;
  facts.Extensions.push_back("GL_NV_multisample_filter_hint");
  const TOpenGLSupport support(facts);  // {Off, 2x, 2q, 4x, 4q}
  // Stored as a number: 8 is the highest mode and is stepped down to aa4q, the best this driver
  // offers.
  FRegistry->WriteInteger(kViewSettingsKey, "AAMode", 8);
  FRegistry->WriteInteger(kViewSettingsKey, "UsePixelBuffer", 1);
  FRegistry->WriteFloat(kViewSettingsKey, "SymbolSize", 0.05);
  FRegistry->WriteInteger(kViewSettingsKey, "HardwareMode", 6);
  TOpenGLRenderSettings settings(support, *FRegistry);
  EXPECT_EQ(settings.AAMode(), aa4q);
  // Reading the store does not count as a change, not even when the stored mode had to be stepped
  // down.
  EXPECT_FALSE(settings.AAChanged());
  EXPECT_TRUE(settings.FUsePixelBuffer);
  EXPECT_EQ(settings.FSymbolSize, 0.05);
  EXPECT_EQ(settings.HardwareMode(), 6);

  settings.FFontSize = 4.5;
  settings.SetAAMode(aa2q);
  // Changed in memory only. WriteToRegistry leaves this value out, so the store keeps the 1 from
  // above and the reread settings have it true again.
  settings.FUsePixelBuffer = false;
  settings.WriteToRegistry();
  EXPECT_EQ(FRegistry->ReadInteger(kViewSettingsKey, "UsePixelBuffer"), 1);  // never written
  TOpenGLRenderSettings reread(support, *FRegistry);
  EXPECT_EQ(reread.FFontSize, 4.5);
  EXPECT_EQ(reread.AAMode(), aa2q);
  EXPECT_TRUE(reread.FUsePixelBuffer);
}

TEST_F(RenderSettingsTest, BadStoredValuesStopReadingAndLeaveAValidMode) {
  using enum TAAModes;
  TOpenGLProbeFacts facts = FullDriver();
  facts.Samples16 = facts.Samples8 = false;
  const TOpenGLSupport support(facts);
  struct TCase {
    const char* Name;
    void (*Store)(runtime::TUserRegistry&);
  };
  // Two numbers outside the range and two values of the wrong type. Text is not converted, not
  // even "3" for a size.
  const TCase cases[] = {
      {"mode 12", [](runtime::TUserRegistry& r) { r.WriteInteger(kViewSettingsKey, "AAMode", 12); }},
      {"mode -1", [](runtime::TUserRegistry& r) { r.WriteInteger(kViewSettingsKey, "AAMode", -1); }},
      {"mode text", [](runtime::TUserRegistry& r) { r.WriteString(kViewSettingsKey, "AAMode", "4x"); }},
      {"size as text", [](runtime::TUserRegistry& r) { r.WriteString(kViewSettingsKey, "FontSize", "3"); }},
  };
  for (const TCase& c : cases) {
    // Removes what the previous case stored, so each case contains one bad value.
    FRegistry->DeleteKey(kViewSettingsKey);
    // Reading goes in a fixed order and stops at the first bad value. The symbol size comes before
    // the bad entries and is taken over; the level comes after them, so the stored 3 is not seen
    // and 5 remains.
    FRegistry->WriteFloat(kViewSettingsKey, "SymbolSize", 0.07);
    FRegistry->WriteInteger(kViewSettingsKey, "HardwareMode", 3);
    c.Store(*FRegistry);
    TOpenGLRenderSettings settings(support, *FRegistry);
    // The constructor has read the store already; reading again gives the return value to check.
    EXPECT_FALSE(settings.ReadFromRegistry()) << c.Name;
    EXPECT_TRUE(support.Supports(settings.AAMode())) << c.Name;
    EXPECT_EQ(settings.AAMode(), aa4x) << c.Name;
    EXPECT_EQ(settings.FSymbolSize, 0.07) << c.Name;  // read before the bad value
    EXPECT_EQ(settings.HardwareMode(), 5) << c.Name;  // never reached
  }
}

TEST_F(RenderSettingsTest, AssignCopiesAsTheyStand) {
  const TOpenGLSupport full(FullDriver());
  const TOpenGLSupport none;
  TOpenGLRenderSettings source(full, *FRegistry);
  source.SetAAMode(TAAModes::aa16x);
  source.FUsePixelBuffer = true;
  source.FDiffuseFactor = 0.7;
  // This target's driver supports nothing, so mode aa16x and level 5 can only come from copying
  // without a new check against the driver.
  TOpenGLRenderSettings target(none, *FRegistry);
  target.Assign(&source);
  // Assigning null must leave the values just copied untouched.
  target.Assign(nullptr);
  EXPECT_EQ(target.AAMode(), TAAModes::aa16x);
  EXPECT_EQ(target.HardwareMode(), 5);
  // The pixel buffer switch is left out of the copy: the source has it true, the target keeps
  // false.
  EXPECT_FALSE(target.FUsePixelBuffer);
  EXPECT_EQ(target.FDiffuseFactor, 0.7);
}

TEST_F(RenderSettingsTest, UnwritableStoreIsReported) {
  // No folder can be created under /proc, whatever rights the test runs with, so writing is bound
  // to fail.
  runtime::TUserRegistry unwritable("/proc/vrk_no_such_folder/registry.json");
  TOpenGLRenderSettings settings(TOpenGLSupport(), unwritable);
  EXPECT_THROW(settings.WriteToRegistry(), EPlotRegistryError);
}

// ---- the probe on this machine's driver ----

std::string RunCommand(const std::string& command) {
  std::string output;
  // If the pipe cannot be opened the result is empty, just as for a command that prints nothing.
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

// The display extensions eglinfo lists for the surfaceless platform.
std::set<std::string> EglinfoSurfacelessExtensions() {
  // Tries the plain program name first and then the one with the architecture prefix. Error output
  // is dropped, so with neither installed the text is empty.
  const std::string output = RunCommand(
      "(command -v eglinfo >/dev/null && eglinfo -p surfaceless || "
      "eglinfo.x86_64-linux-gnu -p surfaceless) 2>/dev/null");
  // When the heading is missing, find returns npos; the minimum turns this into the text's length,
  // and substr gives an empty string instead of throwing.
  std::istringstream in(output.substr(std::min(output.size(), output.find("Surfaceless platform"))));
  std::set<std::string> names;
  bool inList = false;
  for (std::string line; std::getline(in, line);) {
    // rfind with position 0 looks only at the start of the line, so this is a prefix test.
    if (line.rfind("EGL extensions string:", 0) == 0) {
      inList = true;
      continue;
    }
    if (inList) {
      // The names stand on lines indented by four spaces; the first line without that indent ends
      // the list.
      if (line.rfind("    ", 0) != 0) break;
      std::istringstream words(line);
      for (std::string w; words >> w;) names.insert(w);
    }
  }
  return names;
}

TEST(OpenGLProbe, SoftwareDriver) {
  const TOpenGLProbeFacts facts = opengl::ProbeOpenGL();
  if (!facts.ContextCreated) VRK_SKIP_UNLESS_CI() << "no OpenGL here: " << facts.Failure;
  const TOpenGLSupport support(facts);
  EXPECT_TRUE(support.SupportFBO());
  EXPECT_TRUE(support.MultiSample());
  EXPECT_TRUE(support.SupportVBO());
  // The NV extensions belong to one maker's hardware drivers, so a software driver is expected to
  // lack them.
  EXPECT_FALSE(support.NVMultiSample());
  EXPECT_FALSE(support.NVMultiSampleCoverage());
  EXPECT_TRUE(support.Supports(TAAModes::aaNone));
  EXPECT_GT(support.MaxElements(), 0);
  const std::set<std::string> expected = EglinfoSurfacelessExtensions();
  // An empty set means there is nothing to compare with. The checks above have run by then.
  if (expected.empty()) VRK_SKIP_UNLESS_CI() << "eglinfo is not installed";
  // Compared as sets, because the order of the names carries no meaning.
  EXPECT_EQ(std::set<std::string>(facts.DisplayExtensions.begin(), facts.DisplayExtensions.end()), expected);
}

TEST(OpenGLProbe, FloatingPointEnvironmentRestored) {
  std::feclearexcept(FE_ALL_EXCEPT);
  // One flag is raised beforehand so that both directions are checked: the probe must neither
  // clear the caller's flag nor leave behind flags raised while the driver ran.
  std::feraiseexcept(FE_INEXACT);
  opengl::ProbeOpenGL();
  EXPECT_TRUE(std::fetestexcept(FE_INEXACT));
  EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW));
  // Leaves no raised flags for the tests that follow.
  std::feclearexcept(FE_ALL_EXCEPT);
}

// The probe begun on a thread of its own gives what a probe on the
// caller's thread finds, and leaves the caller's floating-point flags.
TEST(OpenGLProbe, StartedProbeFindsWhatADirectProbeFinds) {
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_INEXACT);
  StartOpenGLProbe();
  StartOpenGLProbe();  // begun already: nothing more
  // The reference stays valid, and later calls return the same object, which the address
  // comparison below checks.
  const TOpenGLSupport& support = GetOpenGLSupport();
  StartOpenGLProbe();  // taken: nothing more
  EXPECT_EQ(&GetOpenGLSupport(), &support);
  EXPECT_TRUE(std::fetestexcept(FE_INEXACT));
  EXPECT_FALSE(std::fetestexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW));
  std::feclearexcept(FE_ALL_EXCEPT);

  const TOpenGLProbeFacts direct = opengl::ProbeOpenGL();
  const TOpenGLProbeFacts& started = support.Facts();
  EXPECT_EQ(started.ContextCreated, direct.ContextCreated);
  // The failure text is compared as well, so the test also holds on a machine without OpenGL,
  // where both probes must fail alike.
  EXPECT_EQ(started.Failure, direct.Failure);
  EXPECT_EQ(started.VersionText, direct.VersionText);
  EXPECT_EQ(started.Renderer, direct.Renderer);
  EXPECT_EQ(started.Extensions, direct.Extensions);
  EXPECT_EQ(started.DisplayExtensions, direct.DisplayExtensions);
  EXPECT_EQ(started.MaxElementsVertices, direct.MaxElementsVertices);
  EXPECT_EQ(started.MaxElementsIndices, direct.MaxElementsIndices);
  EXPECT_EQ(started.Samples4, direct.Samples4);
  // Compares the decisions drawn from the facts too, which covers facts not compared one by one
  // above.
  EXPECT_EQ(support.GetOpenGlSupportList(), TOpenGLSupport(direct).GetOpenGlSupportList());
}

}  // namespace
}  // namespace vrk::plot
