#pragma once
#include <optional>
#include <string>

#include "core/ScreenRoles.h"
#include "core/UIGameManager.h"
#include "engine/Component.h"
#include "engine/EventSystem.h"
#include "engine/Math.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/Widgets.h"

namespace velmora {

// The puzzle picture: the section's illustration (its own, or its chapter's) in a mask of its
// own size. A tap places the red point (a child of the picture, so its position is in the
// picture's frame: origin at the centre, y up, unscaled); two fingers zoom, one finger pans once zoomed. The answer
// button judges the red point against the section's answer (IsRightTap) a second after it is
// pressed. A mark and a judgement belong to the section they were made on.
//
// With the marker hidden (ChangeClickWay) there is no red point and no answer button: a
// tap is judged at once, as if the answer button had been pressed on it.
class QKYouXiImage : public MarkedPicture, public engine::PointerClickHandler {
    ENGINE_COMPONENT(QKYouXiImage)
public:
    static constexpr int kStaminaCost = 5;
    static constexpr float kResultWait = 1;
    static constexpr float kFillSeconds = 0.5f;
    static constexpr float kPulseStep = 0.25f;
    static constexpr float kPulseLarge = 144, kPulseSmall = 114;
    static constexpr float kMinScale = 1, kMaxScale = 2.5f;
    // Half the picture's size: at scale s the picture may move (s - 1) times these, which
    // keeps its edges outside the mask of the same size.
    static constexpr float kHalfWidth = 300, kHalfHeight = 400;
    // One press of an arrow key moves the view this far over a zoomed picture.
    static constexpr float kArrowPanPixels = 50;
    // Each 100 pixels of change in the fingers' distance change the scale by 1.
    static constexpr float kPinchPixelsPerScale = 100;
    // One press of the zoom keys, as a pinch of this many pixels.
    static constexpr float kKeyPinchPixels = 25;
    static constexpr const char* kNoMarkToastKey = "toast_no_mark";

    engine::NodeRef redPointTrans;
    engine::Ref<engine::Button> answerBtn;  // set by the layout
    std::string sp;                         // the answer button while a spot is marked
    std::string sp2;                        // ... and while none is
    bool isClick = false;                   // an answer is being judged: taps are ignored
    float DoubleTouchCurrDis = 0;
    float DoubleTouchLastDis = 0;  // 0: no pinch frame before this one
    int pdBtn = 0;                 // 1 while a tap's mark waits for the answer button
    engine::Ref<engine::Text> Tili;
    engine::NodeRef tiliTIP;
    // World positions (depth 0) of the pointer in this and the previous pan frame; the zero
    // vector is "none".
    engine::Vec2 tempStartPosition;
    engine::Vec2 tempLastPosition;
    bool hideMarker = false;  // the settings' marker switch

    void Start() override;
    void Update() override;
    void OnPointerClick(const engine::PointerEvent& e) override;

    void tilizhix();
    void OnTouch();
    void CloseRedPoint();
    void ChangeImage();
    // Flips the marker switch.
    void ChangeClickWay() override;
    bool MarkerHidden() const override { return hideMarker; }
    std::optional<engine::Vec2> Mark() const override;
    void SetMarkerHidden(bool hidden);
    // The game manager's word that the current section may have changed: a mark or a
    // judgement of another section is dropped.
    void ChangeSection();
    // Leaving the game screen: a judgement still waiting for its second is dropped.
    void DropJudgement();
    void OnTiliClose();
    void OnAnswerBtn();
    engine::Routine ShowResult();

    static void Describe(engine::Bindings& b);
    void DumpFields(nlohmann::json& out) const override;

    // The picture's offset after its scale goes from `scale` to `next`: the picture point
    // that was under `from` is then under `to`, as far as the drag's bounds at `next` let
    // it. Offsets and both points are in the mask's frame (the picture's parent).
    static engine::Vec2 ZoomedOffset(engine::Vec2 offset, float scale, float next, engine::Vec2 from,
                                     engine::Vec2 to);

private:
    void ClearMark();
    void PutMark(engine::Vec2 at);
    void ShowMark(engine::Node& red, bool filling);
    void ShowPicture();
    // Scales by d; the picture point under `from` (the mask's frame) moves under `to`.
    void Zoom(float d, engine::Vec2 from, engine::Vec2 to);
    void Zoom(float d, engine::Vec2 about) { Zoom(d, about, about); }
    engine::Vec2 MaskPoint(engine::Vec2 screen) const;
    // Where the zoom keys zoom about: the mouse's pointer over the picture, else the view's centre.
    engine::Vec2 KeyZoomCentre() const;
    void ClampOffset();
    void ViewKeys();
    void Pulse(int step);
    void SetAnswerSprite(const std::string& sprite);
    engine::Image* RedPointImage() const;

    engine::Tween fill_;
    engine::Tween pulse_;
    bool judging_ = false;  // a ShowResult routine is waiting
    UIGameManager::Position section_;    // the section that the mark and the judgement belong to
    // The fingers' centre in the last pinch frame (the mask's frame), while the same two
    // fingers stay down.
    std::optional<engine::Vec2> pinchCentre_;
};

}  // namespace velmora
