/*
 * Decides which OpenGL features may be used and keeps the user's render settings within them. The
 * support object derives its flags once from the probed facts; the settings object holds a pointer
 * to it and asks it whenever a mode is set. A mode the driver lacks is replaced by a lower one, so
 * the stored mode can differ from the requested one. Settings start from defaults, are then
 * overridden from the registry, and go back there on request. The support object and the registry
 * must outlive the settings that point to them.
 */
#include "plot/opengl_support.h"

#include <algorithm>

#include "plot/plot_errors.h"
#include "runtime/errors.h"
#include "runtime/logging.h"
#include "runtime/user_registry.h"

namespace vrk::plot {

// Indexed by the ordinal of TAAModes, so the order here must follow the enumeration.
const std::array<const char*, kAAModeCount> AAModeNames = {"Off", "2x", "2q", "4x", "4q", "8x", "8q", "16x", "16q"};

bool TOpenGLProbeFacts::HasExtension(const std::string& name) const {
  return std::find(Extensions.begin(), Extensions.end(), name) != Extensions.end();
}

TOpenGLSupport::TOpenGLSupport(const TOpenGLProbeFacts& facts) : FFacts(facts) {
  // Without a context nothing was probed, so the members keep their initial values.
  if (!facts.ContextCreated) return;
  const auto has = [&](const char* name) { return facts.HasExtension(name); };

  // Buffer objects follow the entry points alone. GL_MAX_ELEMENTS_* are the
  // driver's recommended batch sizes, not limits (software drivers report a
  // few thousand), so they are kept for the renderers to split draws by.
  FSupportVBO = facts.HasGenBuffers || facts.HasGenBuffersARB;
  FVBOViaARB = !facts.HasGenBuffers && facts.HasGenBuffersARB && has("GL_ARB_vertex_buffer_object");
  if (FSupportVBO) {
    FMaxElements = facts.MaxElementsVertices;
    FMaxIndices = facts.MaxElementsIndices;
  }

  const bool shaderExtensions = has("GL_ARB_vertex_shader") && has("GL_ARB_fragment_shader") &&
                                has("GL_ARB_shader_objects") && has("GL_ARB_shading_language_100");
  // The core path needs version 2 or later as well as the entry point, while the ARB path below
  // does not look at the version. Both flags can be true together.
  FShadingSupport = facts.HasCreateShader && shaderExtensions && facts.VersionMajor >= 2;
  FShadingSupportViaARB = facts.HasCreateShaderObjectARB && shaderExtensions;

  FFBOSupport = has("GL_ARB_framebuffer_object") || has("GL_EXT_framebuffer_object");
  FFBOMultiSample = has("GL_EXT_framebuffer_multisample") && has("GL_EXT_framebuffer_blit");
  FNVMultiSampleCoverage = FFBOMultiSample && has("GL_NV_framebuffer_multisample_coverage");

  FMultiSample = facts.HasMultiSampleConfigs;
  FNVMultiSample = has("GL_NV_multisample_filter_hint");
  // Multisampling here needs all three: framebuffer objects, a multisample pixel format and the
  // call that chooses one. If any is missing, none of the x modes is added, and therefore none of
  // the q modes below.
  if (FFBOSupport && FMultiSample && facts.HasChooseConfig) {
    if (facts.Samples16) FSupportedAA |= AABit(TAAModes::aa16x);
    if (facts.Samples8) FSupportedAA |= AABit(TAAModes::aa8x);
    if (facts.Samples4) FSupportedAA |= AABit(TAAModes::aa4x);
    if (facts.Samples2) FSupportedAA |= AABit(TAAModes::aa2x);
  }
  // Each q mode builds on the x mode of the same number, so these tests must run after the sample
  // counts are entered. The filter hint brings 2q and 4q; 8q and 16q need the coverage extension
  // instead.
  if (FNVMultiSample) {
    if (Supports(TAAModes::aa2x)) FSupportedAA |= AABit(TAAModes::aa2q);
    if (Supports(TAAModes::aa4x)) FSupportedAA |= AABit(TAAModes::aa4q);
  }
  if (FNVMultiSampleCoverage) {
    if (Supports(TAAModes::aa8x)) FSupportedAA |= AABit(TAAModes::aa8q);
    if (Supports(TAAModes::aa16x)) FSupportedAA |= AABit(TAAModes::aa16q);
  }
}

std::string TOpenGLSupport::GetOpenGlSupportList() const {
  const auto flag = [](bool value) { return value ? "True" : "False"; };
  std::string list;
  const auto line = [&list](const char* label, const std::string& value) {
    list += label;
    list += "  ";
    list += value;
    list += "\r\n";
  };
  line("SupportVBO", flag(FSupportVBO));
  line("VBOViaARB", flag(FVBOViaARB));
  line("MaxElements", std::to_string(FMaxElements));
  line("MaxIndices", std::to_string(FMaxIndices));
  line("MultiSample", flag(FMultiSample));
  line("NVMultiSample", flag(FNVMultiSample));
  line("NVMultiSampleCoverage", flag(FNVMultiSampleCoverage));
  line("ShadingSupport", flag(FShadingSupport));
  line("ShadingSupportViaARB", flag(FShadingSupportViaARB));
  line("FBOSupport", flag(FFBOSupport));
  line("FBOMultiSample", flag(FFBOMultiSample));
  list += "AAModes  ";
  // The supported modes follow on one line, lowest first, and this last line gets no line break.
  for (int m = 0; m < kAAModeCount; ++m)
    if (Supports(static_cast<TAAModes>(m))) list += std::string(" ") + AAModeNames[static_cast<std::size_t>(m)];
  return list;
}

// ---- TOpenGLRenderSettings ----

TOpenGLRenderSettings::TOpenGLRenderSettings(const TOpenGLSupport& support, runtime::TUserRegistry& registry)
    : FSupport(&support), FRegistry(&registry) {
  // The defaults go through the setters, so they are already lowered to what the driver supports
  // if the registry has nothing to offer.
  SetHardwareMode(5);
  SetAAMode(TAAModes::aa4x);
  ReadFromRegistry();
}

TOpenGLRenderSettings::TOpenGLRenderSettings()
    : TOpenGLRenderSettings(GetOpenGLSupport(), runtime::TUserRegistry::Default()) {}

// The modes are copied as they stand, without the support checks of the setters, because the
// source resolved them against its own support object. The change flags come along too. A null
// source leaves everything as it is.
void TOpenGLRenderSettings::Assign(const TOpenGLRenderSettings* source) {
  if (!source) return;
  FRenderQuality = source->FRenderQuality;
  FSleep = source->FSleep;
  FChanged = source->FChanged;
  FAAChanged = source->FAAChanged;
  FSymbolSize = source->FSymbolSize;
  FFontSize = source->FFontSize;
  FDiffuseFactor = source->FDiffuseFactor;
  FFontResolution = source->FFontResolution;
  FAAMode = source->FAAMode;
  FHardwareMode = source->FHardwareMode;
}

void TOpenGLRenderSettings::SetAAMode(int ordinal) {
  if (ordinal < 0 || ordinal >= kAAModeCount)
    throw runtime::EIndexOutOfBounds("Anti-aliasing mode " + std::to_string(ordinal) + " outside 0.." +
                                     std::to_string(kAAModeCount - 1));
  SetAAMode(static_cast<TAAModes>(ordinal));
}

void TOpenGLRenderSettings::SetAAMode(TAAModes value) {
  // A value cast from an invalid number is handed to the int overload, which throws for it. That
  // overload calls back only with ordinals in range, so the two cannot call each other endlessly.
  if (static_cast<int>(value) >= kAAModeCount) {
    SetAAMode(static_cast<int>(value));
    return;
  }
  // aaNone is always supported, so stepping down ends.
  for (;;) {
    if (value != FAAMode) FAAChanged = true;
    FAAMode = value;
    if (FSupport->Supports(value)) return;
    // Steps down one ordinal at a time, through the q modes as well: with 4x as the best supported
    // mode, a request for 16x passes 8q, 8x and 4q before it ends at 4x.
    value = static_cast<TAAModes>(static_cast<int>(value) - 1);
  }
}

// The two tests run in this order so that a fallback can cascade: with neither shaders nor buffer
// objects, 6 becomes 5 and then 3, and FLastFallback keeps the second message. Values other than 5
// and 6 are stored unchecked.
void TOpenGLRenderSettings::SetHardwareMode(int value) {
  FHardwareMode = value;
  if (FHardwareMode == 6 && !FSupport->SupportShading()) {
    FLastFallback = "Hardware level 6 falls back to 5: the driver offers no GLSL shaders";
    runtime::LogInfo(FLastFallback);
    FHardwareMode = 5;
  }
  if (FHardwareMode == 5 && !FSupport->SupportVBO()) {
    FLastFallback = "Hardware level 5 falls back to 3: the driver offers no buffer objects";
    runtime::LogInfo(FLastFallback);
    FHardwareMode = 3;
  }
}

// Returns false when the key is missing or a value is rejected. Values are applied as they are
// read, so those before the rejected one stay in force and those after it are not looked at. A
// value that is merely absent keeps its current setting and does not stop the reading.
bool TOpenGLRenderSettings::ReadFromRegistry() {
  runtime::TUserRegistry& r = *FRegistry;
  if (!r.KeyExists(kViewSettingsKey)) return false;
  // A value that exists but cannot be read as its type ends the reading.
  const auto readInteger = [&](const char* name, auto&& apply) {
    if (!r.ValueExists(kViewSettingsKey, name)) return true;
    const auto value = r.ReadInteger(kViewSettingsKey, name);
    if (!value) return false;
    return apply(*value);
  };
  const auto readFloat = [&](const char* name, double& field) {
    if (!r.ValueExists(kViewSettingsKey, name)) return true;
    const auto value = r.ReadFloat(kViewSettingsKey, name);
    if (!value) return false;
    field = *value;
    return true;
  };
  const bool ok = readInteger("UsePixelBuffer",
                              [&](std::int64_t v) {
                                FUsePixelBuffer = v != 0;
                                return true;
                              }) &&
                  readFloat("SymbolSize", FSymbolSize) && readFloat("FontSize", FFontSize) &&
                  readFloat("DiffuseFactor", FDiffuseFactor) &&
                  readInteger("AAMode",
                              [&](std::int64_t v) {
                                if (v < 0 || v >= kAAModeCount) return false;  // the mode stays as it was
                                SetAAMode(static_cast<int>(v));
                                return true;
                              }) &&
                  readInteger("HardwareMode", [&](std::int64_t v) {
                    SetHardwareMode(static_cast<int>(v));
                    return true;
                  });
  if (!ok) return false;
  // A mode just loaded is the starting point and not a change by the user, so the flag SetAAMode
  // may have raised is cleared. After a failed reading it keeps its state.
  FAAChanged = false;
  return true;
}

void TOpenGLRenderSettings::WriteToRegistry() const {
  try {
    FRegistry->WriteFloat(kViewSettingsKey, "SymbolSize", FSymbolSize);
    FRegistry->WriteFloat(kViewSettingsKey, "FontSize", FFontSize);
    FRegistry->WriteFloat(kViewSettingsKey, "DiffuseFactor", FDiffuseFactor);
    // The mode in force is stored, not the one once requested: if 8x was lowered to 4x, the next
    // start reads 4x, even on a driver that offers 8x.
    FRegistry->WriteInteger(kViewSettingsKey, "AAMode", static_cast<int>(FAAMode));
    FRegistry->WriteInteger(kViewSettingsKey, "HardwareMode", FHardwareMode);
  } catch (const runtime::ERegistryError& e) {
    // Callers get a plotting error that names the key, with the registry's own message at the end.
    throw EPlotRegistryError(std::string("Cannot store the render settings under \"") + kViewSettingsKey +
                             "\": " + e.what());
  }
}

}  // namespace vrk::plot
