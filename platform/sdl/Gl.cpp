/*
 * Resolves the function table through SDL by expanding the shared call list, so a call added to
 * that list is loaded and checked without edits here.
 */
#include "platform/sdl/Gl.h"

#include <SDL.h>

namespace rt {

bool Gl::Load(std::string& error) {
#define RT_GL_LOAD(type, name)                                        \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                      \
        error = "the OpenGL context lacks gl" #name;                  \
        return false;                                                 \
    }
    RT_GL_FUNCTIONS(RT_GL_LOAD)
#undef RT_GL_LOAD
    return true;
}

}  // namespace rt
