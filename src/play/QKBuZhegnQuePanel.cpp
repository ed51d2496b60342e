#include "play/QKBuZhegnQuePanel.h"

#include "core/UIGameManager.h"
#include "services/AdmobInterface.h"

namespace velmora {

void QKBuZhegnQuePanel::Show() {
    AdmobInterface::Current().HideBanner();
    BasePanel::Show();
}

void QKBuZhegnQuePanel::OnCloseBtn() {
    AdmobInterface::Current().ShowBanner();
    UIGameManager::Current().OpenPanel(PanelName::WrongPanel);
    Hide();
}

}  // namespace velmora
