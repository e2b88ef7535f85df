/*
 * Runs the game executable in a forked child and gathers its result in a GameRun. The child gets
 * /dev/null as standard input and two pipes as its output streams, then becomes the game through
 * execv. The parent reads both pipes until they close or the deadline passes, kills the child in
 * the latter case, and only then waits for it and decodes how it ended. HeadlessRun builds an
 * argument list that can be passed to RunGame as it is or with more options appended.
 */
#include "GameProcess.h"

#include "TimeServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ec::test {

std::string GameRun::Describe() const {
    // The time-out is tested first, because a run killed for it also carries a signal, SIGKILL.
    std::string how = timedOut ? "timed out"
                      : exited ? fmt::format("exit status {}", status)
                               : fmt::format("signal {}", signal);
    return how + "; standard error:\n" + errors;
}

GameRun RunGame(const std::vector<std::string>& arguments, const std::function<void()>& inChild,
                double timeoutSeconds) {
    GameRun run;
    int errPipe[2];
    int outPipe[2];
    // Close-on-exec drops the original pipe ends when the game starts; the copies made by dup2 do
    // not inherit the flag and stay open. If a pipe cannot be made, the caller gets a GameRun with
    // exited false.
    if (pipe2(errPipe, O_CLOEXEC) != 0)
        return run;
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        close(errPipe[0]);
        close(errPipe[1]);
        return run;
    }
    pid_t pid = fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errPipe[1], STDERR_FILENO);
        if (inChild)
            inChild();
        std::vector<std::string> all{EDGECART_EXECUTABLE};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of `all`, so they are taken only once that vector has
        // its final size. execv needs the closing null pointer.
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only if execv fails. _exit leaves without running the exit handlers or flushing
        // the stdio buffers copied from the test process.
        _exit(127);
    }
    // The parent must give up its write ends, or read would never report the end of the streams.
    close(errPipe[1]);
    close(outPipe[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    char buffer[4096];
    // Both pipes are read as they fill, so a child writing much to one never blocks on the other.
    pollfd streams[2] = {{errPipe[0], POLLIN, 0}, {outPipe[0], POLLIN, 0}};
    std::string* into[2] = {&run.errors, &run.output};
    int openStreams = 2;
    while (openStreams > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        int ready = poll(streams, 2, static_cast<int>(left.count()));
        // Nothing ready or an interrupted call: the loop goes round and checks the deadline again.
        if (ready <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (streams[i].fd < 0 || !(streams[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t n = read(streams[i].fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                streams[i].fd = -1; // poll skips negative descriptors
                --openStreams;
                continue;
            }
            into[i]->append(buffer, static_cast<size_t>(n));
        }
    }
    close(errPipe[0]);
    close(outPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exited = WIFEXITED(status);
    run.status = run.exited ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return run;
}

std::vector<std::string> HeadlessRun(const std::string& storePath, int frames) {
    return {"--headless",       "--fixed-dt",           "0.0166667", "--seed",  "1",
            "--frames",         std::to_string(frames), "--store",   storePath, "--time-server",
            ClosedLoopbackUrl()};
}

} // namespace ec::test
