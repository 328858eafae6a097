#pragma once
#include <functional>
// The desktop game: one window, its frame loop, sound and input. Only engine/platform includes SDL.
#include <memory>
#include <string>
#include "engine/audio/Audio.h"
#include "engine/audio/Clips.h"
#include "engine/core/Input.h"

namespace lk::platform {

struct WindowOptions {
    std::string scene = "MainMenu";  // first scene
    long frames = -1;                // stop after this many frames (-1: run until closed)
    std::string screenshot;          // write the last frame here as a PNG, then stop
    bool device = false;             // the phone input path: the mouse is a finger, keys tilt
    // Called with each frame's raw input before the frame runs (a recorder); frames then run at
    // a fixed 1/60 s so that the session replays frame for frame.
    std::function<void(const RawInput&)> onInput;
    std::function<void(const std::string&)> onSceneReload;  // F5
    std::function<void()> onPresented;  // after each frame is on the screen (benchmarks)
};

// Writes the engine's current frame as a PNG, drawn offscreen; false on failure.
bool screenshotNow(const std::string& file);

// The TrueType font text is drawn with: LATCHKEY_FONT when that file exists, else the first
// system font found; empty when there is none.
std::string fontFile();
// The height (logical pixels) of a text block as drawText lays it out: the same font, size,
// wrap width and wrapping; -1 when there is no font. Installed as the engine's text measure.
float measureTextHeight(const std::string& text, float fontSize, float wrapWidth);

// Runs the windowed game; returns the process exit code.
int runWindowed(const WindowOptions& o);

// The sound device (SDL audio, channels mixed by the engine), or null (with one log line) when there is none.
std::unique_ptr<AudioBackend> openMixer();

}  // namespace lk::platform
