/*
 * Both public functions share one path: fork, run the body in the child, send its text through a
 * pipe and collect it in the parent.
 */
#include "ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ec::test {

namespace {
std::string Run(const std::function<std::string()>& body, bool dropRoot) {
    int fds[2];
    if (pipe(fds) != 0)
        return fmt::format("pipe failed: {}", std::strerror(errno));
    pid_t pid = fork();
    if (pid < 0)
        return fmt::format("fork failed: {}", std::strerror(errno));
    if (pid == 0) {
        close(fds[0]);
        std::string result;
        // The group goes first: once the user is no longer root, the process may not change its
        // group.
        if (dropRoot && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            result = fmt::format("could not become nobody: {}", std::strerror(errno));
        else
            result = body();
        ssize_t ignored = write(fds[1], result.data(), result.size());
        (void)ignored;
        close(fds[1]);
        _exit(0);
    }
    // While the parent holds a write end open, the read loop below would never see the end of the
    // data.
    close(fds[1]);
    std::string result;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0)
            result.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waiting comes after reading, because a child whose text overfills the pipe blocks until
    // someone reads it.
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fmt::format("the child ended abnormally (status {}): {}", status, result);
    return result;
}
} // namespace

std::string RunInChild(const std::function<std::string()>& body) {
    return Run(body, false);
}
std::string RunUnprivileged(const std::function<std::string()>& body) {
    return Run(body, true);
}

} // namespace ec::test
