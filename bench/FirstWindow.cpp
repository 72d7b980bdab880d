// Starts a program on the X display of $DISPLAY and prints the milliseconds from its start to the moment its first
// window is mapped, and the processor time its threads had used by then (which a busy machine inflates far less
// than the first), then ends it. The display must have no other clients mapping windows meanwhile (a private
// virtual display, see startup-median).
//
//     first-window [--timeout SECONDS] PROGRAM [ARGUMENTS...]
//
// Exit code 0 with the two times on standard output ("elapsed cpu"); 1 when the program showed no window in time or
// could not start.

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

void endProgram(pid_t child) {
    // The program leads its own process group, so helpers it started go with it.
    ::kill(-child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

// The processor time of all the process's threads so far, from the scheduler's own count in nanoseconds.
double cpuMilliseconds(pid_t pid) {
    double total = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream stat(task.path() / "schedstat");
        unsigned long long runNs = 0;
        if (stat >> runNs) {
            total += static_cast<double>(runNs) / 1e6;
        }
    }
    return total;
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    double timeoutSeconds = 20;
    if (argc > 2 && std::strcmp(argv[1], "--timeout") == 0) {
        timeoutSeconds = std::atof(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: first-window [--timeout SECONDS] PROGRAM [ARGUMENTS...]\n");
        return 1;
    }
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "first-window: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i) {
        xcb_screen_next(&screens);
    }
    const xcb_window_t root = screens.data->root;
    // Every window mapped on the root (top-level windows, override-redirect or not) is told to this client.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask));
    if (error) {
        std::fprintf(stderr, "first-window: cannot watch the root window\n");
        return 1;
    }

    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child < 0) {
        return 1;
    }
    if (child == 0) {
        ::setpgid(0, 0);
        ::close(xcb_get_file_descriptor(connection));
        ::execvp(argv[first], argv + first);
        std::fprintf(stderr, "first-window: cannot start %s: %s\n", argv[first], std::strerror(errno));
        ::_exit(127);
    }
    ::setpgid(child, child);

    const Clock::time_point limit =
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeoutSeconds));
    pollfd ready{xcb_get_file_descriptor(connection), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(event);
            if (mapped) {
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
                const double cpu = cpuMilliseconds(child);
                endProgram(child);
                std::printf("%.1f %.1f\n", ms, cpu);
                return 0;
            }
        }
        if (xcb_connection_has_error(connection)) {
            break;
        }
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "first-window: the program ended without a window\n");
            return 1;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - Clock::now()).count();
        if (left <= 0) {
            break;
        }
        // Short waits, so that a program that ends early is noticed.
        ::poll(&ready, 1, static_cast<int>(left < 50 ? left : 50));
    }
    endProgram(child);
    std::fprintf(stderr, "first-window: no window within %.0f s\n", timeoutSeconds);
    return 1;
}
