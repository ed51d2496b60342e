/*
 * Hides the banner when the not-right screen shows; its button brings the banner back and opens
 * the wrong-answer screen before this one hides.
 */
#include "play/QKBuZhegnQuePanel.h"

#include "core/Adverts.h"
#include "core/UIGameManager.h"

namespace velmora {

void QKBuZhegnQuePanel::Show() {
    Adverts::Current().HideBanner();
    BasePanel::Show();
}

void QKBuZhegnQuePanel::OnCloseBtn() {
    Adverts::Current().ShowBanner();
    UIGameManager::Current().OpenPanel(PanelName::WrongPanel);
    Hide();
}

}  // namespace velmora
