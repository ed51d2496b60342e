/*
 * Carries the traffic between the game and its host: calls come in by method name and are
 * recorded, and answers wait in an outbox until they are taken. The desktop host also turns
 * certain calls into a timed video, a toast and a banner. Its deadlines are in the attached
 * engine's game time; the check after each frame acts on them, so nothing ends between frames.
 * Attaching or detaching clears the outbox and that state, but keeps the record of calls.
 */
#include "engine/HostActivity.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

namespace {
// Frames of 1/60 s do not add up to whole seconds exactly; a deadline this close counts as
// reached, so that 300 such frames make the 5 s of a video.
constexpr double kClockSlack = 1e-6;

// Null when there is no argument or the first is not a text. The pointer is into `args`, so it
// dies with them.
const std::string* TextArg(const std::vector<HostArg>& args) {
    return args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
}
}  // namespace

nlohmann::ordered_json HostCallsJson(const std::vector<HostCall>& calls) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const HostCall& c : calls) {
        nlohmann::ordered_json args = nlohmann::ordered_json::array();
        for (const HostArg& a : c.args) std::visit([&args](const auto& v) { args.push_back(v); }, a);
        out.push_back({{"method", c.method}, {"args", std::move(args)}});
    }
    return out;
}

HostActivity::~HostActivity() = default;

void HostActivity::SendMessage(std::string object, std::string method, std::string arg) {
    outbox_.push_back({std::move(object), std::move(method), std::move(arg)});
}

// Leaves the outbox empty, so a message sent while this batch is being handled waits for the next
// take.
std::vector<HostMessage> HostActivity::TakeMessages() { return std::exchange(outbox_, {}); }

void HostActivity::Attach(const Time& clock, Log& log) {
    clock_ = &clock;
    log_ = &log;
    outbox_.clear();
    Reset();
}

void HostActivity::Detach() {
    clock_ = nullptr;
    log_ = nullptr;
    // What the old game was sent never reaches the next one.
    outbox_.clear();
    Reset();
}

void HostActivity::Record(std::string_view method, std::vector<HostArg> args) {
    calls_.push_back({std::string(method), std::move(args)});
}

double HostActivity::now() const { return clock_ ? clock_->time : 0; }

// Unknown and refused calls are recorded too, since every branch falls through to the last line.
void DesktopHost::Call(std::string_view method, std::vector<HostArg> args) {
    const std::string* text = TextArg(args);
    if (method == "Init_VRewardVideo") {
        if (text)
            receiver_ = *text;
        else
            Warn("Init_VRewardVideo needs the receiving object's name");
    } else if (method == "VRewardVideo") {
        // One video at a time; a request while it plays changes nothing.
        if (receiver_.empty())
            Warn("a rewarded video was asked for before Init_VRewardVideo: none is loaded");
        else if (!videoEnd_)
            videoEnd_ = now() + kVideoSeconds;
    } else if (method == "makeToast") {
        if (text) {
            toast_ = *text;
            // A new toast replaces the text and starts its time again: shown at 3 s and replaced
            // at 4 s, it ends at 6 s.
            toastEnd_ = now() + kToastSeconds;
        } else {
            Warn("makeToast needs a text");
        }
    } else if (method == "BannerloadExpressAd_600_90") {
        banner_ = true;
    } else if (method == "CloseBanner600_90") {
        banner_ = false;
    }
    // Must stay last: `text` points into `args`, which are moved away here.
    RecordingHost::Call(method, std::move(args));
}

void DesktopHost::FrameDone() {
    if (videoEnd_ && now() >= *videoEnd_ - kClockSlack) {
        // Cleared first, so that one video is rewarded at most once.
        videoEnd_.reset();
        if (rewards_)
            SendMessage(receiver_, "TestBackCall");
        else if (Log* l = log())
            l->Info("the rewarded video ended; rewards are off, so nothing is granted");
    }
    if (!toast_.empty() && now() >= toastEnd_ - kClockSlack) toast_.clear();
}

std::optional<double> DesktopHost::NextDeadline() const {
    std::optional<double> next = videoEnd_;
    // The earlier of the two: a video ending at 17 s and a toast at 14 s give 14.
    if (!toast_.empty() && (!next || toastEnd_ < *next)) next = toastEnd_;
    return next;
}

std::optional<std::string> DesktopHost::toast() const {
    // Checks the clock as well, because the text stays until FrameDone clears it.
    if (toast_.empty() || now() >= toastEnd_ - kClockSlack) return std::nullopt;
    return toast_;
}

std::optional<double> DesktopHost::videoRemaining() const {
    if (!videoEnd_) return std::nullopt;
    // The clock can pass the end before FrameDone runs; the remainder then stays at 0.
    return std::max(0.0, *videoEnd_ - now());
}

// The old deadlines mean nothing on another engine's clock. `rewards_` is a setting of the host
// and stays.
void DesktopHost::Reset() {
    receiver_.clear();
    banner_ = false;
    toast_.clear();
    toastEnd_ = 0;
    videoEnd_.reset();
}

void DesktopHost::Warn(const std::string& message) const {
    if (Log* l = log()) l->Warning(message);
}

std::unique_ptr<HostActivity> MakeHost(HostKind kind, bool rewards) {
    switch (kind) {
        case HostKind::None:
            return std::make_unique<NoHost>();
        case HostKind::Record:
            return std::make_unique<RecordingHost>();
        case HostKind::Desktop:
            break;
    }
    return std::make_unique<DesktopHost>(rewards);
}

}  // namespace engine
