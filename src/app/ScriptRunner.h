#pragma once
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "app/GameSession.h"
#include "app/RunnerHost.h"
#include "engine/Engine.h"
#include "engine/Platform.h"

namespace velmora::app {

// Plays a script of commands against the game (one command a line; the commands and
// what they print are the runner's documented contract, docs/runner.md). JSON results go
// to `out`, one value a line; a line that cannot be carried out ends the run with
// "line N: ..." on `err`. The platform and the host are the front end's and outlive
// restarts.
class ScriptRunner {
public:
    ScriptRunner(engine::EngineOptions options, engine::Log& log, engine::Platform& platform, RunnerHost& host,
                 std::ostream& out, std::ostream& err, GameSession::ExtraComponents extra = {});

    // Launches the game, runs the script and tears the game down. Returns the exit code:
    // 0 at the end of the script or when the game quits, 1 on a bad line or a scene that
    // did not load, kOutputExitCode when `out` refused what was printed.
    int Run(std::istream& script);

    static constexpr float kFrameSeconds = 1.0f / 60.0f;

private:
    // The script's lines until its end, a bad line (1) or a quit (0).
    int RunLines(GameSession& session, std::istream& script);
    using Args = std::vector<std::string>;
    // A command of the script: its name, its count of arguments, its usage and its deed.
    struct Command;
    static const Command* FindCommand(std::string_view name);
    // Carries out one line's command; args[0] is its name.
    void Execute(GameSession& session, const Args& args);
    // Runs frames until done or the game asks to quit; false once it has asked.
    bool Frames(engine::Engine& engine, long long count, float dt);
    bool Tap(engine::Engine& engine, engine::Vec2 enginePoint);
    engine::Vec2 ToEngineScreen(float x, float y) const;
    void Print(const nlohmann::json& value) { Write(value); }
    // One JSON value a line; an ordered_json keeps its keys as inserted.
    template <class Json>
    void Write(const Json& value);
    // Flushes `out`; throws when it has failed.
    void CheckOutput();

    engine::EngineOptions options_;
    engine::Log& log_;
    engine::Platform& platform_;
    RunnerHost& host_;
    std::ostream& out_;
    std::ostream& err_;
    GameSession::ExtraComponents extra_;
    bool quit_ = false;
};

// Exit code of a run whose standard output could not be written.
inline constexpr int kOutputExitCode = 3;

// Splits a script line into arguments: spaces separate, double quotes group (no escapes).
// Throws std::invalid_argument on an unterminated quote.
std::vector<std::string> SplitScriptLine(std::string_view line);

}  // namespace velmora::app
