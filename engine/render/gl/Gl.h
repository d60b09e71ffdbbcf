#pragma once
// Private to engine-render: the GL API. The desktop build loads desktop GL
// 3.3 core or GLES 3.0 through libepoxy; the web build links WebGL2 as
// GLES 3.0. The renderer keeps to the calls both have.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// True on desktop GL, false on GLES (and so on WebGL2).
inline bool glIsDesktop() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return epoxy_is_desktop_gl();
#endif
}

}  // namespace engine
