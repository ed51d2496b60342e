// The floor a launch is measured against: a bare SDL program that opens a window the size
// of the game's, clears it and presents one frame, then exits. With VELMORA_FIRST_FRAME_FD
// it writes the monotonic clock at that frame there, as the game does (bench_first_frame).
#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 640, 1136,
                                          SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (!renderer) return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (const char* fd = std::getenv("VELMORA_FIRST_FRAME_FD")) {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        std::string ns = std::to_string(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec) + "\n";
        if (write(std::atoi(fd), ns.data(), ns.size()) < 0) return 1;
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
