#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/HeadlessRunnerHost.h"
#include "app/Options.h"
#include "app/ScriptRunner.h"
#include "engine/HostActivity.h"
#include "frontend/headless/HeadlessPlatform.h"

int main(int argc, char** argv) {
    // A reader that went away must show as a failed write the runner reports, not kill us.
    std::signal(SIGPIPE, SIG_IGN);
    using velmora::app::ParsedCommandLine;
    std::vector<std::string> args(argv + 1, argv + argc);
    ParsedCommandLine parsed = velmora::app::ParseCommandLine(args);
    switch (parsed.action) {
        case ParsedCommandLine::Action::Help:
            std::cout << velmora::app::UsageText();
            return 0;
        case ParsedCommandLine::Action::Version:
            std::cout << velmora::app::VersionText() << '\n';
            return 0;
        case ParsedCommandLine::Action::Error:
            std::cerr << "velmora: " << parsed.error << "\nTry 'velmora --help'.\n";
            return velmora::app::kUsageExitCode;
        case ParsedCommandLine::Action::Run:
            break;
    }
    const velmora::app::Options& options = parsed.options;
    if (!options.headless) {
        std::cerr << "velmora: the windowed front end is not built yet; use --headless --script FILE\n";
        return velmora::app::kUsageExitCode;
    }
    if (auto problem = velmora::app::PrepareFolders(options)) {
        std::cerr << "velmora: " << *problem << '\n';
        return velmora::app::kUsageExitCode;
    }

    std::ifstream file;
    std::istream* script = &std::cin;
    if (*options.script != "-") {
        // A folder opens and then reads as an empty script; say what it is instead.
        std::error_code ec;
        auto type = std::filesystem::status(*options.script, ec).type();
        if (type == std::filesystem::file_type::directory) {
            std::cerr << "velmora: the script " << *options.script << " is a folder\n";
            return velmora::app::kUsageExitCode;
        }
        if (!ec && type != std::filesystem::file_type::regular && type != std::filesystem::file_type::fifo) {
            std::cerr << "velmora: the script " << *options.script
                      << " is not a regular file or a pipe (- reads standard input)\n";
            return velmora::app::kUsageExitCode;
        }
        file.open(*options.script);
        if (!file) {
            std::cerr << "velmora: cannot read the script " << *options.script << '\n';
            return velmora::app::kUsageExitCode;
        }
        script = &file;
    }

    engine::Log log;
    velmora::headless::HeadlessPlatform platform(options.systemLanguage, options.screen);
    velmora::app::HeadlessRunnerHost host(platform);
    // Like the platform, the host activity outlives the game's relaunches.
    std::unique_ptr<engine::HostActivity> hostActivity = engine::MakeHost(options.host, options.hostRewards);
    engine::EngineOptions engineOptions = options.engineOptions();
    engineOptions.host = hostActivity.get();
    velmora::app::ScriptRunner runner(engineOptions, log, platform, host, std::cout, std::cerr);
    return runner.Run(*script);
}
