// Times launches to their first frame on screen: runs two commands in turn, each told through
// VELMORA_FIRST_FRAME_FD where to write the monotonic clock (nanoseconds) when it has
// presented its first frame, and prints the medians and the median of the pairs' ratios.
// A command that goes on running after its first frame (the game) is then stopped with
// SIGTERM; that and its exit are not timed. A command that exits without writing (the
// headless game on a one-frame script) is timed to its exit, which bounds its first frame.
//
//   bench_first_frame RUNS 'COMMAND A ...' 'COMMAND B ...'
//   bench_first_frame --quit RUNS 'COMMAND A ...' ['COMMAND B ...']
//
// With --quit it times the quit instead: each command (the game) is left running for
// 300 ms after its first frame, so that its sound device is open and playing, then sent
// SIGTERM, and timed from the signal to its exit.
//
// Commands are split at spaces, not given to a shell.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

long long Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

std::vector<std::string> Split(const std::string& command) {
    std::istringstream in(command);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Milliseconds from the launch to the first frame; negative when none was reported. With
// `quit`, from SIGTERM (sent 300 ms after the first frame) to the exit instead.
double Launch(const std::vector<std::string>& words, bool quit = false) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    std::vector<char*> argv;
    for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    std::string fd = std::to_string(fds[1]);
    long long start = Now();
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        setenv("VELMORA_FIRST_FRAME_FD", fd.c_str(), 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    char buffer[64] = {};
    ssize_t n = pid > 0 ? read(fds[0], buffer, sizeof buffer - 1) : -1;
    long long closed = Now();
    close(fds[0]);
    int status = -1;
    long long signalled = 0;
    if (pid > 0) {
        if (n > 0 && quit) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        signalled = Now();
        if (n > 0) kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
    if (quit) return n > 0 && WIFEXITED(status) ? static_cast<double>(Now() - signalled) / 1e6 : -1;
    if (n == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) return static_cast<double>(closed - start) / 1e6;
    if (n <= 0) return -1;
    return static_cast<double>(std::atoll(buffer) - start) / 1e6;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quit = argc > 1 && std::string(argv[1]) == "--quit";
    if (quit) --argc, ++argv;
    if (!(argc == 4 || (quit && argc == 3)) || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: bench_first_frame RUNS 'COMMAND A' 'COMMAND B'\n"
                             "       bench_first_frame --quit RUNS 'COMMAND A' ['COMMAND B']\n");
        return 2;
    }
    int runs = std::atoi(argv[1]);
    auto a = Split(argv[2]);
    std::vector<double> ta, tb, ratio;
    if (argc == 3) {
        Launch(a, quit);
        for (int i = 0; i < runs; ++i) {
            double x = Launch(a, quit);
            if (x < 0) {
                std::fprintf(stderr, "run %d: %s reported no first frame\n", i + 1, argv[2]);
                return 1;
            }
            ta.push_back(x);
        }
        std::printf("quit %.1f ms (min %.1f, max %.1f, median of %d)\n", Median(ta),
                    *std::min_element(ta.begin(), ta.end()), *std::max_element(ta.begin(), ta.end()), runs);
        return 0;
    }
    auto b = Split(argv[3]);
    Launch(a, quit), Launch(b, quit);  // warm the page cache, unmeasured
    for (int i = 0; i < runs; ++i) {
        double x = Launch(a, quit), y = Launch(b, quit);
        if (x < 0 || y < 0) {
            std::fprintf(stderr, "run %d: %s reported no first frame\n", i + 1, x < 0 ? argv[2] : argv[3]);
            return 1;
        }
        ta.push_back(x), tb.push_back(y), ratio.push_back(x / y);
    }
    std::printf("A %.1f ms (min %.1f, max %.1f)\nB %.1f ms (min %.1f, max %.1f)\nA/B %.2f (median of %d pairs)\n",
                Median(ta), *std::min_element(ta.begin(), ta.end()), *std::max_element(ta.begin(), ta.end()),
                Median(tb), *std::min_element(tb.begin(), tb.end()), *std::max_element(tb.begin(), tb.end()),
                Median(ratio), runs);
    return 0;
}
