// velmora-check [--pack DIR]... [ASSETS]: checks the game's content, or a level pack over it,
// and prints each problem with its file and place. Exit 0: sound; 1: problems; 2: usage.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/Options.h"
#include "check/ContentCheck.h"

#ifndef VELMORA_SOURCE_ASSETS
#define VELMORA_SOURCE_ASSETS "assets"
#endif

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: velmora-check [--pack DIR]... [ASSETS]\n"
    "\n"
    "Checks the level data, pictures, language files and layouts the game would load from\n"
    "ASSETS (default: the game's own assets) with the level packs given searched first.\n"
    "Prints one line per problem and exits 1 when there is one.\n";

// Returns 2 so that main can print the message and leave with the usage exit code in one
// statement. The text goes to stderr here, while --help prints the same usage to stdout and exits
// 0.
int Usage(const std::string& problem) {
    std::cerr << "velmora-check: " << problem << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> packs;
    std::optional<fs::path> assets;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--pack") {
            // The next argument is taken as the folder whatever it looks like, so "--pack --help"
            // names a folder called --help. An empty string counts as missing.
            if (i + 1 >= argc || !*argv[i + 1]) return Usage("--pack needs a folder");
            packs.emplace_back(argv[++i]);
        } else if (arg.starts_with("-")) {
            // Tested before the positional case, so a folder whose name starts with a dash has to
            // be given as ./-name.
            return Usage("unknown option " + arg);
        } else if (assets) {
            return Usage("one assets folder only");
        } else {
            assets = arg;
        }
    }
    // The compiled-in folder is the fallback. It gives way to the installed assets when the link
    // to the running executable can be read and InstalledAssets finds some for it.
    if (!assets) {
        assets = VELMORA_SOURCE_ASSETS;
        std::error_code ec;
        auto executable = fs::read_symlink("/proc/self/exe", ec);
        if (!ec)
            if (auto installed = velmora::app::InstalledAssets(executable)) assets = *installed;
    }
    // With an error code, is_directory returns false where it would otherwise throw, so a path
    // that can't be examined also ends in the usage message.
    std::error_code ec;
    if (!fs::is_directory(*assets, ec)) return Usage("assets folder " + assets->string() + " does not exist");
    for (const fs::path& p : packs)
        if (!fs::is_directory(p, ec)) return Usage("pack folder " + p.string() + " does not exist");

    const velmora::check::Report report = velmora::check::CheckContent(*assets, packs);
    // Warnings are printed but don't affect the exit code; only problems do.
    for (const auto& p : report.warnings) std::cout << "warning: " << velmora::check::Format(p) << '\n';
    for (const auto& p : report.problems) std::cout << velmora::check::Format(p) << '\n';
    if (!report.problems.empty()) {
        std::cout << "velmora-check: " << report.problems.size() << (report.problems.size() == 1 ? " problem" : " problems")
                  << '\n';
        return 1;
    }
    std::cout << "velmora-check: content sound: " << report.files << " level-data files, " << report.chapters
              << " chapters, " << report.sections << " sections, " << report.pictures << " pictures\n";
    return 0;
}
