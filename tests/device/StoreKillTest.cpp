// A process killed in the middle of a burst of writes loses none of the writes that had returned.

#include "KeyValueStore.h"
#include "TempFolder.h"

#include <csignal>
#include <cstdint>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ec {
namespace {

// Reads whole 32-bit indices from the pipe until `count` have arrived or the pipe closes.
bool ReadIndices(int fd, std::vector<int32_t>& indices, size_t count) {
    while (indices.size() < count) {
        int32_t index;
        size_t got = 0;
        while (got < sizeof index) {
            ssize_t n = read(fd, reinterpret_cast<char*>(&index) + got, sizeof index - got);
            if (n == 0)
                return false;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            got += static_cast<size_t>(n);
        }
        indices.push_back(index);
    }
    return true;
}

TEST(StoreKillTest, EveryReturnedWriteSurvivesSigkill) {
    test::TempFolder dir;
    const auto file = dir / "store.db";
    { KeyValueStore(file).SetString("seed", "present before the burst"); }

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        KeyValueStore store(file);
        for (int32_t i = 0;; ++i) {
            store.SetInt(fmt::format("key{}", i), i);
            store.SetString("last", fmt::format("{}", i));
            // Reported only after both writes returned.
            if (write(fds[1], &i, sizeof i) != sizeof i)
                _exit(1);
        }
    }
    close(fds[1]);
    std::vector<int32_t> indices;
    // Let the burst run for a while, then kill it wherever it is.
    ASSERT_TRUE(ReadIndices(fds[0], indices, 300));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ReadIndices(fds[0], indices, SIZE_MAX);
    close(fds[0]);

    int32_t lastReturned = indices.back();
    KeyValueStore store(file);
    EXPECT_EQ(store.GetString("seed"), "present before the burst");
    for (int32_t i = 0; i <= lastReturned; ++i)
        ASSERT_EQ(store.GetInt(fmt::format("key{}", i), -1), i)
            << "write " << i << " had returned but is lost";
    int32_t last = std::stoi(store.GetString("last", "-1"));
    EXPECT_GE(last, lastReturned);
    // At most the one write in progress at the kill may have landed beyond the last reported one.
    EXPECT_LE(store.Count(), static_cast<size_t>(lastReturned) + 4);
}

} // namespace
} // namespace ec
