/*
 * Keeps the banner advert hidden while this screen is up, restoring it on the way to the
 * wrong-answer screen.
 */
#include "play/QKBuZhegnQuePanel.h"

#include "core/Adverts.h"
#include "core/UIGameManager.h"

namespace velmora {

void QKBuZhegnQuePanel::Show() {
    adverts().HideBanner();
    BasePanel::Show();
}

void QKBuZhegnQuePanel::OnCloseBtn() {
    adverts().ShowBanner();
    manager().panels().OpenPanel(PanelName::WrongPanel);
    Hide();
}

}  // namespace velmora
