/*
 * Plays a text script against a running game, one command per line, and writes results as JSON and
 * errors to separate streams. Run starts a game session, RunLines reads and splits each line, and
 * Execute looks the command up in a table, checks its argument count and calls its handler.
 * Handlers that let game time pass go through Frames, which also notices when the game asks to
 * quit and sets the flag that ends the script. A bad line is thrown as LineError and reported by
 * RunLines with its number, while a failed write is thrown as OutputError and travels on to Run.
 */
#include "app/ScriptRunner.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "app/GameSession.h"
#include "app/Game.h"
#include "engine/Component.h"
#include "engine/Dump.h"
#include "engine/HostActivity.h"

namespace velmora::app {

namespace {

// A line the runner cannot carry out.
struct LineError {
    // Holds the message without the line number, which RunLines puts in front when it catches the
    // error.
    std::string what;
};

// Standard output refused what a command printed.
struct OutputError {
    int error;  // errno after the failed write, 0 when unknown
};

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Decimal, optionally negative, optionally fractional: "3", "-2.5", ".5", "7.".
double ParseNumber(std::string_view command, const std::string& s) {
    // This check is stricter than the stream below: it refuses "+3", "1e5" and leading blanks,
    // which the stream would accept. A lone "-" or "." has no digit and is refused as well.
    bool digit = false, dot = false, ok = true;
    for (size_t k = (!s.empty() && s[0] == '-') ? 1 : 0; k < s.size() && ok; ++k) {
        if (s[k] >= '0' && s[k] <= '9')
            digit = true;
        else if (s[k] == '.' && !dot)
            dot = true;
        else
            ok = false;
    }
    double v = 0;
    if (ok && digit) {
        // The classic locale reads a point as a point, whatever the player's locale is.
        std::istringstream in(s);
        in.imbue(std::locale::classic());
        // The whole text must be consumed and the value finite; a number too large for a double
        // makes the extraction itself fail.
        if (in >> v && in.peek() == std::char_traits<char>::eof() && std::isfinite(v)) return v;
    }
    throw LineError{std::string(command) + ": bad number " + Quoted(s)};
}

long long ParseCount(std::string_view command, const std::string& s) {
    long long v = 0;
    // from_chars takes neither blanks nor a plus sign and reports overflow through ec. Comparing
    // end with the end of the text refuses leftovers: "12x" stops after "12".
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 0)
        throw LineError{std::string(command) + ": bad count " + Quoted(s) + " (expected a whole number >= 0)"};
    return v;
}

// Frames of dt seconds each must leave the game clock a number: the game keeps its times
// in floats, so the clock it reaches has to fit one.
void CheckClock(engine::Engine& engine, std::string_view command, long long count, double dt) {
    // The frames handler casts dt to float after this check, and a double beyond float's range has
    // no defined conversion.
    if (dt > std::numeric_limits<float>::max())
        throw LineError{std::string(command) + ": the frame duration is too large"};
    double end = engine.time().time + static_cast<double>(count) * dt;
    // Written as a negation so that a sum which is not a number is refused too.
    if (!(end <= std::numeric_limits<float>::max()))
        throw LineError{std::string(command) + ": " + std::to_string(count) +
                        " frames of that duration take the game clock beyond what it can hold"};
}

void ExpectArgs(const std::vector<std::string>& args, size_t min, size_t max, std::string_view usage) {
    // args[0] is the command's name and is not counted, so args must hold at least that; with an
    // empty list the subtraction would wrap around.
    size_t n = args.size() - 1;
    if (n < min || n > max)
        throw LineError{args[0] + ": wrong number of arguments (usage: " + std::string(usage) + ")"};
}

engine::Node& NodeAt(engine::Engine& engine, std::string_view command, const std::string& path) {
    // The scene's lookup would read "Canvas/" as "Canvas"; a script that says so has a typo.
    if (!path.empty() && (path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos))
        throw LineError{std::string(command) + ": empty name in the path " + Quoted(path)};
    // An empty path, which a script can give as "", is not looked up and ends in the same error as
    // an unknown node.
    engine::Node* node = path.empty() ? nullptr : engine.scene().Find(path);
    if (!node) throw LineError{std::string(command) + ": no node at " + Quoted(path)};
    return *node;
}

}  // namespace

