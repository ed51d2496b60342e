#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Math.h"
#include "engine/Visibility.h"

namespace engine {

// Something drawn; a ray-cast target unless told otherwise.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    static void Describe(Bindings& b);
    void DumpFields(nlohmann::json& out) const override;
};

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    enum class Type { Simple, Filled };
    // How a filled image grows: from its left edge, from its bottom edge, or clockwise
    // round its centre from the top.
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;

    // The picture by resource path; a path with no picture behind it leaves no picture
    // (sprite() is then empty), without a message.
    void SetSprite(const std::string& resourcePath);
    void ClearSprite() { sprite_.reset(); }
    const std::optional<std::string>& sprite() const { return sprite_; }

    static void Describe(Bindings& b);
    void DumpFields(nlohmann::json& out) const override;

private:
    std::optional<std::string> sprite_;
};

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    enum class Align {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    int fontSize = 28;
    // A text too long for its rect is drawn smaller, down to this size, before it is cut;
    // 0: down to kShrinkFloor of fontSize. Setting it to fontSize keeps the size.
    int minFontSize = 0;
    static constexpr float kShrinkFloor = 0.6f;
    Align alignment = Align::MiddleCenter;

    // The smallest size the label may be drawn at.
    int SmallestFontSize() const;

    const std::string& text() const { return text_; }
    // A changed text rebuilds the label at the end of the frame (a new label has its first
    // build then too), which runs the rebuild callbacks; a callback may set the text again.
    void SetText(std::string text);
    void AddRebuildCallback(std::function<void()> fn) { rebuild_.push_back(std::move(fn)); }
    bool rebuildPending() const { return dirty_; }
    // Run by the scene's rebuild pass.
    void Rebuild();

    static void Describe(Bindings& b);
    void DumpFields(nlohmann::json& out) const override;

private:
    std::string text_;
    std::vector<std::function<void()>> rebuild_;
    bool dirty_ = true;
};

class Button : public Component, public PointerClickHandler {
    ENGINE_COMPONENT(Button)
public:
    bool interactable = true;
    // What each state makes of the graphics on the button's node (multiplied into their
    // colour when drawn); a disabled button also fades the labels below it by its alpha.
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.74f, 0.70f, 1};
    Color highlightedColor{0.90f, 0.87f, 0.84f, 1};  // under the mouse
    Color disabledColor{0.85f, 0.85f, 0.85f, 0.5f};

    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    // Runs the listeners when the button is interactable (also under every canvas group).
    void OnPointerClick(const PointerEvent& e) override;
    // The same press without a pointer (a key that stands for the button).
    void Press();
    bool IsInteractable() const;
    // The colour of the state the button is drawn in now: disabled, held, under the mouse
    // or normal.
    Color StateColor() const;

    static void Describe(Bindings& b);
    void DumpFields(nlohmann::json& out) const override;

private:
    std::vector<std::function<void()>> listeners_;
};

// Opacity and input blocking for a node and everything below it.
class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;

    static void Describe(Bindings& b);
    void DumpFields(nlohmann::json& out) const override;
};

// Clips drawing and ray casts of the node's subtree to the node's rect.
class Mask : public Component {
    ENGINE_COMPONENT(Mask)
};

// The data of a sound player; the windowed front end plays it.
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    float volume = 1;
    std::string clip;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    // Every Play counts, so a sound asked for again while it still sounds starts over.
    void Play() {
        playing_ = true;
        ++plays_;
    }
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int playCount() const { return plays_; }

    void Awake() override {
        if (playOnAwake && !clip.empty()) Play();
    }
    static void Describe(Bindings& b);
    void DumpFields(nlohmann::json& out) const override;

private:
    bool playing_ = false;
    int plays_ = 0;
};

}  // namespace engine
