#pragma once
#include <optional>
#include <string>

namespace velmora::sdl {

// The game's program does not link SDL: a headless run needs neither it nor the fifty or so
// libraries behind it (X11, wayland, the sound servers), which take half of its launch. SDL
// loads when a window is asked for; this loads it, or says why it cannot. The tests, the tools
// and the page link SDL instead.
std::optional<std::string> LoadSdl();

}  // namespace velmora::sdl
