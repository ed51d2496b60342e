/*
 * Checks on a real file system what the engine's file functions open, which errno value they give
 * for the rest, and that replacing a file either puts the whole new one in place or leaves the
 * folder as it was. The tests plant files, links, pipes and folders in temporary folders and look
 * at what is left afterwards. Opening the planted names happens in a forked child with a time
 * limit. Replacing runs in the test's own process, which for one case lowers its own file size
 * limit and must put it back.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Files.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUse;
using engine::Links;
using testing_support::TempDir;

// The errno value of opening, found in a child process that is killed when it takes more
// than two seconds (-1), so that an open that waits fails the test instead of hanging it.
int OpenError(const std::function<int()>& open) {
    pid_t pid = fork();
    // _exit skips exit handlers and the flushing of buffers copied from the parent, so the child
    // does not repeat the test's output. Only the low 8 bits reach the parent, so open has to
    // return a value from 0 to 255.
    if (pid == 0) _exit(open());
    int status = 0;
    pid_t done = 0;
    // With WNOHANG, waitpid gives 0 while the child still runs; 200 rounds of 10 ms make the two
    // seconds.
    for (int i = 0; i < 200 && (done = waitpid(pid, &status, WNOHANG)) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done == 0) {
        kill(pid, SIGKILL);
        // Collects the killed child, which would otherwise stay behind as a zombie.
        waitpid(pid, &status, 0);
        return -1;
    }
    // A child ended by a signal gives -2, which can be mistaken neither for the timeout's -1 nor
    // for an errno value.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

// What may lie at the name of one of our files, and what opening it gives.
TEST(OpenFile, OnlyARegularFileOpensAndNothingWaitsForTheOtherEndOfAPipe) {
    const struct {
        const char* what;
        // Puts something at the name to be opened; elsewhere is a second folder that holds what
        // the links point to.
        std::function<void(const fs::path& at, const fs::path& elsewhere)> plant;
        FileUse use;
        Links links;
        int error;  // 0: opens
    } cases[] = {
        {"a file", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "x"; }, FileUse::Read,
         Links::Refuse, 0},
        {"nothing, to append", [](const fs::path&, const fs::path&) {}, FileUse::Append, Links::Refuse, 0},
        {"a link to a file", [](const fs::path& at, const fs::path& e) { fs::create_symlink(e / "file", at); },
         FileUse::Read, Links::Refuse, ELOOP},
        {"a link to a file, followed",
         [](const fs::path& at, const fs::path& e) { fs::create_symlink(e / "file", at); }, FileUse::Read,
         Links::Follow, 0},
        {"a link to nothing, to append",
         [](const fs::path& at, const fs::path& e) { fs::create_symlink(e / "made", at); }, FileUse::Append,
         Links::Refuse, ELOOP},
        {"a named pipe", [](const fs::path& at, const fs::path&) { mkfifo(at.c_str(), 0600); }, FileUse::Read,
         Links::Refuse, EINVAL},
        {"a named pipe, to append", [](const fs::path& at, const fs::path&) { mkfifo(at.c_str(), 0600); },
         FileUse::Append, Links::Refuse, ENXIO},
        {"a link to a pipe, followed",
         [](const fs::path& at, const fs::path& e) {
             // The pipe lies in the other folder and the name is only a link to it, so the refusal
             // has to come from what the link leads to.
             mkfifo((e / "pipe").c_str(), 0600);
             fs::create_symlink(e / "pipe", at);
         },
         FileUse::Read, Links::Follow, EINVAL},
        {"a device, followed", [](const fs::path& at, const fs::path&) { fs::create_symlink("/dev/zero", at); },
         FileUse::Read, Links::Follow, EINVAL},
        {"a folder", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }, FileUse::Read,
         Links::Refuse, EISDIR},
        {"a file, to make anew", [](const fs::path& at, const fs::path&) { std::ofstream(at) << "x"; },
         FileUse::CreateNew, Links::Refuse, EEXIST},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir ours, elsewhere;
        // Only "file" exists in the other folder. "made" is left out, so that a link to it leads
        // nowhere.
        std::ofstream(elsewhere.path() / "file") << "theirs";
        const fs::path at = ours.path() / "name";
        c.plant(at, elsewhere.path());
        EXPECT_EQ(OpenError([&] {
                      int error = 0;
                      engine::FileHandle file = engine::OpenFile(at, c.use, c.links, &error);
                      // The handle and the error have to agree: open with 0, or not open with an
                      // errno value. If they contradict each other the child returns 99, which no
                      // case expects.
                      return bool(file) == (error == 0) ? error : 99;
                  }),
                  c.error);
        // The folder handle's way reaches the same file with the same answer, never through a link.
        if (c.links == Links::Refuse) {
            // What the first open did is still there: in "nothing, to append" it made the file, so
            // this one appends to a file that exists.
            EXPECT_EQ(OpenError([&] {
                          int error = 0;
                          engine::FileHandle folder = engine::OpenOwnFolder(ours.path(), false);
                          engine::FileHandle file = engine::OpenFileIn(folder, "name", c.use, &error);
                          return bool(file) == (error == 0) ? error : 99;
                      }),
                      c.error);
        }
        // An append that went through the dangling link would have created this file in someone
        // else's folder.
        EXPECT_FALSE(fs::exists(elsewhere.path() / "made"));
    }
}

TEST(OpenOwnFolder, AFolderThatIsALinkIsNotOurs) {
    TempDir tmp;
    fs::create_directory(tmp.path() / "theirs");
    fs::create_directory_symlink(tmp.path() / "theirs", tmp.path() / "ours");
    int error = 0;
    // The last part of the path must not be a link, even one that leads to a proper folder, and
    // being allowed to create does not change that.
    EXPECT_FALSE(engine::OpenOwnFolder(tmp.path() / "ours", true, &error));
    EXPECT_EQ(error, ELOOP);
    // A link above it is where the player chose to keep it.
    fs::create_directory_symlink(tmp.path() / "theirs", tmp.path() / "chosen");
    EXPECT_TRUE(engine::OpenOwnFolder(tmp.path() / "chosen" / "deep" / "ours", true));
    // Passing true makes the missing folders, here both "deep" and "ours", and they end up behind
    // the link.
    EXPECT_TRUE(fs::is_directory(tmp.path() / "theirs" / "deep" / "ours"));
}

// A file that is missing or cannot be opened reads as empty text, so compare with text that is not
// empty.
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sorted because the order of a directory listing is unspecified. It lists whatever is in the
// folder, so a forgotten temporary shows up in a comparison.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Temporaries named t0, t1, ... in turn.
std::function<std::string()> Numbered() {
    // The count lives in the returned function, so each call of Numbered starts again at t0.
    return [n = 0]() mutable { return "t" + std::to_string(n++); };
}

TEST(ReplaceFile, PutsTheWholeFileInPlaceOverAnOldOneOrALinkNeverThroughIt) {
    // Both ways of syncing have to leave the same folder behind, so each gets a fresh one.
    for (engine::Sync sync : {engine::Sync::None, engine::Sync::Durable}) {
        TempDir tmp;
        std::ofstream(tmp.path() / "victim") << "precious";
        fs::create_symlink(tmp.path() / "victim", tmp.path() / "linked");
        std::ofstream(tmp.path() / "old") << "old and longer";
        // A name taken by someone else's file is passed over, and the file left alone.
        std::ofstream(tmp.path() / "t0") << "theirs";
        engine::FileHandle folder = engine::OpenOwnFolder(tmp.path(), false);
        ASSERT_TRUE(folder);
        // Uses both forms of Write. Together they give 8 bytes, fewer than "old and longer" has,
        // so writing over the old file in place would leave a tail of it.
        auto fill = [](engine::FileWriter& out) {
            out.Write("new ");
            out.Write("text", 4);
        };
        auto temporary = Numbered();
        // The returned failure is false when everything went well. With t0 taken, this call has to
        // go on to a later name.
        EXPECT_FALSE(engine::ReplaceFile(folder, "old", temporary, fill, sync));
        EXPECT_FALSE(engine::ReplaceFile(folder, "linked", temporary, fill, sync));
        EXPECT_EQ(Contents(tmp.path() / "old"), "new text");
        // The link itself is replaced by a regular file, while the file it pointed to keeps its
        // text.
        EXPECT_FALSE(fs::is_symlink(tmp.path() / "linked"));
        EXPECT_EQ(Contents(tmp.path() / "linked"), "new text");
        EXPECT_EQ(Contents(tmp.path() / "victim"), "precious");
        EXPECT_EQ(Contents(tmp.path() / "t0"), "theirs");
        EXPECT_EQ(Names(tmp.path()), (std::vector<std::string>{"linked", "old", "t0", "victim"}));
    }
}

// Each step that can fail, and what it leaves: the old file as it was and no temporary.
TEST(ReplaceFile, AFailedStepIsNamedAndLeavesNothingBehind) {
    // The first case takes the eight names t0 to t7, and the error shows that the search ends
    // there, since t8 would have been free. The step tells how far the call got: create, write or
    // rename.
    const struct {
        const char* what;
        std::function<void(const fs::path&)> plant;
        std::function<std::string()> temporary;
        std::string step;
        int error;
    } cases[] = {
        {"every name taken", [](const fs::path& at) { for (int i = 0; i < 8; ++i) std::ofstream(at / ("t" + std::to_string(i))); },
         Numbered(), "create", EEXIST},
        {"a disk that takes no more", [](const fs::path&) {}, Numbered(), "write", EFBIG},
        {"a folder at the name", [](const fs::path& at) { fs::create_directory(at / "target"); }, Numbered(), "rename",
         EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        c.plant(tmp.path());
        // The case that plants a folder at the name keeps it; the others get an old file that has
        // to survive.
        if (!fs::exists(tmp.path() / "target")) std::ofstream(tmp.path() / "target") << "kept";
        const std::vector<std::string> before = Names(tmp.path());
        engine::FileHandle folder = engine::OpenOwnFolder(tmp.path(), false);
        ASSERT_TRUE(folder);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        // Writing past the size limit raises SIGXFSZ, which by default kills the process. When it
        // is ignored, the write fails with EFBIG instead.
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (c.error == EFBIG) {
            rlimit tiny = old;
            // Only the soft limit is lowered, because an ordinary process may raise that again but
            // not the hard one. The text has 20 bytes, so it cannot fit into 4.
            tiny.rlim_cur = 4;
            setrlimit(RLIMIT_FSIZE, &tiny);
        }
        engine::WriteFailure failure = engine::ReplaceFile(
            folder, "target", c.temporary, [](engine::FileWriter& out) { out.Write("more than four bytes"); },
            engine::Sync::Durable);
        // The limit and the handler go back before any check, since a failing check may make gtest
        // write output of its own.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        EXPECT_EQ(failure.step, c.step);
        EXPECT_EQ(failure.error, c.error);
        EXPECT_FALSE(failure.name.empty());
        // The same names as before mean that the temporary was removed, also when it had already
        // been partly written.
        EXPECT_EQ(Names(tmp.path()), before);
        if (fs::is_regular_file(tmp.path() / "target")) {
            EXPECT_EQ(Contents(tmp.path() / "target"), "kept");
        }
    }
}

}  // namespace