// Splits at blanks and tabs, with double quotes protecting them. Quotes may open or close inside a
// word: a"b c"d becomes the single argument ab cd. There is no escape, so an argument cannot
// contain a double quote.
std::vector<std::string> SplitScriptLine(std::string_view line) {
    std::vector<std::string> args;
    std::string current;
    bool inToken = false, inQuote = false;
    for (char c : line) {
        if (inQuote) {
            if (c == '"')
                inQuote = false;
            else
                current += c;
        } else if (c == '"') {
            // Opening a quote starts a token even if nothing follows inside it, so "" yields an
            // empty argument instead of vanishing.
            inQuote = inToken = true;
        } else if (c == ' ' || c == '\t') {
            if (inToken) args.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next token
            // is collected.
            current.clear();
            inToken = false;
        } else {
            current += c;
            inToken = true;
        }
    }
    if (inQuote) throw std::invalid_argument("unterminated quote");
    if (inToken) args.push_back(std::move(current));
    return args;
}

ScriptRunner::ScriptRunner(engine::EngineOptions options, engine::Log& log, engine::Platform& platform,
                           RunnerHost& host, std::ostream& out, std::ostream& err, GameSession::ExtraComponents extra)
    : options_(std::move(options)),
      log_(log),
      platform_(platform),
      host_(host),
      out_(out),
      err_(err),
      extra_(std::move(extra)) {}

template <class Json>
void ScriptRunner::Write(const Json& value) {
    // Cleared first so that the errno CheckOutput reads after a failure is not left over from an
    // earlier call.
    errno = 0;
    // An indent of -1 keeps each value on one line. The replace handler turns invalid UTF-8 into
    // the replacement character, where the default would throw and fail the command.
    out_ << value.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    CheckOutput();
}

// Returns 0 when the script reached its end or the game quit, 1 when the scene did not load or a
// line failed, and kOutputExitCode when the output could not be written.
int ScriptRunner::Run(std::istream& script) {
    quit_ = false;
    GameSession session(options_, log_, platform_, extra_);
    if (!session.Start()) {
        err_ << "velmora: the scene layout " << velmora::kSceneLayout << " did not load" << std::endl;
        return 1;
    }
    try {
        // A failed line returns here, so the host's Finished is called after a good ending only,
        // which includes a quit.
        if (int code = RunLines(session, script)) return code;
        CheckOutput();
        host_.Finished(session.engine());
    } catch (const OutputError& e) {
        // Whoever reads the output has lost what it missed; going on would only hide that.
        err_ << "velmora: cannot write the output" << (e.error ? ": " + std::string(std::strerror(e.error)) : "")
             << std::endl;
        return kOutputExitCode;
    }
    return 0;
}

// Stops at the first line that fails and returns 1. OutputError is not derived from
// std::exception, so neither handler below catches it and it reaches Run.
int ScriptRunner::RunLines(GameSession& session, std::istream& script) {
    std::string line;
    for (long long number = 1; std::getline(script, line); ++number) {
        // getline drops only the line feed, so a file with CRLF endings leaves a carriage return
        // that would stick to the last argument.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Editors on some systems start a UTF-8 file with a byte-order mark.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        size_t first = line.find_first_not_of(" \t");
        // Skipped lines still count towards the reported number. A # starts a comment only as the
        // first visible character; later in a line it is ordinary text. Any line that passes has a
        // visible character, so splitting it gives at least one argument, which Execute relies on.
        if (first == std::string::npos || line[first] == '#') continue;
        try {
            std::vector<std::string> args;
            try {
                args = SplitScriptLine(line);
            } catch (const std::invalid_argument& e) {
                throw LineError{e.what()};
            }
            Execute(session, args);
        } catch (const LineError& e) {
            // Flushed before the error is written, so that results printed earlier come first when
            // both streams go to the same place.
            out_.flush();
            err_ << "line " << number << ": " << e.what << std::endl;
            return 1;
        } catch (const std::exception& e) {
            out_.flush();
            err_ << "line " << number << ": " << e.what() << std::endl;
            return 1;
        }
        // Checked after each command: once Frames has seen the quit request, the remaining lines
        // are not read and the script counts as having ended well.
        if (quit_) {
            Print({{"event", "quit"}});
            return 0;
        }
    }
    return 0;
}

// One row of the command table. run is a plain function pointer, so a handler cannot capture
// anything and gets all it needs as parameters.
struct ScriptRunner::Command {
    const char* name;
    // Both bounds are inclusive and leave out the command's name. A handler may index args up to
    // minArgs unchecked, but must test the size before reading an optional one.
    size_t minArgs, maxArgs;
    const char* usage;
    void (*run)(ScriptRunner& runner, engine::Engine& engine, GameSession& session, const Args& args);
};

