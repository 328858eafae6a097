#pragma once
// Draws a DrawList with an SDL_Renderer: vector shapes as triangle geometry, PNG images, SVG
// pictures and TrueType text as cached textures. Coordinates are the 480 x 800 logical screen.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>
#include <SDL.h>
#include <SDL_ttf.h>
#include "engine/render/DrawList.h"

namespace lk::platform {

class Renderer {
public:
    Renderer(SDL_Renderer* r, std::string root);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears (letterbox bars black), draws the list's background and commands.
    void draw(const DrawList& list);
    // Extra primitives for overlays, in logical pixels (origin bottom left).
    void rectOutline(Vec2 min, Vec2 max, Color c, float width);
    void text(const std::string& s, Vec2 at, float px, Color c, TextAlign align = TextAlign::Left);

    // Drops every rasterised picture, so that the next frame reads the files again (F5).
    void forgetPictures();

    SDL_Renderer* sdl() const { return r_; }
    bool fontLoaded() const { return fontPath_.size() && fontOk_; }
    size_t cachedTexts() const { return texts_.size(); }
    size_t cachedPictures() const { return pictures_.size(); }

private:
    struct Vert { float x, y; SDL_Color c; float u, v; };
    void shape(const DrawCmd& c);
    void image(const DrawCmd& c);
    void drawText(const DrawCmd& c);
    void fill(const std::vector<Vec2>& screenPts, bool convex, SDL_Color col);
    void stroke(const std::vector<Vec2>& screenPts, bool closed, float widthPx, SDL_Color col);
    void texturedQuad(SDL_Texture* t, const Xform& xf, Vec2 min, Vec2 max, Color tint, bool flipX, bool flipY);
    void flush();
    void setClip(const DrawCmd& c);
    Vec2 toSdl(Vec2 p) const { return Vec2(p.x, 800.0f - p.y); }
    TTF_Font* font(int pt);
    SDL_Texture* imageTexture(const std::string& file);
    // An SVG rasterised at least at the given output pixel size (cached; see Renderer.cpp).
    SDL_Texture* pictureTexture(const std::string& file, int w, int h);
    SDL_Surface* bakedPicture(const std::string& file, int w, int h);

    SDL_Renderer* r_;
    std::string root_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> idx_;
    std::string fontPath_;
    bool fontOk_ = true, fontSearched_ = false;
    std::map<int, TTF_Font*> fonts_;
    struct TextTex { SDL_Texture* tex = nullptr; int w = 0, h = 0; uint64_t used = 0; };
    std::unordered_map<std::string, TextTex> texts_;
    std::unordered_map<std::string, SDL_Texture*> images_;  // nullptr: failed once, logged
    struct Picture { SDL_Texture* tex = nullptr; int w = 0, h = 0; bool failed = false; };
    std::unordered_map<std::string, Picture> pictures_;
    std::string bakedDir_;  // where the build put the baked PNGs; "-" for nowhere
    float outScaleX_ = 0, outScaleY_ = 0;  // output pixels per logical pixel the pictures were made for
    uint64_t frame_ = 0;
    bool clipOn_ = false;
    Vec2 clipMin_{0, 0}, clipMax_{0, 0};
    std::vector<Vec2> path_, scr_;
    std::vector<SDL_Vertex> quadVerts_;
    std::vector<int> quadIdx_;
};

}  // namespace lk::platform
