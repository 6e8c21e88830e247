// The start-up anchor: a minimal SDL program that opens a 1280 × 720 window
// with the software renderer as the game does, clears it, shows that first
// frame and exits. The game's launch to its first main-menu frame
// (velmora --exit-after 1) is measured beside it in the same run:
//
//   hyperfine -w 3 -N 'velmora_minimal_window' 'velmora --exit-after 1 --data-dir DIR'
//
// With --frames N it keeps presenting the same picture at 60 fps for N
// frames (the plain loop of the frame-rate measurements). --sound also opens
// a sound device as the game does (float stereo at 44.1 kHz, 1024-frame
// blocks) and plays silence into it, and --opengl asks for an accelerated
// renderer: the anchor of the game's peak memory in a window
// (window_memory.mjs).
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    int frames = 1;
    bool sound = false, opengl = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--sound") == 0) sound = true;
        if (std::strcmp(argv[i], "--opengl") == 0) opengl = true;
    }
    if (SDL_Init(SDL_INIT_VIDEO | (sound ? SDL_INIT_AUDIO : 0)) != 0) return 1;
    SDL_AudioDeviceID audio = 0;
    if (sound) {
        SDL_AudioSpec want{};
        want.freq = 44100;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = [](void*, Uint8* stream, int len) { std::memset(stream, 0, std::size_t(len)); };
        audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (audio == 0) return 1;
        SDL_PauseAudioDevice(audio, 0);
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* win = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, opengl ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE) : nullptr;
    if (!r) return 1;
    for (int f = 0; f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_SetRenderDrawColor(r, 0xF7, 0xE7, 0xC4, 0xFF);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        if (f + 1 < frames) SDL_Delay(16);
    }
    if (audio) SDL_CloseAudioDevice(audio);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
