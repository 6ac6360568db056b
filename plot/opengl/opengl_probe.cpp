/*
 * Collects facts about the graphics driver once and turns them into the process-wide
 * TOpenGLSupport. StartOpenGLProbe can begin the work early on another thread; GetOpenGLSupport
 * takes that result, or probes on the calling thread if nothing was started. The two meet in one
 * locked TStartedProbe, whose Taken flag makes a late start do nothing. A context that cannot be
 * made or made current is reported through the facts, and the support object is then built from
 * those.
 */
#include "plot/opengl/opengl_probe.h"

#include <EGL/egl.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cfenv>
#include <cstdio>
#include <future>
#include <mutex>
#include <system_error>

#include "plot/opengl/egl_context.h"
#include "runtime/logging.h"

namespace vrk::plot {
namespace opengl {

namespace {

// Restores the caller's floating-point environment (masks and flags) when
// the probe ends, however it ends.
class TFloatingPointGuard {
 public:
  // feholdexcept also clears the flags and switches trapping off, so an invalid operation inside
  // the driver raises no signal. fesetenv puts the saved state back without raising what the
  // driver flagged.
  TFloatingPointGuard() { std::feholdexcept(&FSaved); }
  ~TFloatingPointGuard() { std::fesetenv(&FSaved); }
  TFloatingPointGuard(const TFloatingPointGuard&) = delete;
  TFloatingPointGuard& operator=(const TFloatingPointGuard&) = delete;

