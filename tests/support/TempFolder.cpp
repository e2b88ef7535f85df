/*
 * Creates a uniquely named folder on construction and deletes its whole tree on destruction.
 */
#include "TempFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ec::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "edgecart-test-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so pattern holds the real name only after this
    // call.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    path = pattern;
}

TempFolder::~TempFolder() {
    // Errors go into this code instead of being thrown, since a throwing destructor would end the
    // program.
    std::error_code ignored;
    // Tests may leave read-only folders behind; give write access back so everything can go.
    for (auto it = std::filesystem::recursive_directory_iterator(path, ignored);
         !ignored && it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    // The iterator visits only what lies inside, so the folder itself needs its own call.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path, ignored);
}

} // namespace ec::test
