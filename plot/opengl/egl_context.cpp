/*
 * Builds and owns an OpenGL context that needs no window. Create opens a display, binds the
 * desktop OpenGL API, chooses a configuration and makes the context, in that order, since each
 * step uses the one before. The handles are stored in the object as they appear, so a failure at
 * any step lets the destructor free just what exists. MakeCurrent must follow before OpenGL calls
 * can be made.
 */
#include "plot/opengl/egl_context.h"

#include <EGL/eglext.h>

#include <cstring>
#include <sstream>

namespace vrk::plot::opengl {

// Null gives an empty list, so the result of a failed eglQueryString can be passed straight in.
// Repeated blanks yield no empty names.
std::vector<std::string> SplitExtensions(const char* text) {
  std::vector<std::string> names;
  if (!text) return names;
  std::istringstream in(text);
  for (std::string name; in >> name;) names.push_back(name);
  return names;
}

namespace {

// Compares whole names; a plain substring search would also accept a longer name that merely
// contains the one wanted.
bool HasName(const char* list, const char* name) {
  for (const std::string& n : SplitExtensions(list))
    if (n == name) return true;
  return false;
}

EGLDisplay OpenDisplay() {
  // Without a display this asks for the client extensions. EGL libraries that lack them return
  // null, which HasName treats as not found, and the default display is used.
  const char* client = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (HasName(client, "EGL_MESA_platform_surfaceless")) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
      EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (display != EGL_NO_DISPLAY) return display;
    }
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

std::unique_ptr<TEglContext> TEglContext::Create(std::string& error) {
  std::unique_ptr<TEglContext> context(new TEglContext());
  context->FDisplay = OpenDisplay();
  EGLint major = 0, minor = 0;
  if (context->FDisplay == EGL_NO_DISPLAY || !eglInitialize(context->FDisplay, &major, &minor)) {
    // With no display set the destructor returns at once and makes no EGL calls on a display that
    // was never initialised.
    context->FDisplay = EGL_NO_DISPLAY;
    error = "No EGL display can be initialised";
    return nullptr;
  }
  // The bound API is a per-thread state that eglCreateContext reads. It starts as OpenGL ES, so
  // this must come first.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = "The EGL display offers no desktop OpenGL";
    return nullptr;
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE,
                                     EGL_OPENGL_BIT,
                                     EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT,
                                     EGL_RED_SIZE,
                                     8,
                                     EGL_GREEN_SIZE,
                                     8,
                                     EGL_BLUE_SIZE,
                                     8,
                                     EGL_DEPTH_SIZE,
                                     16,
                                     EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(context->FDisplay, configAttributes, &context->FConfig, 1, &count) || count < 1) {
    error = "No EGL configuration with RGB and depth for OpenGL";
    return nullptr;
  }
  // The compatibility profile keeps the fixed-function pipeline the lower
  // hardware levels draw with.
  const EGLint contextAttributes[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                      EGL_NONE};
  context->FContext = eglCreateContext(context->FDisplay, context->FConfig, EGL_NO_CONTEXT, contextAttributes);
  if (context->FContext == EGL_NO_CONTEXT) {
    error = "No compatibility-profile OpenGL context";
    return nullptr;
  }
  // With the extension FSurface stays EGL_NO_SURFACE, and MakeCurrent then binds the context
  // without a surface.
  if (!HasName(eglQueryString(context->FDisplay, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
    const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    context->FSurface = eglCreatePbufferSurface(context->FDisplay, context->FConfig, pbufferAttributes);
    if (context->FSurface == EGL_NO_SURFACE) {
      error = "No pixel buffer for the OpenGL context";
      return nullptr;
    }
  }
  return context;
}

TEglContext::~TEglContext() {
  if (FDisplay == EGL_NO_DISPLAY) return;
  // EGL puts off destroying a context while it is current, so it is released first.
  Release();
  if (FSurface != EGL_NO_SURFACE) eglDestroySurface(FDisplay, FSurface);
  if (FContext != EGL_NO_CONTEXT) eglDestroyContext(FDisplay, FContext);
  // The display stays initialised: other contexts of the process may use it.
}

bool TEglContext::MakeCurrent() { return eglMakeCurrent(FDisplay, FSurface, FSurface, FContext) == EGL_TRUE; }

void TEglContext::Release() {
  // Leaves the thread alone when a different context is current on it.
  if (eglGetCurrentContext() == FContext) eglMakeCurrent(FDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

std::vector<std::string> TEglContext::DisplayExtensions() const {
  return SplitExtensions(eglQueryString(FDisplay, EGL_EXTENSIONS));
}

void* TEglContext::GetProcAddress(const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); }

}  // namespace vrk::plot::opengl