 private:
  std::fenv_t FSaved;
};

// The cast is unchecked: TFunction has to match the real signature, and callers test the result
// for null.
template <class TFunction>
TFunction Resolve(const char* name) {
  return reinterpret_cast<TFunction>(TEglContext::GetProcAddress(name));
}

// The minor number counts only when the majors are equal: 2.0 satisfies 1.5, while 1.4 does not.
bool AtLeast(const TOpenGLProbeFacts& facts, int major, int minor) {
  return facts.VersionMajor > major || (facts.VersionMajor == major && facts.VersionMinor >= minor);
}

// The attribute list must end with EGL_NONE, where EGL stops reading. A search without matches
// still succeeds, so count decides.
bool ChooseConfig(EGLDisplay display, const std::vector<EGLint>& attributes) {
  EGLConfig config = nullptr;
  EGLint count = 0;
  return eglChooseConfig(display, attributes.data(), &config, 1, &count) && count > 0;
}

void ReadContextFacts(TOpenGLProbeFacts& facts, EGLDisplay display) {
  using TGetString = const GLubyte* (*)(GLenum);
  using TGetStringi = const GLubyte* (*)(GLenum, GLuint);
  using TGetIntegerv = void (*)(GLenum, GLint*);
  const auto getString = Resolve<TGetString>("glGetString");
  const auto getIntegerv = Resolve<TGetIntegerv>("glGetIntegerv");
  if (!getString || !getIntegerv) return;
  const auto text = [&](GLenum name) {
    const GLubyte* s = getString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
  };
  facts.VersionText = text(GL_VERSION);
  facts.Renderer = text(GL_RENDERER);
  // A text such as "4.6.0 ..." gives 4 and 6; one that does not start with a number leaves both
  // fields as they were.
  std::sscanf(facts.VersionText.c_str(), "%d.%d", &facts.VersionMajor, &facts.VersionMinor);

  // Core profiles reject GL_EXTENSIONS in glGetString and return null, which text turns into an
  // empty string; the names are then fetched one at a time.
  const std::string extensions = text(GL_EXTENSIONS);
  if (!extensions.empty()) {
    facts.Extensions = SplitExtensions(extensions.c_str());
  } else if (const auto getStringi = Resolve<TGetStringi>("glGetStringi")) {
    GLint count = 0;
    getIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
      if (const GLubyte* name = getStringi(GL_EXTENSIONS, static_cast<GLuint>(i)))
        facts.Extensions.emplace_back(reinterpret_cast<const char*>(name));
  }

  // An address alone proves little, since a lookup may return one for a function the context does
  // not support. The version or the extension must agree, so both are read above.
  facts.HasGenBuffers = Resolve<void*>("glGenBuffers") && AtLeast(facts, 1, 5);
  facts.HasGenBuffersARB = Resolve<void*>("glGenBuffersARB") && facts.HasExtension("GL_ARB_vertex_buffer_object");
  facts.HasCreateShader = Resolve<void*>("glCreateShader") && AtLeast(facts, 2, 0);
  facts.HasCreateShaderObjectARB =
      Resolve<void*>("glCreateShaderObjectARB") && facts.HasExtension("GL_ARB_shader_objects");
  if (facts.HasGenBuffers || facts.HasGenBuffersARB) {
    getIntegerv(GL_MAX_ELEMENTS_VERTICES, &facts.MaxElementsVertices);
    getIntegerv(GL_MAX_ELEMENTS_INDICES, &facts.MaxElementsIndices);
  }

  // Off-screen drawing goes to pixel buffers and frame-buffer objects, so
  // configurations are asked for pixel-buffer surfaces, not windows.
  facts.HasChooseConfig = true;  // eglChooseConfig is part of every display
  facts.HasMultiSampleConfigs = ChooseConfig(display, {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE,
                                                       EGL_PBUFFER_BIT, EGL_SAMPLE_BUFFERS, 1, EGL_NONE});
  // EGL takes EGL_SAMPLES as a minimum: a display offering just 8 samples also answers yes for 4
  // and 2.
  const auto samples = [&](EGLint n) {
    return ChooseConfig(display, {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RED_SIZE,
                                  8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 16,
                                  EGL_SAMPLE_BUFFERS, 1, EGL_SAMPLES, n, EGL_NONE});
  };
  facts.Samples16 = samples(16);
  facts.Samples8 = samples(8);
  facts.Samples4 = samples(4);
  facts.Samples2 = samples(2);
}

}  // namespace

TOpenGLProbeFacts ProbeOpenGL() {
  // Declared first and so destroyed last, after the context, which keeps the driver's teardown
  // under the guard too.
  TFloatingPointGuard guard;
  TOpenGLProbeFacts facts;
  std::unique_ptr<TEglContext> context = TEglContext::Create(facts.Failure);
  if (!context) return facts;
  if (!context->MakeCurrent()) {
    facts.Failure = "The OpenGL context cannot be made current";
    return facts;
  }
  facts.ContextCreated = true;
  facts.DisplayExtensions = context->DisplayExtensions();
  ReadContextFacts(facts, context->Display());
  context->Release();
  return facts;
}

}  // namespace opengl

namespace {

// The probe begun by StartOpenGLProbe, until GetOpenGLSupport takes its
// facts.
struct TStartedProbe {
  std::mutex Lock;
  std::future<TOpenGLProbeFacts> Facts;
  // Needed beside the future, because a future that was moved from looks the same as one never
  // started.
  bool Taken = false;
};

TStartedProbe& StartedProbe() {
  static TStartedProbe started;
  return started;
}

// The future is moved out under the lock but waited for outside it, so a concurrent
// StartOpenGLProbe is not held up by the driver.
TOpenGLProbeFacts ProbedFacts() {
  TStartedProbe& started = StartedProbe();
  std::future<TOpenGLProbeFacts> facts;
  {
    std::lock_guard guard(started.Lock);
    started.Taken = true;
    facts = std::move(started.Facts);
  }
  return facts.valid() ? facts.get() : opengl::ProbeOpenGL();
}

}  // namespace

void StartOpenGLProbe() {
  TStartedProbe& started = StartedProbe();
  std::lock_guard guard(started.Lock);
  if (started.Taken || started.Facts.valid()) return;
  try {
    started.Facts = std::async(std::launch::async, [] { return opengl::ProbeOpenGL(); });
  } catch (const std::system_error&) {
    // No thread to be had: the first GetOpenGLSupport probes.
  }
}

const TOpenGLSupport& GetOpenGLSupport() {
  // Initialisation runs once while concurrent callers wait. The object is never deleted, so the
  // reference stays usable during static destruction.
  static const TOpenGLSupport* support = [] {
    const TOpenGLProbeFacts facts = ProbedFacts();
    auto* probed = new TOpenGLSupport(facts);
    if (!facts.ContextCreated)
      runtime::LogInfo("OpenGL probe failed: " + facts.Failure);
    else
      runtime::LogInfo("OpenGL " + facts.VersionText + " on " + facts.Renderer);
    runtime::LogInfo(probed->GetOpenGlSupportList());
    if (probed->SupportVBO() && std::min(probed->MaxElements(), probed->MaxIndices()) < 100000)
      runtime::LogInfo("Buffer objects stay on: GL_MAX_ELEMENTS_VERTICES " + std::to_string(probed->MaxElements()) +
                       " and GL_MAX_ELEMENTS_INDICES " + std::to_string(probed->MaxIndices()) +
                       " are recommended batch sizes, not limits");
    return probed;
  }();
  return *support;
}

}  // namespace vrk::plot
