#pragma once
// Per-frame debug windows (immediate-mode GUI) without pulling the GUI library into game code.
// The desktop layer calls every registered callback between its GUI frame begin and end while
// the overlay is shown (F3 toggles it); headless runs never call them.
#include <functional>
#include <string>

namespace lk {
namespace overlay {

// Registers a callback drawing GUI windows each frame; returns an id for remove().
int add(std::function<void()> fn);
void remove(int id);
// Runs every callback (the platform layer, inside its GUI frame).
void runAll();
int count();

// Measured frames per second of the window (0 headless), set by the platform layer.
float fps();
void setFps(float f);

// A small window holding one centred label, for game code that cannot see the GUI library.
// Call it from an overlay callback; the desktop layer's drawer draws it and writes back the
// rectangle when the player drags the window. Without a drawer (headless) it does nothing.
struct LabelWindow {
    int id = 0;
    float x = 10, y = 10, w = 75, h = 50;  // window pixels, origin top left
    float r = 1, g = 1, b = 1, a = 1;      // label colour
    std::string text;
    bool draggable = true;
};
void labelWindow(LabelWindow& w);
void setLabelWindowDrawer(std::function<void(LabelWindow&)> drawer);

// Whether the overlay is shown (F3).
bool visible();
void setVisible(bool on);

}  // namespace overlay

namespace platform {
// True when the desktop layer has a working immediate-mode GUI this run.
bool imguiAvailable();
void setImguiAvailable(bool on);
}  // namespace platform

}  // namespace lk
