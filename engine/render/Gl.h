// The OpenGL API of the engine's renderer and platform: libepoxy's loader of desktop GL 3.3 on
// the desktop, the OpenGL ES 3.0 headers of WebGL2 in the browser. Both builds call the same
// functions; the shaders say which language version the context takes.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

// WebGL2 is OpenGL ES 3.0; the two libepoxy queries the engine makes answer that.
inline bool epoxy_is_desktop_gl() {
    return false;
}
inline int epoxy_gl_version() {
    return 30;
}
#else
#include <epoxy/gl.h>
#endif

namespace engine::GlContext {
// The context a window asks for: OpenGL ES 3.0 (WebGL2) in the browser, 3.3 core elsewhere.
#ifdef __EMSCRIPTEN__
inline constexpr bool IsEs = true;
inline constexpr int Major = 3;
inline constexpr int Minor = 0;
inline constexpr const char* Name = "OpenGL ES 3.0 (WebGL2)";
#else
inline constexpr bool IsEs = false;
inline constexpr int Major = 3;
inline constexpr int Minor = 3;
inline constexpr const char* Name = "OpenGL 3.3 core";
#endif
}  // namespace engine::GlContext
