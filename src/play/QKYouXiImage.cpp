#include "play/QKYouXiImage.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/Adverts.h"
#include "core/AnswerArea.h"
#include "core/LocalizationManager.h"
#include "core/PanelKit.h"
#include "core/PersonData.h"
#include "core/UIGameManager.h"
#include "engine/Dump.h"
#include "engine/FieldValue.h"

namespace velmora {

void QKYouXiImage::Describe(engine::Bindings& b) {
    b.Field("answerBtn", &QKYouXiImage::answerBtn);
    b.Field("sp", &QKYouXiImage::sp);
    b.Field("sp2", &QKYouXiImage::sp2);
    b.Field("Tili", &QKYouXiImage::Tili);
    b.Field("tiliTIP", &QKYouXiImage::tiliTIP);
    b.Method("tilizhix", &QKYouXiImage::tilizhix);
    b.Method("CloseRedPoint", &QKYouXiImage::CloseRedPoint);
    b.Method("ChangeImage", &QKYouXiImage::ChangeImage);
    b.Method("ChangeClickWay", &QKYouXiImage::ChangeClickWay);
    b.Method("OnTiliClose", &QKYouXiImage::OnTiliClose);
    b.Method("OnAnswerBtn", &QKYouXiImage::OnAnswerBtn);
}

void QKYouXiImage::DumpFields(nlohmann::json& out) const {
    out["isClick"] = isClick;
    out["pdBtn"] = pdBtn;
    out["hideMarker"] = hideMarker;
    out["scaleY"] = engine::JsonFloat(node().rect().scaleY);
}

void QKYouXiImage::Start() {
    engine::Node* red = node().Find("RedPoint");
    if (!red) engine().log().Error(node().Path() + ": the puzzle picture has no RedPoint");
    redPointTrans = engine::NodeRef(red);
    if (UIGameManager* m = game().FindManager())
        m->events().staminaChanged.Subscribe(*this, [this](int now) { SetText(Tili, std::to_string(now)); });
    OnClick(answerBtn.get(), *this, &QKYouXiImage::OnAnswerBtn);
    if (UIGameManager* m = game().FindManager()) m->events().markKept.Subscribe(*this, [this](engine::Vec2 at) { PutMark(at); });
    CloseRedPoint();
    if (engine().prefs().GetInt(PersonData::markerHidden) != 0) SetMarkerHidden(true);
    // At once, once every start step has run (a reload shows no placeholder), and again later.
    Invoke("tilizhix", 0);
    Invoke("tilizhix", 2.5f);
}

void QKYouXiImage::Update() {
    OnTouch();
    ViewKeys();
}

void QKYouXiImage::tilizhix() { SetText(Tili, std::to_string(engine().prefs().GetInt(PersonData::stamina))); }

engine::Image* QKYouXiImage::RedPointImage() const {
    engine::Node* red = redPointTrans.get();
    return red ? red->GetComponent<engine::Image>() : nullptr;
}

void QKYouXiImage::SetAnswerSprite(const std::string& sprite) {
    engine::Button* button = answerBtn.get();
    if (engine::Image* look = button ? button->node().GetComponent<engine::Image>() : nullptr) look->SetSprite(sprite);
}

// ---- tap ----

void QKYouXiImage::OnPointerClick(const engine::PointerEvent& e) {
    // Every click clears the point's fill, also one that is ignored below.
    fill_.Kill();
    engine::Image* image = RedPointImage();
    if (image) image->fillAmount = 0;
    const engine::Input& input = engine().input();
    if (isClick || input.touchCount() != 1 || input.GetTouch(0).phase == engine::TouchPhase::Moved) return;
    engine::Node* red = redPointTrans.get();
    if (!red) return;
    red->SetWorldPosition(engine().camera().ScreenToWorld(e.position));
    if (hideMarker) {
        pdBtn = 1;
        OnAnswerBtn();
        return;
    }
    ShowMark(*red, true);
}

// ---- pan and pinch ----

void QKYouXiImage::OnTouch() {
    const engine::Input& input = engine().input();
    if (input.touchCount() == 0) return;
    const engine::Touch& first = input.GetTouch(0);
    engine::RectTransform& r = node().rect();

    if (input.touchCount() == 1 && first.phase == engine::TouchPhase::Moved && r.scaleX > 1) {
        tempStartPosition = engine().camera().ScreenToWorld(first.position);
        if (!(tempLastPosition == engine::Vec2{})) {
            node().SetWorldPosition(node().worldPosition() + (tempStartPosition - tempLastPosition));
            ClampOffset();
        }
        tempLastPosition = tempStartPosition;
    }

    // A finger put down or lifted makes a new pair, whose centre starts where it is.
    const bool samePair = input.touchCount() == 2 && std::none_of(input.touches().begin(), input.touches().end(),
                                                                  [](const engine::Touch& t) {
                                                                      return t.phase == engine::TouchPhase::Began;
                                                                  });
    if (!samePair) pinchCentre_.reset();
    if (input.touchCount() == 2) {
        const engine::Touch& second = input.GetTouch(1);
        if (first.phase == engine::TouchPhase::Moved && second.phase == engine::TouchPhase::Moved) {
            DoubleTouchCurrDis = engine::Distance(first.position, second.position);
            // The picture point between the fingers stays between them, also as they move.
            const engine::Vec2 centre = MaskPoint((first.position + second.position) * 0.5f);
            if (DoubleTouchLastDis != 0)
                Zoom((DoubleTouchCurrDis - DoubleTouchLastDis) / kPinchPixelsPerScale, pinchCentre_.value_or(centre),
                     centre);
            DoubleTouchLastDis = DoubleTouchCurrDis;
            pinchCentre_ = centre;
        }
    }

    // Only the first finger's end closes a gesture; lifting the second alone keeps the
    // last distance, and a cancelled touch keeps both records.
    if (first.phase == engine::TouchPhase::Ended) {
        tempLastPosition = {};
        DoubleTouchLastDis = 0;
        pinchCentre_.reset();
    }
}

void QKYouXiImage::ClampOffset() {
    engine::RectTransform& r = node().rect();
    const float bx = (r.scaleX - 1) * kHalfWidth, by = (r.scaleY - 1) * kHalfHeight;
    r.x = std::clamp(r.x, -bx, bx);
    r.y = std::clamp(r.y, -by, by);
}

engine::Vec2 QKYouXiImage::ZoomedOffset(engine::Vec2 offset, float scale, float next, engine::Vec2 from,
                                       engine::Vec2 to) {
    // The picture point under `from`, in the picture's own frame, then put under `to`.
    const engine::Vec2 point = (from - offset) * (1 / scale);
    const engine::Vec2 moved = to - point * next;
    const float bx = (next - 1) * kHalfWidth, by = (next - 1) * kHalfHeight;
    return {std::clamp(moved.x, -bx, bx), std::clamp(moved.y, -by, by)};
}

void QKYouXiImage::Zoom(float d, engine::Vec2 from, engine::Vec2 to) {
    engine::RectTransform& r = node().rect();
    const float scale = r.scaleX;
    r.scaleX = std::clamp(r.scaleX + d, kMinScale, kMaxScale);
    r.scaleY = std::clamp(r.scaleY + d, kMinScale, kMaxScale);
    const engine::Vec2 offset = ZoomedOffset(r.position(), scale, r.scaleX, from, to);
    r.x = offset.x;
    r.y = offset.y;
}

engine::Vec2 QKYouXiImage::MaskPoint(engine::Vec2 screen) const {
    const engine::Vec2 world = engine().camera().ScreenToWorld(screen);
    const engine::Node* mask = node().parent();
    return mask ? mask->WorldToLocal(world) : world;
}

engine::Vec2 QKYouXiImage::KeyZoomCentre() const {
    const engine::Node* mask = node().parent();
    if (auto pointer = engine().events().pointer(); pointer && mask)
        if (mask->RectContainsWorldPoint(engine().camera().ScreenToWorld(*pointer))) return MaskPoint(*pointer);
    return {};
}

// The zoom and arrow keys of a keyboard (the wheel arrives as a pinch of two fingers already).
void QKYouXiImage::ViewKeys() {
    if (!engine::SceneView::Of(node()).visible) return;
    const engine::Input& input = engine().input();
    if (input.GetKeyDown(engine::Key::Plus)) Zoom(kKeyPinchPixels / kPinchPixelsPerScale, KeyZoomCentre());
    if (input.GetKeyDown(engine::Key::Minus)) Zoom(-kKeyPinchPixels / kPinchPixelsPerScale, KeyZoomCentre());
    if (input.GetKeyDown(engine::Key::Digit0) && node().rect().scaleX > kMinScale)
        Zoom(kMinScale - node().rect().scaleX, {});
    // The arrows move the view, as a scroll bar would: Left brings the picture's left side
    // in, so the picture itself moves right. The drag's bounds hold, and unzoomed they are 0.
    auto pressed = [&](engine::Key key) { return input.GetKeyDown(key) ? kArrowPanPixels : 0.f; };
    const float dx = pressed(engine::Key::Left) - pressed(engine::Key::Right);
    const float dy = pressed(engine::Key::Down) - pressed(engine::Key::Up);
    if (dx == 0 && dy == 0) return;
    engine::RectTransform& r = node().rect();
    r.x += dx;
    r.y += dy;
    ClampOffset();
}

// ---- the picture and the red point ----

void QKYouXiImage::CloseRedPoint() { SetActive(redPointTrans, false); }

void QKYouXiImage::ChangeImage() { ChangeSection(); }  // a new chapter is a new section too

// The section's own picture, or its chapter's.
void QKYouXiImage::ShowPicture() {
    engine::Image* picture = node().GetComponent<engine::Image>();
    const Progress& progress = manager().progress();
    if (picture && progress.currentStage())
        picture->SetSprite(
            PicturePath("Texture/Image/illust/", IllustOf(*progress.currentStage(), progress.CurrentSectionId())));
}

void QKYouXiImage::ChangeClickWay() {
    SetMarkerHidden(!hideMarker);
    engine().prefs().SetInt(PersonData::markerHidden, hideMarker ? 1 : 0);
}

void QKYouXiImage::SetMarkerHidden(bool hidden) {
    hideMarker = hidden;
    // A mark made with the marker would count unseen once it is hidden.
    ClearMark();
    if (engine::Button* button = answerBtn.get()) button->node().SetActive(!hidden);
}

void QKYouXiImage::ChangeSection() {
    ShowPicture();
    const UIGameManager::Position now = manager().progress().CurrentPosition();
    if (now == section_) return;
    section_ = now;
    DropJudgement();
    isClick = false;  // the stamina prompt's hold too: a new section starts ready
    ClearMark();
}

std::optional<engine::Vec2> QKYouXiImage::Mark() const {
    const engine::Node* red = redPointTrans.get();
    if (pdBtn != 1 || judging_ || hideMarker || !red || !red->activeSelf()) return std::nullopt;
    return red->rect().position();
}

// The mark as the tap left it, its fill run out, for the section now current.
void QKYouXiImage::PutMark(engine::Vec2 at) {
    engine::Node* red = redPointTrans.get();
    if (!red || hideMarker) return;
    section_ = manager().progress().CurrentPosition();
    red->rect().x = at.x;
    red->rect().y = at.y;
    ShowMark(*red, false);
}

// The red point up where it was put and the answer button ready for it; a tap's mark fills
// up, a kept one is full.
void QKYouXiImage::ShowMark(engine::Node& red, bool filling) {
    red.SetActive(true);
    if (engine::Image* image = RedPointImage()) {
        if (filling)
            fill_ = engine::Tween::Fill(*image, 1, kFillSeconds).SetEase(engine::Ease::Linear);
        else
            image->fillAmount = 1;
    }
    SetAnswerSprite(sp);
    pdBtn = 1;
}

void QKYouXiImage::ClearMark() {
    fill_.Kill();
    CloseRedPoint();
    pdBtn = 0;
    SetAnswerSprite(sp2);
}

void QKYouXiImage::DropJudgement() {
    if (!judging_) return;
    StopCoroutine("ShowResult");
    judging_ = false;
    isClick = false;
    pulse_.Kill();
    if (engine::Node* red = redPointTrans.get()) {
        red->rect().w = red->rect().h = kPulseSmall;
        red->SetActive(false);
    }
}

void QKYouXiImage::OnTiliClose() { SetActive(tiliTIP, false); }

// ---- the answer ----

void QKYouXiImage::OnAnswerBtn() {
    isClick = true;
    if (pdBtn != 1) {
        isClick = false;
        adverts().MakeToast(texts().Text(kNoMarkToastKey));
        engine().log().Debug("请先点击图中您觉得可疑的地方");
        return;
    }
    SetAnswerSprite(sp2);
    pdBtn = 0;
    Pulse(0);
    UIGameManager& manager = this->manager();
    if (manager.counters().tili() <= 0) {
        SetActive(tiliTIP, true);
        // Without the answer button nothing else would let taps count again.
        if (hideMarker) isClick = false;
        return;
    }
    // A mark pressed again while the last one is still being judged is judged by that same
    // wait (which reads the point at its end): one mark, one judgement, one cost.
    if (judging_) return;
    StartCoroutine(ShowResult(), "ShowResult");
}

void QKYouXiImage::Pulse(int step) {
    engine::Node* red = redPointTrans.get();
    if (!red || step >= 4) return;
    const float size = step % 2 == 0 ? kPulseLarge : kPulseSmall;
    engine::Ref<QKYouXiImage> self(this);
    pulse_ = engine::Tween::Size(*red, {size, size}, kPulseStep).SetEase(engine::Ease::Linear).OnComplete([self, step] {
        if (QKYouXiImage* picture = self.get()) picture->Pulse(step + 1);
    });
}

engine::Routine QKYouXiImage::ShowResult() {
    judging_ = true;
    const UIGameManager::Position judged = manager().progress().CurrentPosition();
    co_await engine::WaitSeconds{kResultWait};
    judging_ = false;
    CloseRedPoint();
    // Moved by a path that did not say so: the judgement is void all the same.
    if (manager().progress().CurrentPosition() != judged) {
        isClick = false;
        co_return;
    }
    // The judgement takes the point where it is now, so also a mark placed during the
    // wait: that mark is spent here and cannot count again on the next section.
    pdBtn = 0;
    SetAnswerSprite(sp2);
    UIGameManager& manager = this->manager();
    engine::RectTransform& r = node().rect();
    r.scaleX = r.scaleY = 1;
    r.x = r.y = r.z = 0;
    engine::Node* red = redPointTrans.get();
    const engine::Vec2 mark = red ? red->rect().position() : engine::Vec2{};
    const bool right = IsRightTap(*manager.progress().currentSection(), mark.x, mark.y);
    manager.sound().PlayAnswerSound(right);
    if (right) {
        manager.panels().OpenPanel(PanelName::RigthtPanel);
    } else {
        manager.counters().ChangeStamina(-kStaminaCost);
        manager.panels().OpenPanel(PanelName::NotPanel);
    }
    isClick = false;
}

}  // namespace velmora
