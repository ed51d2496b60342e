/*
 * Turns level-data JSON into records and takes them up only when the whole text has parsed. The
 * text becomes a JSON tree, and the readers descend it with the path of the current value, so that
 * a misfit throws LevelDataError naming its place. UpdateStageNum and UpdateData catch that error
 * and log it, leaving the earlier data as it was. A parsed index replaces stageConfig, while
 * parsed stages become jsonData and are also appended to jsonDataList.
 */
#include "core/GameDataManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/AnswerArea.h"
#include "core/LevelDataError.h"
#include "engine/ContentLimits.h"
#include "engine/Engine.h"
#include "engine/JsonInt.h"
#include "engine/JsonRead.h"

namespace velmora {

namespace {

using nlohmann::json;

// Where in the text a value sits, for the error message: "stage[1].section[0].answer_x".
std::string Join(const std::string& at, std::string_view key) {
    // The top level has an empty path, so its keys get no leading dot: "" with "stage" gives
    // "stage", and "stage[1]" with "section" gives "stage[1].section".
    return at.empty() ? std::string(key) : at + "." + std::string(key);
}

[[noreturn]] void WrongKind(const std::string& where, std::string_view expected, const json& found) {
    throw LevelDataError((where.empty() ? std::string("the text") : where) + ": expected " + std::string(expected) +
                         ", found " + engine::JsonKind(found));
}

const json& ExpectObject(const json& v, const std::string& where) {
    if (!v.is_object()) WrongKind(where, "an object", v);
    return v;
}

// A missing key leaves the field as it is; a present one must have the field's kind.
void ReadInt(const json& obj, std::string_view key, int& out, const std::string& at) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    const std::string where = Join(at, key);
    if (auto v = engine::JsonInt32(*it)) {
        out = *v;
        return;
    }
    // JsonInt32 has refused the value by now. An integer such as 3000000000 is therefore reported
    // as out of range with its digits, and anything else as the wrong kind.
    if (it->is_number_integer()) throw LevelDataError(where + ": " + it->dump() + " does not fit a 32-bit integer");
    WrongKind(where, "an integer", *it);
}

void ReadString(const json& obj, std::string_view key, std::string& out, const std::string& at) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_string()) WrongKind(Join(at, key), "a string", *it);
    out = it->get<std::string>();
}

void ReadBool(const json& obj, std::string_view key, bool& out, const std::string& at) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_boolean()) WrongKind(Join(at, key), "true or false", *it);
    out = it->get<bool>();
}

// A list that is present replaces what `out` held, even when it is empty. Each item is checked to
// be an object before readOne gets it, so the item readers can look up keys at once. If an item
// throws, `out` is left partly filled, and the record being built around it is dropped with the
// exception.
template <class T, class ReadOne>
void ReadList(const json& obj, std::string_view key, std::vector<T>& out, const std::string& at, ReadOne readOne) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    const std::string where = Join(at, key);
    if (!it->is_array()) WrongKind(where, "a list", *it);
    out.clear();
    out.reserve(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
        const std::string itemAt = where + "[" + std::to_string(i) + "]";
        out.push_back(readOne(ExpectObject((*it)[i], itemAt), itemAt));
    }
}

// A list of `count` finite numbers (min to max when max > min): a circle's [x, y, r] or a corner's [x, y].
void ReadNumbers(const json& v, const std::string& where, double* out, size_t count) {
    if (!v.is_array()) WrongKind(where, "a list", v);
    // The size must match exactly before anything is stored, because `out` has room for just
    // `count` numbers.
    if (v.size() != count)
        throw LevelDataError(where + ": holds " + std::to_string(v.size()) + " numbers, expected " + std::to_string(count));
    for (size_t i = 0; i < count; ++i) {
        if (!v[i].is_number()) WrongKind(where + "[" + std::to_string(i) + "]", "a number", v[i]);
        out[i] = v[i].get<double>();
        if (!std::isfinite(out[i])) throw LevelDataError(where + "[" + std::to_string(i) + "]: not a finite number");
    }
}

AnswerShape ReadAnswerShape(const json& o, const std::string& at) {
    AnswerShape shape;
    const auto circle = o.find("circle"), polygon = o.find("polygon");
    // The two tests for a missing key are equal when both keys are there or neither is. The size
    // test then turns away a good key with a stray one beside it, such as "circle" with "radius".
    if ((circle == o.end()) == (polygon == o.end()) || o.size() != 1)
        throw LevelDataError(at + ": expected one key, \"circle\" or \"polygon\"");
    if (circle != o.end()) {
        double xyr[3];
        ReadNumbers(*circle, Join(at, "circle"), xyr, 3);
        // InsideShape asks for a distance strictly below the radius, so a circle of radius 0 could
        // never be hit.
        if (!(xyr[2] > 0)) throw LevelDataError(Join(at, "circle") + ": the radius is not above 0");
        if (xyr[2] > kMaxAnswerRadius) {
            // An integer radius is quoted from the JSON itself, since a very large one may have
            // been rounded on its way into a double.
            const json& r = (*circle)[2];
            throw LevelDataError(Join(at, "circle") + ": the radius " +
                                 (r.is_number_float() ? engine::NumberText(xyr[2]) : r.dump()) +
                                 " is larger than the picture (at most " + engine::NumberText(kMaxAnswerRadius) + ")");
        }
        // The corners stay empty here, and that is how InsideShape knows the shape is a circle.
        shape.x = xyr[0], shape.y = xyr[1], shape.r = xyr[2];
        return shape;
    }
    const std::string where = Join(at, "polygon");
    if (!polygon->is_array()) WrongKind(where, "a list", *polygon);
    // Fewer than three corners enclose no area, and with none at all InsideShape would take the
    // shape for a circle.
    if (polygon->size() < 3 || polygon->size() > engine::kMaxPolygonCorners)
        throw LevelDataError(where + ": holds " + std::to_string(polygon->size()) + " corners, expected 3 to " +
                             std::to_string(engine::kMaxPolygonCorners));
    for (size_t i = 0; i < polygon->size(); ++i) {
        std::array<double, 2> corner;
        ReadNumbers((*polygon)[i], where + "[" + std::to_string(i) + "]", corner.data(), 2);
        shape.corners.push_back(corner);
    }
    return shape;
}

