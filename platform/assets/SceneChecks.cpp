/*
 * Keeps one process-wide list of check functions and runs them over a scene in the order they were
 * added, handing each a callback that logs what it finds.
 */
#include "SceneChecks.h"

#include "GameObject.h"
#include "Log.h"

#include <algorithm>
#include <vector>

namespace ec {

namespace {
std::vector<SceneChecks::Check>& Checks() {
    static std::vector<SceneChecks::Check> checks;
    return checks;
}
} // namespace

void SceneChecks::Add(Check check) {
    if (std::find(Checks().begin(), Checks().end(), check) == Checks().end())
        Checks().push_back(check);
}

void SceneChecks::Run(Scene& scene, const std::string& file) {
    // Holds the file name by reference, so a check may call the report during Run but must not
    // keep it for later.
    const Report report = [&file](const GameObject& object, const std::string& field,
                                  const std::string& what) {
        Log::Errorf("{}: object '{}': field '{}': {}", file, object.Path(), field, what);
    };
    for (Check check : Checks())
        check(scene, report);
}

} // namespace ec
