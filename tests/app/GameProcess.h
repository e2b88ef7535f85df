#pragma once
// Runs the built edgecart executable as a child process and collects how it ended and what it wrote to
// standard error and standard output. A run that takes longer than its time-out is killed and reported as
// such.

#include <functional>
#include <string>
#include <vector>

namespace ec::test {

struct GameRun {
    bool exited = false; // ended through exit; otherwise by the signal below
    int status = -1;     // exit status
    int signal = 0;      // the signal that ended it
    bool timedOut = false;
    std::string errors; // standard error
    std::string output; // standard output

    std::string Describe() const;
};

// `inChild` runs in the child just before the program starts (a resource limit, for example).
GameRun RunGame(const std::vector<std::string>& arguments, const std::function<void()>& inChild = {},
                double timeoutSeconds = 20);

// A short headless run on the given store: fixed frame time, no network.
std::vector<std::string> HeadlessRun(const std::string& storePath, int frames = 5);

} // namespace ec::test
