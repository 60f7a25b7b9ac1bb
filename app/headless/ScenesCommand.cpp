/*
 * Prints the build list read from the content folder's buildlist.json, turning a SceneError into a
 * message and exit status 1.
 */
#include "app/headless/ScenesCommand.h"

#include <ostream>

#include "engine/BuildList.h"
#include "engine/SceneLoader.h"

namespace app {

int ScenesCommand::run(std::ostream& out, std::ostream& err) {
    try {
        // The load completes before anything is printed, so a failed one leaves `out` untouched.
        out << eng::formatSceneList(eng::BuildList::load(contentDir_ / "buildlist.json"));
        return 0;
    } catch (const eng::SceneError& e) {
        err << "floatpark: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace app
