#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace engine {

class Log;

// The analytics service the game reports a few moments of play to.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void Event(const std::string& name, const std::map<std::string, std::string>& params) = 0;
    virtual void MissionBegin(const std::string& mission) = 0;
};

// Reports go nowhere (analytics off, or no data folder).
class NoAnalytics : public Analytics {
public:
    void Event(const std::string&, const std::map<std::string, std::string>&) override {}
    void MissionBegin(const std::string&) override {}
};

// One JSON object a line, appended to a file:
//   {"type":"event","name":"OpenAnswer","params":{"OpenAnswer":"OpenAnswer"}}
//   {"type":"missionBegin","name":"2"}
// Each line is written and flushed as it is reported, so a crash keeps what came before. A
// file that cannot be written is reported once and the game goes on.
class JsonLinesAnalytics : public Analytics {
public:
    JsonLinesAnalytics(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {}
    void Event(const std::string& name, const std::map<std::string, std::string>& params) override;
    void MissionBegin(const std::string& mission) override;
    const std::filesystem::path& file() const { return file_; }

private:
    void Append(const std::string& line);
    std::filesystem::path file_;
    Log& log_;
    bool failureLogged_ = false;
};

}  // namespace engine
