#pragma once
// Immediate-mode GUI windows (frame rate and similar debug panels) over the game picture.
// Created on first use so a plain start pays nothing for it.
#include <SDL.h>

namespace lk::platform {

class Gui {
public:
    ~Gui();
    static bool compiledIn();
    // Feeds an event; true when the GUI took it (a click on one of its windows).
    bool processEvent(const SDL_Event& e);
    // Runs every overlay callback and draws their windows in window pixels.
    void draw(SDL_Window* w, SDL_Renderer* r);
    bool active() const { return ready_; }

private:
    bool init(SDL_Window* w, SDL_Renderer* r);
    bool ready_ = false, failed_ = false;
    SDL_Texture* font_ = nullptr;
};

}  // namespace lk::platform
