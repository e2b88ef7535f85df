#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the test ends.

#include <filesystem>
#include <string_view>

namespace ec::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(std::string_view name) const { return path / name; }

private:
    std::filesystem::path path;
};

} // namespace ec::test
