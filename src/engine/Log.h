#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The game's log. Lines go to a sink (standard error by default); error lines are also
// kept so that the script runner can report them. One Log may outlive several engines
// (a restart keeps counting errors).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    Log();
    explicit Log(Sink sink);

    void Debug(std::string_view msg) { Write(LogLevel::Debug, msg); }
    void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
    void Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
    void Error(std::string_view msg) { Write(LogLevel::Error, msg); }
    void Write(LogLevel level, std::string_view msg);

    const std::vector<std::string>& errors() const { return errors_; }
    void SetSink(Sink sink) { sink_ = std::move(sink); }
    void SetMinimumLevel(LogLevel level) { minLevel_ = level; }

    static Sink StderrSink();
    static Sink SilentSink();

private:
    Sink sink_;
    LogLevel minLevel_ = LogLevel::Debug;
    std::vector<std::string> errors_;
};

}  // namespace engine
