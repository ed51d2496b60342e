/*
 * Reads the game's settings from a JSON resource over built-in defaults. Load works through find,
 * parse and object checks, and a failure at one of them logs the reason and returns the defaults.
 * After that, Take handles one key at a time, so one bad value does not cost the others.
 */
#include "core/GameConfig.h"

#include <nlohmann/json.hpp>

#include "engine/JsonInt.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace velmora {

namespace {

using nlohmann::json;

// A key of the wrong kind keeps its default; the file's other values still count.
void Take(const json& doc, const char* key, int& out, engine::Log& log) {
    // A missing key is silent, while a wrong kind is logged. With a list under "naozi", the log
    // says it keeps 100, and "Openlevel" is still read.
    auto it = doc.find(key);
    if (it == doc.end()) return;
    auto value = engine::JsonInt32(*it);
    if (!value) {
        log.Error(std::string("config: \"") + key + "\" is not a 32-bit integer, keeping " + std::to_string(out));
        return;
    }
    out = *value;
}

void Take(const json& doc, const char* key, std::string& out, engine::Log& log) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_string()) {
        log.Error(std::string("config: \"") + key + "\" is not a string, keeping " + out);
        return;
    }
    out = it->get<std::string>();
}

}  // namespace

GameConfig GameConfig::Load(const engine::Resources& resources, engine::Log& log) {
    // Starts out holding the defaults, so each early return below hands back a complete
    // configuration.
    GameConfig config;
    auto text = resources.LoadText(kResourcePath, engine::ResourceKind::Config);
    if (!text) {
        log.Error("config: not found in the assets, using the built-in defaults");
        return config;
    }
    engine::JsonReadResult read = engine::ReadJson(*text);
    if (!read.ok()) {
        log.Error("config: " + read.error + "; using the built-in defaults");
        return config;
    }
    const json& doc = read.value;
    if (!doc.is_object()) {
        log.Error("config: not a JSON object, using the built-in defaults");
        return config;
    }
    Take(doc, "tili", config.tili, log);
    Take(doc, "naozi", config.naozi, log);
    Take(doc, "Openlevel", config.Openlevel, log);
    Take(doc, "storePage", config.storePage, log);
    Take(doc, "userAgreement", config.userAgreement, log);
    Take(doc, "privacyPolicy", config.privacyPolicy, log);
    return config;
}

}  // namespace velmora
