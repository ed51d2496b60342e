#include "play/QKZhengQuePanel.h"

#include "core/UIGameManager.h"
#include "services/AdmobInterface.h"

namespace velmora {

void QKZhengQuePanel::Show() {
    BasePanel::Show();
    AdmobInterface::Current().HideBanner();
}

void QKZhengQuePanel::OnCloseBtn() {
    AdmobInterface::Current().ShowBanner();
    UIGameManager::Current().OpenPanel(PanelName::SolvePanel);
    Hide();
}

}  // namespace velmora
