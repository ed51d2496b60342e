// A library named as SDL is, holding none of SDL's functions: what a window finds when the
// SDL installed is broken or of another kind.
extern "C" int velmora_not_sdl() { return 0; }
