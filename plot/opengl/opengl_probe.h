#pragma once
// The probe of the graphics driver: makes a windowless OpenGL context
// current, reads its version, extensions, entry points, recommended batch
// sizes and the multisample configurations offered, and gives them back as
// facts (plot/opengl_support.h decides the capabilities from them).
//
// Floating-point exceptions are masked while the driver runs and the
// caller's floating-point environment is restored on every way out. A
// failure leaves ContextCreated false with the reason in Failure.

#include "plot/opengl_support.h"

namespace vrk::plot::opengl {

TOpenGLProbeFacts ProbeOpenGL();

}  // namespace vrk::plot::opengl