const ScriptRunner::Command* ScriptRunner::FindCommand(std::string_view name) {
    // Each command's arguments are counted before it runs: "usage" names them.
    static const Command kCommands[] = {
        {"frames", 1, 2, "frames N [DT]",
         [](ScriptRunner& r, engine::Engine& engine, GameSession&, const Args& args) {
             long long n = ParseCount(args[0], args[1]);
             double dt = args.size() > 2 ? ParseNumber(args[0], args[2]) : kFrameSeconds;
             // Zero is allowed: frames then run without moving the clock forward.
             if (dt < 0) throw LineError{"frames: the frame duration must not be negative"};
             CheckClock(engine, args[0], n, dt);
             r.Frames(engine, n, static_cast<float>(dt));
         }},
        {"wait", 1, 1, "wait S",
         [](ScriptRunner& r, engine::Engine& engine, GameSession&, const Args& args) {
             double s = ParseNumber(args[0], args[1]);
             if (s < 0) throw LineError{"wait: the time must not be negative"};
             // 2^63 frames and more do not fit the count (llround would be undefined there).
             double frames = std::round(s * 60);
             // Also catches an infinite product, since s * 60 can overflow for a huge s.
             if (!(frames < 0x1p63))
                 throw LineError{"wait: " + args[1] + " s is too long (more frames than a count holds)"};
             // The time becomes a whole number of frames, to the nearest: "wait 1.5" runs 90,
             // "wait 0.01" runs 1 (0.6 rounded) and "wait 0.005" runs none.
             CheckClock(engine, args[0], static_cast<long long>(frames), kFrameSeconds);
             r.Frames(engine, static_cast<long long>(frames), kFrameSeconds);
         }},
        {"tap", 2, 2, "tap X Y",
         [](ScriptRunner& r, engine::Engine& engine, GameSession&, const Args& args) {
             r.Tap(engine, r.ToEngineScreen(static_cast<float>(ParseNumber(args[0], args[1])),
                                            static_cast<float>(ParseNumber(args[0], args[2]))));
         }},
        {"click", 1, 1, "click PATH",
         [](ScriptRunner& r, engine::Engine& engine, GameSession&, const Args& args) {
             // The tap point is worked out before Tap runs its first frame, so the node may move
             // or go away during the tap without changing where the finger lifts.
             engine::Node& node = NodeAt(engine, args[0], args[1]);
             r.Tap(engine, engine.camera().WorldToScreen(node.LocalToWorld({0, 0})));
         }},
        {"tapat", 3, 3, "tapat PATH X Y",
         [](ScriptRunner& r, engine::Engine& engine, GameSession&, const Args& args) {
             // X and Y are in the node's own coordinates and pass through its transform and the
             // camera, so they do not get the vertical flip that "tap" applies.
             engine::Node& node = NodeAt(engine, args[0], args[1]);
             engine::Vec2 local{static_cast<float>(ParseNumber(args[0], args[2])),
                                static_cast<float>(ParseNumber(args[0], args[3]))};
             r.Tap(engine, engine.camera().WorldToScreen(node.LocalToWorld(local)));
         }},
        {"touch", 4, 4, "touch PHASE ID X Y",
         [](ScriptRunner& r, engine::Engine& engine, GameSession&, const Args& args) {
             auto phase = engine::ParseTouchPhase(args[1]);
             if (!phase)
                 throw LineError{"touch: unknown phase " + Quoted(args[1]) +
                                 " (began, moved, stationary, ended, cancelled)"};
             long long id = ParseCount(args[0], args[2]);
             // The limit also keeps the cast to int below from losing digits.
             if (id > 1000000) throw LineError{"touch: finger id " + args[2] + " is too large"};
             // No frame runs here, unlike "tap", so a script can set several fingers first and let
             // them act together at the next "frames".
             engine.input().SetTouch(static_cast<int>(id), *phase,
                                     r.ToEngineScreen(static_cast<float>(ParseNumber(args[0], args[3])),
                                                      static_cast<float>(ParseNumber(args[0], args[4]))));
         }},
        {"key", 1, 1, "key NAME",
         [](ScriptRunner& r, engine::Engine& engine, GameSession&, const Args& args) {
             auto key = engine::ParseKey(args[1]);
             if (!key) throw LineError{"key: unknown key " + Quoted(args[1])};
             // The press is followed by one frame, so the game has handled it before the next line
             // of the script is read.
             engine.input().PressKey(*key);
             r.Frames(engine, 1, kFrameSeconds);
         }},
        {"invoke", 2, 2, "invoke PATH METHOD",
         [](ScriptRunner&, engine::Engine& engine, GameSession&, const Args& args) {
             engine::Node& node = NodeAt(engine, args[0], args[1]);
             for (const auto& c : node.components()) {
                 // Components already marked for destruction are passed over; among the others the
                 // first one that has the method gets the call.
                 if (c->destroyPending()) continue;
                 if (const auto* method = c->bindings().FindMethod(args[2])) {
                     engine::Component& component = *c;
                     engine.guard().Run([&] { (*method)(component); });
                     // Leaves the loop at once: the method may have added or removed components,
                     // so the list must not be walked any further.
                     return;
                 }
             }
             throw LineError{"invoke: no component on " + Quoted(args[1]) + " has the method " + Quoted(args[2])};
         }},
        {"dump", 0, 1, "dump [PATH]",
         [](ScriptRunner& r, engine::Engine& engine, GameSession&, const Args& args) {
             r.Print(args.size() > 1 ? engine::DumpNode(NodeAt(engine, args[0], args[1]))
                                     : engine::DumpScene(engine.scene()));
         }},
        {"state", 0, 0, "state",
         [](ScriptRunner& r, engine::Engine& e, GameSession&, const Args&) { r.Print(velmora::StateJson(e)); }},
        {"prefs", 0, 0, "prefs",
         [](ScriptRunner& r, engine::Engine& engine, GameSession&, const Args&) { r.Print(engine.prefs().ToJson()); }},
        {"opened", 0, 0, "opened",
         [](ScriptRunner& r, engine::Engine&, GameSession&, const Args&) { r.Print(r.host_.opened()); }},
        {"errors", 0, 0, "errors",
         [](ScriptRunner& r, engine::Engine&, GameSession&, const Args&) { r.Print(r.log_.errors()); }},
        {"restart", 0, 0, "restart",
         [](ScriptRunner& r, engine::Engine&, GameSession& session, const Args&) {
             // The order matters: the old run ends, then its quit request is dropped, and only
             // then does the new run start, since a request left standing would end the script at
             // its first frame. The engine passed to this handler belongs to the stopped run, so
             // it is left unnamed and unused.
             session.Stop();
             r.host_.ResetQuit();
             if (!session.Start())
                 throw LineError{"restart: the scene layout " + std::string(velmora::kSceneLayout) + " did not load"};
         }},
        {"screenshot", 1, 1, "screenshot FILE",
         [](ScriptRunner& r, engine::Engine& engine, GameSession&, const Args& args) {
             if (auto problem = r.host_.Screenshot(engine, args[1])) throw LineError{"screenshot: " + *problem};
         }},
        {"message", 2, 3, "message OBJECT METHOD [ARG]",
         [](ScriptRunner&, engine::Engine& engine, GameSession&, const Args& args) {
             // The script stands in for the host's plugin, whichever kind of host runs.
             engine.host().SendMessage(args[1], args[2], args.size() > 3 ? args[3] : std::string());
         }},
        {"host", 0, 0, "host",
         [](ScriptRunner& r, engine::Engine& engine, GameSession&, const Args&) {
             r.Write(engine::HostCallsJson(engine.host().calls()));
         }},
    };
    for (const Command& command : kCommands)
        if (name == command.name) return &command;
    // The table is static, so a returned pointer stays valid; null means the name is unknown.
    return nullptr;
}

