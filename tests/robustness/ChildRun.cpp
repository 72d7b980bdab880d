#include "tests/robustness/ChildRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <new>

namespace tests {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimitMemory = false;
#else
constexpr bool kLimitMemory = true;
#endif

// What the child writes for each input.
constexpr char kRefusedCode = 'F';
constexpr char kReadCode = 'R';
constexpr char kOutOfMemoryCode = 'M';
constexpr char kThrewCode = 'T';

bool limitAddressSpace(long long budget) {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    const bool known = statm && std::fscanf(statm, "%lu", &pages) == 1;
    if (statm) {
        std::fclose(statm);
    }
    if (!known) {
        return false;
    }
    const rlim_t size =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + static_cast<rlim_t>(budget);
    const rlimit limit{size, size};
    return setrlimit(RLIMIT_AS, &limit) == 0;
}

char readOne(const std::function<bool(const QByteArray&)>& read, const QByteArray& input) {
    try {
        return read(input) ? kReadCode : kRefusedCode;
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryCode;
    } catch (...) {
        return kThrewCode;
    }
}

[[noreturn]] void runChild(int answers, const std::vector<QByteArray>& inputs, size_t first,
                           const std::function<bool(const QByteArray&)>& read, long long memory) {
    // The libraries' complaints about damaged data would bury the test's own output.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        dup2(quiet, STDERR_FILENO);
    }
    if (kLimitMemory && !limitAddressSpace(memory)) {
        _exit(1);
    }
    for (size_t i = first; i < inputs.size(); ++i) {
        const char code = readOne(read, inputs[i]);
        if (write(answers, &code, 1) != 1) {
            _exit(1);
        }
    }
    // Straight out: the parent's handlers, buffers and test framework belong to the parent.
    _exit(0);
}

ChildEnd fromCode(char code) {
    switch (code) {
        case kRefusedCode:
            return ChildEnd::Refused;
        case kReadCode:
            return ChildEnd::Read;
        case kOutOfMemoryCode:
            return ChildEnd::OutOfMemory;
        default:
            return ChildEnd::Threw;
    }
}

}  // namespace

const char* describe(ChildEnd end) {
    switch (end) {
        case ChildEnd::Refused:
            return "refused";
        case ChildEnd::Read:
            return "read";
        case ChildEnd::OutOfMemory:
            return "out of memory";
        case ChildEnd::Threw:
            return "threw";
        case ChildEnd::Crashed:
            return "crashed";
        case ChildEnd::Hung:
            return "hung";
    }
    return "?";
}

std::vector<ChildEnd> readEachInChild(const std::vector<QByteArray>& inputs,
                                      const std::function<bool(const QByteArray&)>& read, ChildLimits limits) {
    std::vector<ChildEnd> ends;
    ends.reserve(inputs.size());
    while (ends.size() < inputs.size()) {
        // The child answers each input on a pipe: the parent waits on the pipe, not on a clock.
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            ends.resize(inputs.size(), ChildEnd::Threw);
            break;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            close(pipeEnds[0]);
            runChild(pipeEnds[1], inputs, ends.size(), read, limits.memory);
        }
        close(pipeEnds[1]);
        bool hung = false;
        while (pid > 0 && ends.size() < inputs.size()) {
            pollfd answer{pipeEnds[0], POLLIN, 0};
            int ready = 0;
            do {
                ready = poll(&answer, 1, limits.timeMs);
            } while (ready < 0 && errno == EINTR);
            if (ready == 0) {
                hung = true;
                kill(pid, SIGKILL);
                break;
            }
            char code = 0;
            if (ready < 0 || ::read(pipeEnds[0], &code, 1) != 1) {
                break;
            }
            ends.push_back(fromCode(code));
        }
        close(pipeEnds[0]);
        int status = 0;
        while (pid > 0 && waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (ends.size() < inputs.size()) {
            // The case the child was on when it ended.
            ends.push_back(hung                             ? ChildEnd::Hung
                           : pid > 0 && WIFSIGNALED(status) ? ChildEnd::Crashed
                                                            : ChildEnd::Threw);
        }
    }
    return ends;
}

}  // namespace tests
