/*
 * Takes in the language tag and screen size that the platform later reports unchanged.
 */
#include "frontend/headless/HeadlessPlatform.h"

#include <utility>

namespace velmora::headless {

HeadlessPlatform::HeadlessPlatform(std::string languageTag, engine::Vec2 screenSize)
    : languageTag_(std::move(languageTag)), screenSize_(screenSize) {}

}  // namespace velmora::headless