SectionData ReadSection(const json& o, const std::string& at) {
    // Keys that are absent keep the defaults of SectionData, and unknown keys are passed over,
    // unlike in ReadAnswerShape.
    SectionData s;
    ReadInt(o, "sectionId", s.sectionId, at);
    ReadString(o, "sectionName", s.sectionName, at);
    ReadString(o, "question", s.question, at);
    ReadString(o, "answer", s.answer, at);
    ReadString(o, "hint", s.hint, at);
    ReadInt(o, "answer_x", s.answer_x, at);
    ReadInt(o, "answer_y", s.answer_y, at);
    ReadInt(o, "answer_w", s.answer_w, at);
    ReadInt(o, "answer_h", s.answer_h, at);
    ReadString(o, "answer_image", s.answer_image, at);
    ReadString(o, "illust", s.illust, at);
    // Counted before reading: an empty area would silently mean the answer point again.
    if (auto area = o.find("answer_area");
        area != o.end() && area->is_array() && (area->empty() || area->size() > engine::kMaxAnswerShapes))
        throw LevelDataError(Join(at, "answer_area") + ": holds " + std::to_string(area->size()) +
                             " shapes, expected 1 to " + std::to_string(engine::kMaxAnswerShapes));
    // A value that is not a list has passed the count check above and is reported here by
    // ReadList.
    ReadList(o, "answer_area", s.answer_area, at, ReadAnswerShape);
    ReadBool(o, "isHint", s.isHint, at);
    ReadBool(o, "isSectionOpen", s.isSectionOpen, at);
    ReadBool(o, "isPrefect", s.isPrefect, at);
    return s;
}

StageData ReadStage(const json& o, const std::string& at) {
    StageData s;
    ReadInt(o, "stageId", s.stageId, at);
    ReadString(o, "stageName", s.stageName, at);
    ReadString(o, "illust", s.illust, at);
    ReadList(o, "section", s.section, at, ReadSection);
    ReadBool(o, "isStageOpen", s.isStageOpen, at);
    return s;
}

UseStageData ReadIndexEntry(const json& o, const std::string& at) {
    UseStageData u;
    ReadInt(o, "stageId", u.stageId, at);
    ReadString(o, "CnStagePath", u.CnStagePath, at);
    ReadString(o, "EnStagePath", u.EnStagePath, at);
    ReadString(o, "RuStagePath", u.RuStagePath, at);
    ReadString(o, "JaStagePath", u.JaStagePath, at);
    ReadInt(o, "sectionNum", u.sectionNum, at);
    return u;
}

json ParseText(std::string_view text) {
    engine::JsonReadResult read = engine::ReadJson(text);
    // ReadJson hands back its failure as a result; throwing it as LevelDataError lets callers
    // catch a single type for bad syntax and bad content.
    if (!read.ok()) throw LevelDataError(read.error);
    // The value is a member of a local, which a plain return would copy, so the move spares
    // copying the whole tree.
    return std::move(read.value);
}

void LogError(engine::Log* log, std::string_view source, const std::string& what) {
    // Without a log the message is dropped, and an empty source is given as "level data".
    if (log) log->Error((source.empty() ? std::string("level data") : std::string(source)) + ": " + what);
}

}  // namespace

StageConfigData GameDataManager::ParseStageConfig(std::string_view text) {
    // The tree needs a name of its own: ExpectObject returns a reference to its argument, so `o`
    // is valid only while `doc` lives.
    const json doc = ParseText(text);
    const json& o = ExpectObject(doc, "");
    StageConfigData config;
    ReadInt(o, "stageNum", config.stageNum, "");
    ReadList(o, "stage", config.stage, "", ReadIndexEntry);
    return config;
}

JsonData GameDataManager::ParseJsonData(std::string_view text) {
    const json doc = ParseText(text);
    const json& o = ExpectObject(doc, "");
    JsonData data;
    ReadList(o, "stage", data.stage, "", ReadStage);
    return data;
}

int GameDataManager::UpdateStageNum(const std::optional<std::string>& text, std::string_view source) {
    if (!text || text->empty()) return 0;
    try {
        // The index is built as a new object, so whoever still shares the previous one keeps it
        // unchanged. If parsing throws, the assignment is never reached.
        stageConfig = std::make_shared<StageConfigData>(ParseStageConfig(*text));
    } catch (const LevelDataError& e) {
        LogError(log, source, e.what());
        return 0;
    }
    return 1;
}

int GameDataManager::UpdateData(const std::optional<std::string>& text, std::string_view source) {
    if (!text || text->empty()) return 0;
    // Parsed into a local, so jsonData and the list are touched only after the text has proved
    // valid.
    JsonData parsed;
    try {
        parsed = ParseJsonData(*text);
    } catch (const LevelDataError& e) {
        LogError(log, source, e.what());
        return 0;
    }
    AddData(std::move(parsed));
    return 1;
}

void GameDataManager::AddData(JsonData data) {
    jsonData = std::move(data);
    // The list takes its own copy from jsonData, as `data` has been moved from by now; later
    // changes to jsonData do not reach the entry. Nothing looks for duplicates, so loading the
    // same text twice appends two entries.
    jsonDataList->push_back(jsonData);
}

}  // namespace velmora
