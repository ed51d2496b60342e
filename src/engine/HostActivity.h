#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Log;
struct Time;

// An argument of a call to the host: the bridge passes whole numbers, decimals and texts.
using HostArg = std::variant<int64_t, double, std::string>;

struct HostCall {
    std::string method;
    std::vector<HostArg> args;
    bool operator==(const HostCall&) const = default;
};

// A message of the host to the game: METHOD of the first active node named OBJECT.
struct HostMessage {
    std::string object;
    std::string method;
    std::string arg;
};

// [{"method": ..., "args": [...]}, ...] with numbers as JSON numbers, keys in that order.
nlohmann::ordered_json HostCallsJson(const std::vector<HostCall>& calls);

// The activity that hosts the game (on Android, SDL's Java activity with the advertising
// plugin). The game calls it by method name; it answers with messages that the running
// engine delivers before its next frame. One host outlives the engines of a process's
// relaunches: its record of calls goes on, everything else starts anew with each engine.
class HostActivity {
public:
    virtual ~HostActivity();

    // False when there is no host: the game skips its calls, as a desktop build without
    // the plugin would.
    virtual bool present() const { return true; }
    virtual void Call(std::string_view method, std::vector<HostArg> args = {}) = 0;
    // The calls so far, relaunches included.
    const std::vector<HostCall>& calls() const { return calls_; }
    // The height of the strip along the bottom of a screen of this size that the host's
    // banner takes when it shows: the 600 by 90 banner across the screen's width, in
    // landscape too. The game keeps clear of it whether or not the banner shows, so that
    // nothing moves when it comes.
    virtual float BannerHeight(Vec2 screen) const { return screen.x * 90 / 600; }

    void SendMessage(std::string object, std::string method, std::string arg = {});
    // The messages sent so far, oldest first; the engine delivers them.
    std::vector<HostMessage> TakeMessages();

    // The engine that runs now lends its clock and log until it detaches.
    void Attach(const Time& clock, Log& log);
    void Detach();
    // Run by the engine after each frame: what the host does in its own time.
    virtual void FrameDone() {}
    // The next game time at which the host will do something by itself, for a front end
    // that sleeps until something is due.
    virtual std::optional<double> NextDeadline() const { return std::nullopt; }

protected:
    void Record(std::string_view method, std::vector<HostArg> args);
    // Game time of the attached engine (0 while none is).
    double now() const;
    // The attached engine's log; null while none is.
    Log* log() const { return log_; }
    // A new launch (or none): the host's own state starts over.
    virtual void Reset() {}

private:
    std::vector<HostCall> calls_;
    std::vector<HostMessage> outbox_;
    const Time* clock_ = nullptr;
    Log* log_ = nullptr;
};

// No host: every call is dropped and nothing is recorded.
class NoHost : public HostActivity {
public:
    bool present() const override { return false; }
    void Call(std::string_view, std::vector<HostArg>) override {}
    float BannerHeight(Vec2) const override { return 0; }
};

// Records the calls and does nothing else (tests).
class RecordingHost : public HostActivity {
public:
    void Call(std::string_view method, std::vector<HostArg> args = {}) override { Record(method, std::move(args)); }
};

// The desktop's stand-in for the advertising plugin: records the calls and keeps what a
// window draws. A rewarded video plays for kVideoSeconds of game time; watched to the
// end it sends TestBackCall to the receiving object (the name the game gave in
// Init_VRewardVideo) unless rewards are off; closed early it grants nothing.
class DesktopHost : public RecordingHost {
public:
    static constexpr double kVideoSeconds = 5;
    static constexpr double kToastSeconds = 2;

    explicit DesktopHost(bool rewards = true) : rewards_(rewards) {}

    void Call(std::string_view method, std::vector<HostArg> args = {}) override;
    void FrameDone() override;
    std::optional<double> NextDeadline() const override;

    // The toast's text while it shows.
    std::optional<std::string> toast() const;
    bool bannerShown() const { return banner_; }
    // Seconds of the rewarded video still to watch, while it shows.
    std::optional<double> videoRemaining() const;
    const std::string& receiver() const { return receiver_; }

    // The player closes the banner, or the video before its end.
    void CloseBanner() { banner_ = false; }
    void CloseVideo() { videoEnd_.reset(); }

protected:
    void Reset() override;

private:
    void Warn(const std::string& message) const;

    bool rewards_;
    std::string receiver_;
    bool banner_ = false;
    std::string toast_;
    double toastEnd_ = 0;
    std::optional<double> videoEnd_;
};

enum class HostKind { None, Record, Desktop };
std::unique_ptr<HostActivity> MakeHost(HostKind kind, bool rewards = true);

}  // namespace engine
