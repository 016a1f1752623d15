#pragma once

// The OpenGL functions the renderer calls: OpenGL 3.3 core through epoxy on the desktop, OpenGL ES 3.0
// (WebGL 2) in a browser.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>

// The two questions the renderer asks epoxy, answered for WebGL 2: an ES context of version 3.0.
inline bool epoxy_is_desktop_gl() { return false; }
inline int epoxy_gl_version() { return 30; }
#else
#include <epoxy/gl.h>
#endif
