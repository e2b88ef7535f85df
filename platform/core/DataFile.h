#pragma once
// Reading the files the game is handed (scene data, images, shader sources, input scripts): only regular
// files, opened so that a FIFO or a device under the name never blocks the game and is refused at once,
// and never more than a stated number of bytes, so a file that never ends (/dev/zero) or a huge one costs
// nothing. Paths inside the data folder are checked with StaysInside.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ec {

// The largest file read whole: 16 MiB, over a hundred times the largest data file the game ships.
inline constexpr size_t maxDataFileBytes = 16u << 20;

// The file's bytes; or nothing, with `error` saying why: it cannot be opened, it is not a regular file, or
// it holds more than `maxBytes`.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::string& error,
                                           size_t maxBytes = maxDataFileBytes);
// The same into `bytes`, whose storage is reused: files read one after another through one string cost
// one buffer instead of one each. False, with `error` set, where the other gives nothing.
bool ReadRegularFileInto(const std::string& path, std::string& bytes, std::string& error,
                         size_t maxBytes = maxDataFileBytes);

// True for a relative path that stays below the folder it is taken from: no root, and no ".." that climbs
// above the start ("a/../b" stays, "a/../../b" does not). The test is on the text of the path; links inside
// the folder are the folder owner's choice.
bool StaysInside(std::string_view relative);

} // namespace ec
