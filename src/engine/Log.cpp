/*
 * Keeps every error message and passes lines at or above the minimum level to the sink. An error
 * is kept even if the level or an empty sink drops the line.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {

Log::Log() : sink_(StderrSink()) {}
Log::Log(Sink sink) : sink_(std::move(sink)) {}

void Log::Write(LogLevel level, std::string_view msg) {
    if (level == LogLevel::Error) errors_.emplace_back(msg);
    if (level >= minLevel_ && sink_) sink_(level, msg);
}

Log::Sink Log::StderrSink() {
    return [](LogLevel level, std::string_view msg) {
        static const char* const names[] = {"debug", "info", "warning", "error"};
        // The length is passed explicitly because a string_view need not end in a null.
        std::fprintf(stderr, "[%s] %.*s\n", names[static_cast<int>(level)], static_cast<int>(msg.size()),
                     msg.data());
    };
}

Log::Sink Log::SilentSink() {
    return [](LogLevel, std::string_view) {};
}

}  // namespace engine
