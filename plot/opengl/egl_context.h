#pragma once
// A small OpenGL context without a window: an EGL display of the
// surfaceless platform (else the default display), a compatibility-profile
// OpenGL context, made current without a surface where the display allows
// it, else on a 1 x 1 pixel buffer. The probe uses it, and so can off-screen
// drawing.
//
// A context is current on the thread that called MakeCurrent until Release
// or destruction. Not thread-safe; use it on one thread.

#include <EGL/egl.h>

#include <memory>
#include <string>
#include <vector>

namespace vrk::plot::opengl {

class TEglContext {
 public:
  // A new context, or null with "error" saying why (no display, no config,
  // no context).
  static std::unique_ptr<TEglContext> Create(std::string& error);
  ~TEglContext();
  TEglContext(const TEglContext&) = delete;
  TEglContext& operator=(const TEglContext&) = delete;

  bool MakeCurrent();
  void Release();

  EGLDisplay Display() const { return FDisplay; }
  EGLConfig Config() const { return FConfig; }
  // The display's extension names.
  std::vector<std::string> DisplayExtensions() const;
  // The address of an OpenGL or EGL function; null when unknown. Drivers
  // may hand out addresses for names they do not implement: check the
  // version or extension as well.
  static void* GetProcAddress(const char* name);

 private:
  TEglContext() = default;
  EGLDisplay FDisplay = EGL_NO_DISPLAY;
  EGLConfig FConfig = nullptr;
  EGLContext FContext = EGL_NO_CONTEXT;
  EGLSurface FSurface = EGL_NO_SURFACE;
};

// Splits an extension string at blanks.
std::vector<std::string> SplitExtensions(const char* text);

}  // namespace vrk::plot::opengl
