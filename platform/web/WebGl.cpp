// The renderer's GL calls bound to the browser's WebGL 1 calls, which the
// browser build links directly.
#include "platform/sdl/Gl.h"

namespace rt {

bool Gl::Load(std::string&) {
#define RT_GL_BIND(type, name) name = &gl##name;
    RT_GL_FUNCTIONS(RT_GL_BIND)
#undef RT_GL_BIND
    return true;
}

}  // namespace rt
