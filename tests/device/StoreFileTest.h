#pragma once
// The fixture of the tests on the store's file: a fresh folder for "store.db", the log captured, and the
// local clock frozen at 2026-12-22 10:00:00 (+01:00), so that a file moved aside is named movedName.

#include "Clock.h"
#include "LogCapture.h"
#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <string_view>

namespace ec::test {

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class StoreFileTest : public ::testing::Test {
protected:
    StoreFileTest() { Clock::SetFake(DateTime::FromCivil(2026, 12, 22, 10, 0, 0, 0, TimeSpan(0, 1, 0, 0))); }
    ~StoreFileTest() override { Clock::UseSystem(); }

    TempFolder dir;
    LogCapture log;
    std::filesystem::path file = dir / "store.db";
    std::filesystem::path movedName = dir / "store.db.corrupt-20261222-100000";
};

} // namespace ec::test
