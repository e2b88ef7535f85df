#pragma once
// ZipUtil: a zip archive utility whose operations are not written yet: they do nothing.

#include <string>
#include <vector>

namespace ec {

class ZipUtil {
public:
    static void Unzip(const std::string& /*zipFilePath*/, const std::string& /*location*/) {}
    static void Zip(const std::string& /*zipFileName*/, const std::vector<std::string>& /*files*/) {}
    static void ZipDirectoryContents(const std::string& /*zipFileName*/,
                                     const std::string& /*directoryPath*/) {}
};

} // namespace ec
