#pragma once
// The built program run as a user runs it, through the shell (script_tests only: it needs
// VELMORA_BINARY).
#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace velmora::testing {

inline std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Runs the built program through the shell with `input` on its standard input; `envPrefix`
// goes before it on the command line (`env NAME=VALUE `).
inline Outcome RunVelmora(const std::string& args, const std::string& input = "", const std::string& envPrefix = "") {
    testing_support::TempDir io;
    auto in = io.path() / "in.txt", err = io.path() / "err.txt";
    std::ofstream(in) << input;
    std::string command = envPrefix + ShellQuote(VELMORA_BINARY) + " " + args + " < " + ShellQuote(in.string()) +
                          " 2> " + ShellQuote(err.string());
    Outcome r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.out.append(buffer, n);
    int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream e;
    e << std::ifstream(err).rdbuf();
    r.err = e.str();
    return r;
}

// The runner's output, a JSON value a line.
inline std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> values;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) values.push_back(nlohmann::json::parse(line));
    return values;
}

}  // namespace velmora::testing