// The engine is fetched from the session for each command, so a command after "restart" works on
// the new one.
void ScriptRunner::Execute(GameSession& session, const Args& args) {
    const Command* command = FindCommand(args[0]);
    if (!command) throw LineError{"unknown command " + Quoted(args[0])};
    ExpectArgs(args, command->minArgs, command->maxArgs, command->usage);
    command->run(*this, session.engine(), session, args);
}

// Runs up to count frames and returns false as soon as one leaves a quit request. That frame is
// still handed to the host, the rest are dropped: if the third frame of "frames 100" asks to quit,
// three are run. With a count of 0 a pending request goes unnoticed until a later frame.
bool ScriptRunner::Frames(engine::Engine& engine, long long count, float dt) {
    for (long long i = 0; i < count; ++i) {
        engine.RunFrame(dt);
        host_.FrameDone(engine);
        if (engine.quitRequested()) {
            quit_ = true;
            return false;
        }
    }
    return true;
}

// Presses and lifts finger 0 at the same point, with a frame after each so that the game sees the
// two phases separately. If the game quits during the first frame, the finger is not lifted.
bool ScriptRunner::Tap(engine::Engine& engine, engine::Vec2 enginePoint) {
    engine.input().SetTouch(0, engine::TouchPhase::Began, enginePoint);
    if (!Frames(engine, 1, kFrameSeconds)) return false;
    engine.input().SetTouch(0, engine::TouchPhase::Ended, enginePoint);
    return Frames(engine, 1, kFrameSeconds);
}

// Scripts measure y from the top edge, the engine from the bottom: on a screen 1136 high, y = 100
// becomes 1036.
engine::Vec2 ScriptRunner::ToEngineScreen(float x, float y) const { return {x, platform_.screenSize().y - y}; }

void ScriptRunner::CheckOutput() {
    // Without the flush a refused write could stay hidden in the stream's buffer, and errno would
    // no longer belong to it when the failure showed.
    out_.flush();
    if (!out_) throw OutputError{errno};
}

}  // namespace velmora::app
