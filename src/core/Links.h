#pragma once
#include <string>

namespace engine {
class Component;
}

namespace velmora {

// The addresses the game hands to the browser.
class Links {
public:
    // owner is the game manager whose engine opens the addresses.
    explicit Links(const engine::Component& owner) : owner_(owner) {}

    std::string storePage;
    std::string userAgreement;
    std::string privacyPolicy;

    void Share();
    void Comment();
    void GoWeb();

private:
    const engine::Component& owner_;
};

}  // namespace velmora
