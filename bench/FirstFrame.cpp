// Times launches to their first frame on screen: runs two commands in turn, each told through
// VELMORA_FIRST_FRAME_FD where to write the monotonic clock (nanoseconds) when it has
// presented its first frame, and prints the medians and the median of the pairs' ratios.
// A command that goes on running after its first frame (the game) is then stopped with
// SIGTERM; that and its exit are not timed. A command that exits without writing (the
// headless game on a one-frame script) is timed to its exit, which bounds its first frame.
//
//   bench_first_frame RUNS 'COMMAND A ...' 'COMMAND B ...'
//
// Commands are split at spaces, not given to a shell.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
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

// Milliseconds from the launch to the first frame; negative when none was reported.
double Launch(const std::vector<std::string>& words) {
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
    if (pid > 0) {
        if (n > 0) kill(pid, SIGTERM);
        waitpid(pid, &status, 0);
    }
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
    if (argc != 4 || std::atoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: %s RUNS 'COMMAND A' 'COMMAND B'\n", argv[0]);
        return 2;
    }
    int runs = std::atoi(argv[1]);
    auto a = Split(argv[2]), b = Split(argv[3]);
    std::vector<double> ta, tb, ratio;
    Launch(a), Launch(b);  // warm the page cache, unmeasured
    for (int i = 0; i < runs; ++i) {
        double x = Launch(a), y = Launch(b);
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
