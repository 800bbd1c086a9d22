// ForkedChild.hpp — runs a piece of a test in a forked child process with a bound on its time,
// for faults that are a hang, a runaway allocation or a crash, which must not take the test
// process with them. The child's findings come back as text. POSIX only.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>

namespace forked {

struct Outcome {
    bool finished = false; // false: still running at the bound, and killed
    std::string report;    // what the body returned, or the exception that left it
};

// Runs the body in a child and waits for it at most `bound`.
inline Outcome runInChild(const std::function<std::string()>& body, std::chrono::seconds bound) {
    int channel[2];
    if (pipe(channel) != 0) {
        return {false, "no pipe"};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string report;
        try {
            report = body();
        } catch (const std::exception& error) {
            report = std::string("exception: ") + error.what();
        }
        for (std::size_t sent = 0; sent < report.size();) {
            const ssize_t written = write(channel[1], report.data() + sent, report.size() - sent);
            if (written <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(written);
        }
        _exit(0);
    }
    close(channel[1]);
    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{channel[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0) {
            break;
        }
        const ssize_t got = read(channel[0], buffer, sizeof buffer);
        if (got <= 0) {
            outcome.finished = true;
            break;
        }
        outcome.report.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    if (!outcome.finished) {
        kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    outcome.finished = outcome.finished && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

// The largest resident size this process has had, in KiB; a forked child starts from its
// size at the fork.
inline long peakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace forked
