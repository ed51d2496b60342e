// velmora-check [--pack DIR]... [--proof DIR [--language TAG]] [ASSETS]: checks the game's
// content, or a level pack over it, and prints each problem with its file and place; with
// --proof it also draws a proof sheet of every chapter. Exit 0: sound; 1: problems; 2: usage.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/Options.h"
#include "check/ContentCheck.h"
#include "check/ProofSheet.h"

#ifndef VELMORA_SOURCE_ASSETS
// Used only when the build defines no path of its own. A relative path such as this one is
// resolved against the folder the tool is run from.
#define VELMORA_SOURCE_ASSETS "assets"
#endif

namespace fs = std::filesystem;

namespace {

// The default language and the four tags are spelled out again in main's checks, so a change to
// either must be made here too.
const char* kUsage =
    "usage: velmora-check [--pack DIR]... [--proof DIR [--language TAG]] [ASSETS]\n"
    "\n"
    "Checks the level data, pictures, language files and layouts the game would load from\n"
    "ASSETS (default: the game's own assets) with the level packs given searched first.\n"
    "Prints one line per problem and exits 1 when there is one.\n"
    "\n"
    "  --proof DIR      also writes a proof sheet of every chapter into DIR: each section's\n"
    "                   picture as the game draws it with where a tap is right outlined, and\n"
    "                   its question, hint and explanation\n"
    "  --language TAG   the sheets' level files: zh-Hans (default), en, ja or ru\n";

// Prints a report's lines as the checker's own; true when it holds a problem.
bool Print(const std::vector<velmora::check::Problem>& warnings, const std::vector<velmora::check::Problem>& problems) {
    // Warnings are printed but don't count: a report with two warnings and no problems returns
    // false and leaves the exit status at 0.
    for (const auto& p : warnings) std::cout << "warning: " << velmora::check::Format(p) << '\n';
    for (const auto& p : problems) std::cout << velmora::check::Format(p) << '\n';
    return !problems.empty();
}

// Returns the exit status so that main can end with `return Usage(...)`. It writes to stderr,
// while --help prints the same text to stdout and exits 0.
int Usage(const std::string& problem) {
    std::cerr << "velmora-check: " << problem << "\n" << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<fs::path> packs;
    std::optional<fs::path> assets, proof;
    std::optional<std::string> language;
    // An option with a value moves `i` past it, so `--pack a --pack b x` gives packs a, b in that
    // order and assets x. Checks that involve two options wait until after the loop, which lets
    // them come in any order.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--pack") {
            // The bound is tested first because argv[argc] is null and must not be dereferenced.
            // With `--pack` as the last argument, i + 1 equals argc and the usage error is
            // returned.
            if (i + 1 >= argc || !*argv[i + 1]) return Usage("--pack needs a folder");
            packs.emplace_back(argv[++i]);
        } else if (arg == "--proof") {
            if (i + 1 >= argc || !*argv[i + 1]) return Usage("--proof needs a folder");
            proof = argv[++i];
        } else if (arg == "--language") {
            if (i + 1 >= argc || !*argv[i + 1]) return Usage("--language needs a language tag, such as en or zh-Hans");
            language = argv[++i];
        } else if (arg.starts_with("-")) {
            // Tested after the known options, so that whatever dash argument is left is an error
            // and not an assets folder. A folder whose name starts with a dash can be given as
            // ./-name.
            return Usage("unknown option " + arg);
        } else if (assets) {
            return Usage("one assets folder only");
        } else {
            assets = arg;
        }
    }
    // The built-in path is the fallback: it stays when the executable's link can't be read or no
    // installed assets are found for it.
    if (!assets) {
        assets = VELMORA_SOURCE_ASSETS;
        std::error_code ec;
        auto executable = fs::read_symlink("/proc/self/exe", ec);
        if (!ec)
            if (auto installed = velmora::app::InstalledAssets(executable)) assets = *installed;
    }
    std::optional<velmora::check::ProofLanguage> proofLanguage;
    if (language && !proof) return Usage("--language chooses the proof sheets' language: it needs --proof");
    // The assignment inside the condition fills `proofLanguage` whenever `proof` is set; the
    // dereferences further down rely on that.
    if (proof && !(proofLanguage = velmora::check::ProofLanguageOf(language.value_or("zh-Hans"))))
        return Usage("no level data in the language " + *language + "; one of zh-Hans, en, ja, ru");
    std::error_code ec;
    // With an error code passed, a path that can't be examined counts as no folder instead of
    // throwing.
    if (!fs::is_directory(*assets, ec)) return Usage("assets folder " + assets->string() + " does not exist");
    for (const fs::path& p : packs)
        if (!fs::is_directory(p, ec)) return Usage("pack folder " + p.string() + " does not exist");

    if (proof) {
        // Said before the content is checked, which takes a while.
        fs::create_directories(*proof, ec);
        // create_directories also returns false for a folder that already exists, so the error
        // code is tested and not the result. The || stops at a first error, which keeps its
        // message from being overwritten by is_directory.
        if (ec || !fs::is_directory(*proof, ec)) {
            std::cout << proof->string() << ": the proof sheets' folder cannot be written"
                      << (ec ? " (" + ec.message() + ")" : std::string()) << '\n';
            return 1;
        }
    }

    const velmora::check::Report report = velmora::check::CheckContent(*assets, packs);
    bool failed = Print(report.warnings, report.problems);
    if (failed) {
        std::cout << "velmora-check: " << report.problems.size() << (report.problems.size() == 1 ? " problem" : " problems")
                  << '\n';
    } else {
        std::cout << "velmora-check: content sound: " << report.files << " level-data files, " << report.chapters
                  << " chapters, " << report.sections << " sections, " << report.pictures << " pictures\n";
    }
    // The sheets are drawn even when the content check found problems.
    if (proof) {
        const velmora::check::ProofReport sheets = velmora::check::WriteProofSheets(*assets, packs, *proof, *proofLanguage);
        // Unlike ||, the |= still calls Print when `failed` is already true, so the sheets'
        // problems are listed as well.
        failed |= Print(sheets.warnings, sheets.problems);
        std::cout << "velmora-check: " << sheets.sheets.size() << " proof sheets in " << proofLanguage->name << " in "
                  << proof->string() << '\n';
    }
    return failed ? 1 : 0;
}
