#pragma once
// What the graphics driver offers, learnt once before anything is drawn
// (TOpenGLSupport), and the user's drawing settings of a view corrected to
// it (TOpenGLRenderSettings).
//
// The probe itself talks to the driver through an EGL context and lives in
// plot/opengl/; this header holds only the decisions, made from the facts a
// probe gathered (TOpenGLProbeFacts), so every rule here can be checked with
// injected facts.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vrk::runtime {
class TUserRegistry;
}

namespace vrk::plot {

// Anti-aliasing with 2, 4, 8 or 16 samples per pixel; the "q" variants come
// only through the NVIDIA filter-hint (2q, 4q) and coverage (8q, 16q)
// extensions.
enum class TAAModes : std::uint8_t { aaNone, aa2x, aa2q, aa4x, aa4q, aa8x, aa8q, aa16x, aa16q };
inline constexpr int kAAModeCount = 9;
// Bit n is the mode of ordinal n.
using TAAModesSet = std::uint16_t;
constexpr TAAModesSet AABit(TAAModes mode) { return static_cast<TAAModesSet>(1u << static_cast<int>(mode)); }
// "Off", "2x", "2q", "4x", "4q", "8x", "8q", "16x", "16q".
extern const std::array<const char*, kAAModeCount> AAModeNames;

// The quality of a drawing pass: picking, quick, normal, export.
enum class TRenderQuality : std::uint8_t { rqPicking, rqLower, rqNormal, rqBetter };

// What a probe found out about the driver.
struct TOpenGLProbeFacts {
  // False when no context could be made current: every capability is off.
  bool ContextCreated = false;
  // Why not, for the log.
  std::string Failure;
  int VersionMajor = 0;
  int VersionMinor = 0;
  std::string VersionText;
  std::string Renderer;
  // The OpenGL extension names of the context.
  std::vector<std::string> Extensions;
  // The extension names of the window-system display (EGL).
  std::vector<std::string> DisplayExtensions;
  // Entry points the driver resolves for the version or extension that
  // provides them.
  bool HasGenBuffers = false;
  bool HasGenBuffersARB = false;
  bool HasCreateShader = false;
  bool HasCreateShaderObjectARB = false;
  // Window-system configurations with sample buffers exist, and configs can
  // be chosen by attributes.
  bool HasMultiSampleConfigs = false;
  bool HasChooseConfig = false;
  // GL_MAX_ELEMENTS_VERTICES and GL_MAX_ELEMENTS_INDICES.
  int MaxElementsVertices = 0;
  int MaxElementsIndices = 0;
  // Whether a request for at least 16, 8, 4 and 2 samples found a config.
  bool Samples16 = false, Samples8 = false, Samples4 = false, Samples2 = false;

  bool HasExtension(const std::string& name) const;
};

class TOpenGLSupport {
 public:
  // Nothing probed: every capability off, SupportedAA = {aaNone}.
  TOpenGLSupport() = default;
  explicit TOpenGLSupport(const TOpenGLProbeFacts& facts);

  bool SupportVBO() const { return FSupportVBO; }
  bool VBOViaARB() const { return FVBOViaARB; }
  bool NVMultiSample() const { return FNVMultiSample; }
  bool MultiSample() const { return FMultiSample; }
  bool NVMultiSampleCoverage() const { return FNVMultiSampleCoverage; }
  bool SupportShading() const { return FShadingSupport; }
  bool ShadingSupportViaARB() const { return FShadingSupportViaARB; }
  bool SupportFBO() const { return FFBOSupport; }
  bool FBOMultiSample() const { return FFBOMultiSample; }
  TAAModesSet SupportedAA() const { return FSupportedAA; }
  bool Supports(TAAModes mode) const { return (FSupportedAA & AABit(mode)) != 0; }
  // Recommended batch sizes of the driver (0 without buffer objects); the
  // node-collection renderers split their draws by them.
  int MaxElements() const { return FMaxElements; }
  int MaxIndices() const { return FMaxIndices; }
  const TOpenGLProbeFacts& Facts() const { return FFacts; }

