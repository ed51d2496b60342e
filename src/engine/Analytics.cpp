/*
 * Turns each report into one line of JSON text and appends it to the analytics file. Event and
 * MissionBegin build the object and Line serialises it; Append does the file work and remembers
 * between reports only whether the last one failed.
 */
#include "engine/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {

namespace {
std::string Line(const nlohmann::ordered_json& j) {
    // Invalid UTF-8 in a name or parameter is replaced, as dump would otherwise throw.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}
}  // namespace

void JsonLinesAnalytics::Event(const std::string& name, const std::map<std::string, std::string>& params) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    for (const auto& [k, v] : params) p[k] = v;
    Append(Line({{"type", "event"}, {"name", name}, {"params", std::move(p)}}));
}

void JsonLinesAnalytics::MissionBegin(const std::string& mission) {
    Append(Line({{"type", "missionBegin"}, {"name", mission}}));
}

void JsonLinesAnalytics::Append(const std::string& line) {
    // Opened for each line: a file moved away or deleted meanwhile is made anew.
    int err = 0;
    FileHandle out = OpenFile(file_, FileUse::Append, Links::Refuse, &err);
    if (out) err = WriteAll(out.get(), line.data(), line.size());
    // A close error counts only when nothing failed earlier, so the warning names the first cause.
    if (int closed = out.Close(); !err) err = closed;
    if (!err) {
        // A success rearms the warning for the next failure.
        failureLogged_ = false;
        return;
    }
    if (!failureLogged_)
        log_.Warning("cannot write the analytics file " + file_.string() + " (" + OpenErrorText(err) +
                     "); reports are dropped");
    failureLogged_ = true;
}

}  // namespace engine
