/*
 * Fills the function table by asking SDL for each listed name in the current context.
 */
#include "app/desktop/GlFunctions.h"

#include <SDL.h>

namespace desk {

bool GlFunctions::load(std::string* missing) {
    bool ok = true;
// For GetString this looks up "glGetString". After a failure the remaining names are still looked
// up, but only the first absent one is reported.
#define DESK_GL_LOAD(type, name)                                                   \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));              \
    if (!name && ok) {                                                             \
        ok = false;                                                                \
        if (missing) *missing = "gl" #name;                                        \
    }
    DESK_GL_FUNCTIONS(DESK_GL_LOAD)
#undef DESK_GL_LOAD
    return ok;
}

}  // namespace desk
