/*
 * Hides the banner while the right-answer screen is up; closing it restores the banner and opens
 * the solved screen.
 */
#include "play/QKZhengQuePanel.h"

#include "core/Adverts.h"
#include "core/UIGameManager.h"

namespace velmora {

void QKZhengQuePanel::Show() {
    BasePanel::Show();
    Adverts::Current().HideBanner();
}

void QKZhengQuePanel::OnCloseBtn() {
    Adverts::Current().ShowBanner();
    UIGameManager::Current().OpenPanel(PanelName::SolvePanel);
    Hide();
}

}  // namespace velmora
