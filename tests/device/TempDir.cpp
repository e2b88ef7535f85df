/*
 * Makes a uniquely named folder under the system's temporary path and deletes it with its contents
 * when the object ends. Construction throws if the folder cannot be made; cleanup passes error
 * codes instead, since an exception leaving a destructor would end the program.
 */
#include "TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace ec::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "edgecart-device-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("TempDir: mkdtemp failed for " + pattern);
    path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Tests may leave read-only folders behind; give write access back so everything can go.
    for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path, ec);
}

} // namespace ec::test
