#include "engine/Analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace engine {

namespace {
std::string Line(const nlohmann::ordered_json& j) {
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
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << line;
    out.flush();
    if (out) {
        failureLogged_ = false;
        return;
    }
    if (!failureLogged_) log_.Warning("cannot write the analytics file " + file_.string() + "; reports are dropped");
    failureLogged_ = true;
}

}  // namespace engine
