/*
 * Takes the banner down when shown and puts it back on close, opening SolvePanel before hiding
 * itself.
 */
#include "play/QKZhengQuePanel.h"

#include "core/Adverts.h"
#include "core/UIGameManager.h"

namespace velmora {

void QKZhengQuePanel::Show() {
    BasePanel::Show();
    adverts().HideBanner();
}

void QKZhengQuePanel::OnCloseBtn() {
    adverts().ShowBanner();
    manager().panels().OpenPanel(PanelName::SolvePanel);
    Hide();
}

}  // namespace velmora
