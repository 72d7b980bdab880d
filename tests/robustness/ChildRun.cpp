#include "tests/robustness/ChildRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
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

bool limitAddressSpace() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    const bool known = statm && std::fscanf(statm, "%lu", &pages) == 1;
    if (statm) {
        std::fclose(statm);
    }
    if (!known) {
        return false;
    }
    const rlim_t size = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + kChildMemoryBudget;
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
                           const std::function<bool(const QByteArray&)>& read) {
    // The libraries' complaints about damaged data would bury the test's own output.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        dup2(quiet, STDERR_FILENO);
    }
    if (kLimitMemory && !limitAddressSpace()) {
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

// The processor time the process has spent, in milliseconds; -1 when it cannot be read.
long long processorTimeMs(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    std::FILE* stat = std::fopen(path, "r");
    if (!stat) {
        return -1;
    }
    char line[1024];
    const bool got = std::fgets(line, sizeof line, stat) != nullptr;
    std::fclose(stat);
    // The fields after the command name, which may itself hold spaces and parentheses.
    const char* rest = got ? std::strrchr(line, ')') : nullptr;
    unsigned long long user = 0;
    unsigned long long system = 0;
    if (!rest || std::sscanf(rest + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2) {
        return -1;
    }
    return static_cast<long long>((user + system) * 1000 / static_cast<unsigned long long>(sysconf(_SC_CLK_TCK)));
}

// Waits for the child's answer to the case it is on: true when it answered (or its pipe ended), false when the case
// spent its processor time or slept past the wait limit.
bool awaitAnswer(int answers, pid_t pid) {
    constexpr int kSliceMs = 500;
    const long long startedCpu = processorTimeMs(pid);
    int waitedMs = 0;
    while (waitedMs < kCaseWaitLimitMs) {
        pollfd answer{answers, POLLIN, 0};
        const int ready = poll(&answer, 1, kSliceMs);
        if (ready != 0) {
            if (ready < 0 && errno == EINTR) {
                continue;
            }
            return true;
        }
        waitedMs += kSliceMs;
        const long long cpu = processorTimeMs(pid);
        if (cpu >= 0 && startedCpu >= 0 && cpu - startedCpu >= kCaseProcessorTimeMs) {
            return false;
        }
    }
    return false;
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
                                      const std::function<bool(const QByteArray&)>& read) {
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
            runChild(pipeEnds[1], inputs, ends.size(), read);
        }
        close(pipeEnds[1]);
        bool hung = false;
        while (pid > 0 && ends.size() < inputs.size()) {
            if (!awaitAnswer(pipeEnds[0], pid)) {
                hung = true;
                kill(pid, SIGKILL);
                break;
            }
            char code = 0;
            if (::read(pipeEnds[0], &code, 1) != 1) {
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
