#pragma once
// The GL functions the renderer calls: through libepoxy on the desktop, and WebGL 2 (OpenGL ES 3.0)
// in the browser, where emscripten binds them directly.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// Named on paths the renderer takes only on desktop GL; given here so one source builds for both.
#ifndef GL_BACK_LEFT
#define GL_BACK_LEFT 0x0402
#endif
inline void glClearDepth(double depth) {
    glClearDepthf(static_cast<float>(depth));
}
#else
#include <epoxy/gl.h>
#endif

namespace eng {

// Whether the context is desktop OpenGL (else OpenGL ES / WebGL).
inline bool GlIsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

}  // namespace eng