  // "Label  Value" lines joined by CR LF: SupportVBO, VBOViaARB,
  // MaxElements, MaxIndices, MultiSample, NVMultiSample,
  // NVMultiSampleCoverage, ShadingSupport, ShadingSupportViaARB, FBOSupport,
  // FBOMultiSample, and "AAModes  " with " <name>" per supported mode.
  std::string GetOpenGlSupportList() const;

 private:
  TOpenGLProbeFacts FFacts;
  bool FSupportVBO = false;
  bool FVBOViaARB = false;
  bool FNVMultiSample = false;
  bool FMultiSample = false;
  bool FNVMultiSampleCoverage = false;
  bool FShadingSupport = false;
  bool FShadingSupportViaARB = false;
  bool FFBOSupport = false;
  bool FFBOMultiSample = false;
  TAAModesSet FSupportedAA = AABit(TAAModes::aaNone);
  int FMaxElements = 0;
  int FMaxIndices = 0;
};

// The single probed instance, probed on the first call (from the user-
// interface thread) unless StartOpenGLProbe began the probe before; never
// freed before the program ends. Defined with the probe in plot/opengl/.
const TOpenGLSupport& GetOpenGLSupport();

// Begins the probe of the graphics driver on a thread of its own, when it
// has neither been made nor begun, so that loading the driver runs beside
// other work (a project being read before its first view): the first
// GetOpenGLSupport then takes the facts found, waiting for them if the
// probe has not ended yet. Only the driver runs on that thread; what is
// logged of the facts is logged by that first GetOpenGLSupport.
void StartOpenGLProbe();

// Where the render settings are kept.
inline constexpr const char* kViewSettingsKey = "\\Software\\Gorvan\\Output\\ViewSettings\\";

// The drawing settings of one renderer (and short-lived copies in dialogs).
// The anti-aliasing mode and hardware level are corrected to what "support"
// found; "support" and "registry" must outlive the settings.
//
// Hardware levels: 3 client vertex arrays, 5 buffer objects (the default),
// 6 buffer objects with shaders. Every fallback (6 to 5, 5 to 3) is logged
// with its reason and kept in LastFallback.
class TOpenGLRenderSettings {
 public:
  TOpenGLRenderSettings(const TOpenGLSupport& support, runtime::TUserRegistry& registry);
  // The probed instance and the per-user store.
  TOpenGLRenderSettings();

  // Copies Quality, Sleep, the change flags, SymbolSize, FontSize,
  // DiffuseFactor, FontResolution, AAMode and HardwareMode as they stand
  // (no correction); UsePixelBuffer is not copied. Null does nothing.
  void Assign(const TOpenGLRenderSettings* source);

  // Reads the values present under ViewSettings in table order; false when
  // the key is missing or a value cannot be read (wrong type, a stored mode
  // that is no anti-aliasing mode); the values read before stay, and the
  // mode stays a supported one.
  bool ReadFromRegistry();
  // Writes SymbolSize, FontSize, DiffuseFactor, AAMode and HardwareMode
  // (never UsePixelBuffer). A store that cannot be written raises
  // EPlotRegistryError naming the key and the reason.
  void WriteToRegistry() const;

  // Steps down to the next lower mode until a supported one; a value beyond
  // the enumeration raises runtime::EIndexOutOfBounds.
  void SetAAMode(TAAModes value);
  void SetAAMode(int ordinal);
  void SetHardwareMode(int value);

  TAAModes AAMode() const { return FAAMode; }
  int HardwareMode() const { return FHardwareMode; }
  bool AAChanged() const { return FAAChanged; }
  void SetAAChanged(bool value) { FAAChanged = value; }
  const std::string& LastFallback() const { return FLastFallback; }

  double FSymbolSize = 0.01;
  double FFontSize = 3.0;
  double FDiffuseFactor = 0.2;
  // The screen's pixels per inch; 96 without a screen.
  int FFontResolution = 96;
  bool FUsePixelBuffer = false;
  bool FSleep = false;
  TRenderQuality FRenderQuality = TRenderQuality::rqNormal;
  bool FChanged = true;

 private:
  const TOpenGLSupport* FSupport;
  runtime::TUserRegistry* FRegistry;
  TAAModes FAAMode = TAAModes::aa4x;
  int FHardwareMode = 5;
  bool FAAChanged = false;
  std::string FLastFallback;
};

}  // namespace vrk::plot
