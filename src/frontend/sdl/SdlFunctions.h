#pragma once
#include <SDL.h>

// Every SDL function the program calls: SdlLibrary.cpp defines each under SDL's own name and
// passes it on to the library loaded at the first call. A call added elsewhere that is
// missing here fails to link; a definition whose types differ from SDL's header fails to
// compile. The window's tests build fake SDLs from the same list.
// X(result, name without SDL_, (parameters), (arguments))
#define VELMORA_SDL_FUNCTIONS(X)                                                                                 \
    X(SDL_TimerID, AddTimer, (Uint32 a, SDL_TimerCallback b, void* c), (a, b, c))                                \
    X(SDL_PixelFormat*, AllocFormat, (Uint32 a), (a))                                                            \
    X(SDL_RWops*, AllocRW, (), ())                                                                               \
    X(SDL_Surface*, ConvertSurfaceFormat, (SDL_Surface * a, Uint32 b, Uint32 c), (a, b, c))                      \
    X(SDL_Surface*, CreateRGBSurfaceWithFormat, (Uint32 a, int b, int c, int d, Uint32 e), (a, b, c, d, e))      \
    X(SDL_Surface*, CreateRGBSurfaceWithFormatFrom, (void* a, int b, int c, int d, int e, Uint32 f),             \
      (a, b, c, d, e, f))                                                                                        \
    X(SDL_Renderer*, CreateRenderer, (SDL_Window * a, int b, Uint32 c), (a, b, c))                               \
    X(SDL_Texture*, CreateTexture, (SDL_Renderer * a, Uint32 b, int c, int d, int e), (a, b, c, d, e))           \
    X(SDL_Texture*, CreateTextureFromSurface, (SDL_Renderer * a, SDL_Surface * b), (a, b))                       \
    X(SDL_Window*, CreateWindow, (const char* a, int b, int c, int d, int e, Uint32 f), (a, b, c, d, e, f))      \
    X(void, DestroyRenderer, (SDL_Renderer * a), (a))                                                            \
    X(void, DestroyTexture, (SDL_Texture * a), (a))                                                              \
    X(void, DestroyWindow, (SDL_Window * a), (a))                                                                \
    X(void, FreeFormat, (SDL_PixelFormat * a), (a))                                                              \
    X(void, FreeRW, (SDL_RWops * a), (a))                                                                        \
    X(void, FreeSurface, (SDL_Surface * a), (a))                                                                 \
    X(int, GetDisplayBounds, (int a, SDL_Rect* b), (a, b))                                                       \
    X(int, GetDisplayUsableBounds, (int a, SDL_Rect* b), (a, b))                                                 \
    X(SDL_Keymod, GetModState, (), ())                                                                           \
    X(SDL_Texture*, GetRenderTarget, (SDL_Renderer * a), (a))                                                    \
    X(int, GetRendererInfo, (SDL_Renderer * a, SDL_RendererInfo * b), (a, b))                                    \
    X(int, GetRendererOutputSize, (SDL_Renderer * a, int* b, int* c), (a, b, c))                                 \
    X(Uint32, GetWindowFlags, (SDL_Window * a), (a))                                                             \
    X(void, GetWindowSize, (SDL_Window * a, int* b, int* c), (a, b, c))                                          \
    X(const char*, GetWindowTitle, (SDL_Window * a), (a))                                                        \
    X(SDL_bool, HasColorKey, (SDL_Surface * a), (a))                                                             \
    X(SDL_bool, HasIntersection, (const SDL_Rect* a, const SDL_Rect* b), (a, b))                                 \
    X(int, InitSubSystem, (Uint32 a), (a))                                                                       \
    X(SDL_bool, IntersectRect, (const SDL_Rect* a, const SDL_Rect* b, SDL_Rect* c), (a, b, c))                   \
    X(int, LockTexture, (SDL_Texture * a, const SDL_Rect* b, void** c, int* d), (a, b, c, d))                    \
    X(int, PollEvent, (SDL_Event * a), (a))                                                                      \
    X(int, PushEvent, (SDL_Event * a), (a))                                                                      \
    X(int, QueryTexture, (SDL_Texture * a, Uint32 * b, int* c, int* d, int* e), (a, b, c, d, e))                 \
    X(void, Quit, (), ())                                                                                        \
    X(void, QuitSubSystem, (Uint32 a), (a))                                                                      \
    X(SDL_RWops*, RWFromConstMem, (const void* a, int b), (a, b))                                                \
    X(int, RWclose, (SDL_RWops * a), (a))                                                                        \
    X(Uint32, RegisterEvents, (int a), (a))                                                                      \
    X(SDL_bool, RemoveTimer, (SDL_TimerID a), (a))                                                               \
    X(int, RenderCopy, (SDL_Renderer * a, SDL_Texture * b, const SDL_Rect* c, const SDL_Rect* d), (a, b, c, d))  \
    X(int, RenderFillRect, (SDL_Renderer * a, const SDL_Rect* b), (a, b))                                        \
    X(int, RenderGeometry, (SDL_Renderer * a, SDL_Texture * b, const SDL_Vertex* c, int d, const int* e, int f), \
      (a, b, c, d, e, f))                                                                                        \
    X(SDL_Window*, RenderGetWindow, (SDL_Renderer * a), (a))                                                     \
    X(void, RenderPresent, (SDL_Renderer * a), (a))                                                              \
    X(int, RenderReadPixels, (SDL_Renderer * a, const SDL_Rect* b, Uint32 c, void* d, int e), (a, b, c, d, e))   \
    X(int, RenderSetClipRect, (SDL_Renderer * a, const SDL_Rect* b), (a, b))                                     \
    X(SDL_bool, SetHint, (const char* a, const char* b), (a, b))                                                 \
    X(int, SetRenderDrawBlendMode, (SDL_Renderer * a, SDL_BlendMode b), (a, b))                                  \
    X(int, SetRenderDrawColor, (SDL_Renderer * a, Uint8 b, Uint8 c, Uint8 d, Uint8 e), (a, b, c, d, e))          \
    X(int, SetRenderTarget, (SDL_Renderer * a, SDL_Texture * b), (a, b))                                         \
    X(int, SetSurfaceBlendMode, (SDL_Surface * a, SDL_BlendMode b), (a, b))                                      \
    X(int, SetTextureAlphaMod, (SDL_Texture * a, Uint8 b), (a, b))                                               \
    X(int, SetTextureBlendMode, (SDL_Texture * a, SDL_BlendMode b), (a, b))                                      \
    X(int, SetTextureColorMod, (SDL_Texture * a, Uint8 b, Uint8 c, Uint8 d), (a, b, c, d))                       \
    X(int, SetTextureScaleMode, (SDL_Texture * a, SDL_ScaleMode b), (a, b))                                      \
    X(int, SetWindowFullscreen, (SDL_Window * a, Uint32 b), (a, b))                                              \
    X(void, SetWindowMinimumSize, (SDL_Window * a, int b, int c), (a, b, c))                                     \
    X(void, SetWindowTitle, (SDL_Window * a, const char* b), (a, b))                                             \
    X(void, UnionRect, (const SDL_Rect* a, const SDL_Rect* b, SDL_Rect* c), (a, b, c))                           \
    X(void, UnlockTexture, (SDL_Texture * a), (a))                                                               \
    X(int, UpdateTexture, (SDL_Texture * a, const SDL_Rect* b, const void* c, int d), (a, b, c, d))              \
    X(int, UpperBlit, (SDL_Surface * a, const SDL_Rect* b, SDL_Surface* c, SDL_Rect* d), (a, b, c, d))           \
    X(int, WaitEventTimeout, (SDL_Event * a, int b), (a, b))                                                     \
    X(Uint32, WasInit, (Uint32 a), (a))
// SDL_GetError and SDL_SetError are bound beside the list: the one reads a null text as an
// empty one, the other takes a format.
