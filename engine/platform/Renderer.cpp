#include "engine/platform/Renderer.h"
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stb_image.h>
#include <SDL_image.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace lk::platform {

namespace {

// SDL2_image rasterises the SVGs that no baked PNG covers. On the desktop it is loaded the first
// time one is wanted: with the image codecs it links it was a tenth of the libraries loaded
// before the window's first frame, which every picture of the game's own has baked.
using SvgLoader = decltype(&IMG_LoadSizedSVG_RW);
SvgLoader svgLoader() {
#ifdef __EMSCRIPTEN__
    return &IMG_LoadSizedSVG_RW;
#else
    static SvgLoader loader = []() -> SvgLoader {
        void* lib = dlopen(LK_SDL2_IMAGE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        void* fn = lib ? dlsym(lib, "IMG_LoadSizedSVG_RW") : nullptr;
        if (!fn) log::warn(std::string("pictures without a baked PNG are not drawn: ") + dlerror());
        return reinterpret_cast<SvgLoader>(fn);
    }();
    if (!loader) SDL_SetError("%s cannot be loaded", LK_SDL2_IMAGE_LIBRARY);
    return loader;
#endif
}





SDL_Color sdlColor(Color c) {
    auto ch = [](float v) { return (Uint8)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return SDL_Color{ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

// Screen pixels per local unit of a transform (geometric mean of its axes).
float unitScale(const Xform& m) {
    float det = m[0].x * m[1].y - m[0].y * m[1].x;
    return std::sqrt(std::fabs(det));
}

const char* kFontCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
};

}  // namespace

std::string fontFile() {
    std::error_code ec;
    if (const char* env = std::getenv("LATCHKEY_FONT"); env && *env && std::filesystem::exists(env, ec)) return env;
    for (const char* f : kFontCandidates)
        if (std::filesystem::exists(f, ec)) return f;
    return {};
}

// Point size and wrap width in pixels as drawText rounds them, so the measure and the drawing
// make the same line breaks.
static int textPoints(float size) { return std::min((int)std::lround(size), 400); }
static int wrapPixels(float width) { return width > 0 ? std::max(1, (int)std::lround(width)) : 0; }

float measureTextHeight(const std::string& text, float fontSize, float wrapWidth) {
    if (text.empty()) return 0;
    int pt = textPoints(fontSize);
    if (pt < 3) return 0;
    std::string file = fontFile();
    if (file.empty() || TTF_Init() != 0) return -1;  // counted: balanced by the TTF_Quit below
    float h = -1;
    if (TTF_Font* f = TTF_OpenFont(file.c_str(), pt)) {
        // the height of the very surface drawText would make: no second layout to drift apart
        if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, (Uint32)wrapPixels(wrapWidth))) {
            h = (float)s->h;
            SDL_FreeSurface(s);
        }
        TTF_CloseFont(f);
    }
    TTF_Quit();
    return h;
}

Renderer::Renderer(SDL_Renderer* r, std::string root) : r_(r), root_(std::move(root)) {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    for (auto& [k, t] : texts_) if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [k, t] : images_) if (t) SDL_DestroyTexture(t);
    for (auto& [k, p] : pictures_) if (p.tex) SDL_DestroyTexture(p.tex);
    for (auto& [k, f] : fonts_) if (f) TTF_CloseFont(f);
}

void Renderer::draw(const DrawList& list) {
    ++frame_;
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);  // clears the letterbox bars too
    SDL_Color bg = sdlColor(list.background);
    SDL_SetRenderDrawColor(r_, bg.r, bg.g, bg.b, 255);
    SDL_Rect full{0, 0, 480, 800};
    SDL_RenderFillRect(r_, &full);
    clipOn_ = false;
    for (const DrawCmd& c : list.commands()) {
        setClip(c);
        if (c.kind == DrawCmd::Kind::Text) drawText(c);
        else if (c.shape == Shape::Image) image(c);
        else shape(c);
    }
    flush();
    if (clipOn_) SDL_RenderSetClipRect(r_, nullptr);
    clipOn_ = false;
    // Drop text textures not drawn for a while (labels that changed, scenes that ended).
    if (texts_.size() > 256) {
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (frame_ - it->second.used > 120) {
                if (it->second.tex) SDL_DestroyTexture(it->second.tex);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void Renderer::setClip(const DrawCmd& c) {
    if (!c.clipped && !clipOn_) return;
    if (c.clipped && clipOn_ && c.clipMin == clipMin_ && c.clipMax == clipMax_) return;
    flush();  // batched geometry belongs to the previous clip
    clipOn_ = c.clipped;
    clipMin_ = c.clipMin;
    clipMax_ = c.clipMax;
    if (!clipOn_) { SDL_RenderSetClipRect(r_, nullptr); return; }
    // logical pixels, y up -> SDL's y down
    SDL_Rect rc{(int)std::floor(c.clipMin.x), (int)std::floor(800.0f - c.clipMax.y),
                (int)std::ceil(c.clipMax.x - c.clipMin.x), (int)std::ceil(c.clipMax.y - c.clipMin.y)};
    rc.w = std::max(rc.w, 0);
    rc.h = std::max(rc.h, 0);
    SDL_RenderSetClipRect(r_, &rc);
}

void Renderer::flush() {
    if (idx_.empty()) return;
    SDL_RenderGeometry(r_, nullptr, verts_.data(), (int)verts_.size(), idx_.data(), (int)idx_.size());
    verts_.clear();
    idx_.clear();
}

void Renderer::fill(const std::vector<Vec2>& pts, bool convex, SDL_Color col) {
    if (pts.size() < 3 || col.a == 0) return;
    int base = (int)verts_.size();
    for (auto& p : pts) {
        Vec2 s = toSdl(p);
        verts_.push_back(SDL_Vertex{{s.x, s.y}, col, {0, 0}});
    }
    if (convex) {
        for (int i = 1; i + 1 < (int)pts.size(); ++i) idx_.insert(idx_.end(), {base, base + i, base + i + 1});
    } else {
        for (int i : triangulate(pts)) idx_.push_back(base + i);
    }
}

void Renderer::stroke(const std::vector<Vec2>& pts, bool closed, float w, SDL_Color col) {
    int n = (int)pts.size();
    if (n < 2 || col.a == 0 || w <= 0) return;
    float hw = w / 2;
    auto normal = [&](int i, int j) {
        Vec2 d = pts[j] - pts[i];
        float l = glm::length(d);
        return l > 1e-6f ? Vec2(-d.y / l, d.x / l) : Vec2(0, 0);
    };
    // Mitred offsets at every vertex, clamped so sharp corners do not spike.
    std::vector<Vec2> off(n);
    for (int i = 0; i < n; ++i) {
        bool hasPrev = closed || i > 0, hasNext = closed || i < n - 1;
        Vec2 np = hasPrev ? normal((i + n - 1) % n, i) : Vec2(0);
        Vec2 nn = hasNext ? normal(i, (i + 1) % n) : Vec2(0);
        Vec2 m = !hasPrev ? nn : !hasNext ? np : np + nn;
        float ml = glm::length(m);
        if (ml < 1e-6f) { off[i] = np * hw; continue; }
        m /= ml;
        float d = glm::dot(m, hasNext ? nn : np);
        float len = hw / std::max(d, 0.25f);
        off[i] = m * len;
    }
    int base = (int)verts_.size();
    for (int i = 0; i < n; ++i) {
        Vec2 a = toSdl(pts[i] + off[i]), b = toSdl(pts[i] - off[i]);
        verts_.push_back(SDL_Vertex{{a.x, a.y}, col, {0, 0}});
        verts_.push_back(SDL_Vertex{{b.x, b.y}, col, {0, 0}});
    }
    int segs = closed ? n : n - 1;
    for (int i = 0; i < segs; ++i) {
        int j = (i + 1) % n;
        int a0 = base + 2 * i, b0 = a0 + 1, a1 = base + 2 * j, b1 = a1 + 1;
        idx_.insert(idx_.end(), {a0, b0, a1, b0, b1, a1});
    }
}

void Renderer::shape(const DrawCmd& c) {
    float s = unitScale(c.xf);
    bool closed;
    shapePath(c, s, path_, closed);
    if (path_.empty()) return;
    scr_.resize(path_.size());
    for (size_t i = 0; i < path_.size(); ++i) scr_[i] = xfPoint(c.xf, path_[i]);
    if (c.shape == Shape::Line) {
        // a line is a stroke at the outline width, in its outline (or fill) colour
        Color lc = c.outline.a > 0 ? c.outline : c.fill;
        stroke(scr_, false, std::max(c.outlineWidth * s, 1.0f), sdlColor(lc));
        return;
    }
    fill(scr_, c.shape != Shape::Polygon, sdlColor(c.fill));
    if (c.outline.a > 0 && c.outlineWidth > 0) stroke(scr_, true, std::max(c.outlineWidth * s, 1.0f), sdlColor(c.outline));
}

void Renderer::texturedQuad(SDL_Texture* t, const Xform& xf, Vec2 mn, Vec2 mx, Color tint, bool flipX, bool flipY) {
    flush();
    SDL_Color col = sdlColor(tint);
    if (col.a == 0) return;
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
    float v0 = flipY ? 0.0f : 1.0f, v1 = 1.0f - v0;  // texture rows run top down
    // SDL's software renderer maps a texture across a large triangle inexactly, and can crash
    // on one (the inventory bar drawn at a phone's 3x: a step along the quad's diagonal, or a
    // fault inside SDL), so a large quad is drawn as a grid of cells of at most 64 logical
    // pixels a side.
    Vec2 o = xfPoint(xf, mn), ex = xfVector(xf, {mx.x - mn.x, 0}), ey = xfVector(xf, {0, mx.y - mn.y});
    int nx = std::clamp((int)std::ceil(glm::length(ex) / 64.0f), 1, 64);
    int ny = std::clamp((int)std::ceil(glm::length(ey) / 64.0f), 1, 64);
    quadVerts_.clear();
    quadIdx_.clear();
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            float a = (float)i / nx, b = (float)j / ny;
            Vec2 s = toSdl(o + ex * a + ey * b);
            quadVerts_.push_back(SDL_Vertex{{s.x, s.y}, col, {u0 + (u1 - u0) * a, v0 + (v1 - v0) * b}});
        }
    // The software renderer draws two textured triangles that share an edge and make an upright
    // rectangle on the screen as a plain copy of the texture's rectangle between the UVs of its
    // corners, which is only right when the texture's rows run across the screen. A picture
    // turned by a quarter (or three) would come out unturned, cell by cell. Such a quad gets
    // triangles with vertices of their own, which it rasterises as the triangles they are.
    // Its triangles take their corners in whole output pixels, cut towards zero, so a corner a
    // hair short of a pixel (a quarter turn is never exact in floats) would step a cell's edge
    // a pixel out of line with its neighbours': corners go to the nearest pixel first.
    bool rowsUpright = std::fabs(ex.x) < std::fabs(ex.y);
    float osx = 1, osy = 1;
    if (rowsUpright) SDL_RenderGetScale(r_, &osx, &osy);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            int k = j * (nx + 1) + i;
            int tri[6] = {k, k + 1, k + nx + 2, k, k + nx + 2, k + nx + 1};
            if (!rowsUpright) {
                quadIdx_.insert(quadIdx_.end(), tri, tri + 6);
                continue;
            }
            for (int v : tri) {
                SDL_Vertex copy = quadVerts_[v];
                copy.position.x = (std::round(copy.position.x * osx) + 0.25f) / osx;
                copy.position.y = (std::round(copy.position.y * osy) + 0.25f) / osy;
                quadIdx_.push_back((int)quadVerts_.size());
                quadVerts_.push_back(copy);
            }
        }
    SDL_RenderGeometry(r_, t, quadVerts_.data(), (int)quadVerts_.size(), quadIdx_.data(), (int)quadIdx_.size());
}

SDL_Texture* Renderer::imageTexture(const std::string& file) {
    auto it = images_.find(file);
    if (it != images_.end()) return it->second;
    SDL_Texture* tex = nullptr;
    if (file.empty() || file.find("..") != std::string::npos || file[0] == '/') {
        log::warn("image '" + file + "' is outside the game folder; not drawn");
    } else {
        std::string path = root_ + "/" + file;
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!px) {
            log::warn("cannot read image " + path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
        } else {
            SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
            if (surf) {
                tex = SDL_CreateTextureFromSurface(r_, surf);
                SDL_FreeSurface(surf);
            }
            stbi_image_free(px);
            if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            else log::warn("cannot make a texture of " + path + ": " + SDL_GetError());
        }
    }
    images_[file] = tex;
    return tex;
}

static bool isSvg(const std::string& f) { return f.size() > 4 && f.compare(f.size() - 4, 4, ".svg") == 0; }

// The build bakes every SVG of the game folder to PNGs at 1, 2 and 3 times its own size
// (art/<path>@<n>x.png beside the executable): decoding one is several times quicker than
// rasterising it (README, "Pictures"). The smallest that covers the wanted size is used; a
// picture without one large enough (a new file not built yet, a very large window) is
// rasterised from the SVG instead, and so is one edited since it was baked.
SDL_Surface* Renderer::bakedPicture(const std::string& file, int w, int h) {
    if (bakedDir_.empty()) {
#ifdef __EMSCRIPTEN__
        // The browser build ships the SVGs alone: PNGs of every picture at three sizes would be
        // many times the download.
        bakedDir_ = "-";
#else
        std::error_code ec;
        auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        bakedDir_ = ec ? std::string("-") : exe.parent_path().string() + "/art/";
#endif
    }
    if (bakedDir_ == "-") return nullptr;
    std::error_code ec;
    std::string rel = std::filesystem::relative(file, root_, ec).string();
    if (ec || rel.empty() || rel.compare(0, 2, "..") == 0) return nullptr;
    // an SVG edited since the build is drawn as it is now, not as it was baked
    auto svgTime = std::filesystem::last_write_time(file, ec);
    if (ec) return nullptr;
    for (int z = 1; z <= 3; ++z) {
        std::string png = bakedDir_ + rel + "@" + std::to_string(z) + "x.png";
        auto pngTime = std::filesystem::last_write_time(png, ec);
        if (ec || pngTime < svgTime) return nullptr;
        int bw = 0, bh = 0, n = 0;
        if (!stbi_info(png.c_str(), &bw, &bh, &n)) return nullptr;  // not baked at all
        // a pixel or two short of the step-rounded size is still sharp
        if (bw + 16 < w || bh + 16 < h) continue;
        unsigned char* px = stbi_load(png.c_str(), &bw, &bh, &n, 4);
        if (!px) return nullptr;
        // the surface borrows the decoded pixels; pictureTexture frees them once it has the texture
        SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(px, bw, bh, 32, bw * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surf) { stbi_image_free(px); return nullptr; }
        surf->userdata = px;
        return surf;
    }
    return nullptr;
}

// Pictures are rasterised at the size they cover in output pixels (the letterboxed window, a
// phone's screen), so they stay sharp at any window size. A picture keeps the largest size it
// has been drawn at: an animation that squashes or shrinks it (a door leaf swinging open)
// draws the texture smaller instead of rasterising it again each frame. A change of the
// window's scale starts the cache afresh.
SDL_Texture* Renderer::pictureTexture(const std::string& file, int w, int h) {
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r_, &sx, &sy);
    if (sx != outScaleX_ || sy != outScaleY_) {
        forgetPictures();
        outScaleX_ = sx;
        outScaleY_ = sy;
    }
    // whole steps of 16 pixels, so that a picture growing by a pixel a frame is not redone each time
    auto step = [](float px) { return std::clamp(((int)std::ceil(px) + 15) / 16 * 16, 16, 4096); };
    w = step(w * sx);
    h = step(h * sy);
    Picture& p = pictures_[file];
    if (p.failed || (p.tex && w <= p.w && h <= p.h)) return p.tex;
    w = std::max(w, p.w);
    h = std::max(h, p.h);
    SDL_Surface* surf = bakedPicture(file, w, h);
    if (!surf) {
        SvgLoader load = svgLoader();
        SDL_RWops* rw = load ? SDL_RWFromFile(file.c_str(), "rb") : nullptr;
        surf = rw ? load(rw, w, h) : nullptr;
        if (rw) SDL_RWclose(rw);
    }
    if (!surf) {
        log::warn("cannot draw picture " + file + ": " + SDL_GetError());
        if (p.tex) return p.tex;  // keep the smaller one it has
        p.failed = true;
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, surf);
    void* borrowed = surf->userdata;  // a baked PNG's pixels (SDL_image's surfaces own theirs)
    SDL_FreeSurface(surf);
    if (borrowed) stbi_image_free(borrowed);
    if (!tex) {
        log::warn("cannot make a texture of " + file + ": " + SDL_GetError());
        return p.tex;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    if (p.tex) SDL_DestroyTexture(p.tex);
    p.tex = tex;
    p.w = w;
    p.h = h;
    return tex;
}

void Renderer::forgetPictures() {
    for (auto& [k, p] : pictures_) if (p.tex) SDL_DestroyTexture(p.tex);
    pictures_.clear();
}

void Renderer::image(const DrawCmd& c) {
    SDL_Texture* t;
    if (isSvg(c.image)) {
        // the quad's extent on the logical screen
        float w = glm::length(xfVector(c.xf, {c.size.x, 0})), h = glm::length(xfVector(c.xf, {0, c.size.y}));
        if (w < 0.5f || h < 0.5f) return;
        t = pictureTexture(c.image, (int)std::ceil(w), (int)std::ceil(h));
    } else {
        t = imageTexture(c.image);
    }
    if (!t) return;
    Vec2 h = c.size * 0.5f;
    texturedQuad(t, c.xf, -h, h, c.fill, c.flipX, c.flipY);
    if (c.outline.a > 0 && c.outlineWidth > 0) {
        bool closed;
        shapePath(c, 1, path_, closed);
        scr_.resize(path_.size());
        for (size_t i = 0; i < path_.size(); ++i) scr_[i] = xfPoint(c.xf, path_[i]);
        stroke(scr_, true, std::max(c.outlineWidth * unitScale(c.xf), 1.0f), sdlColor(c.outline));
    }
}

TTF_Font* Renderer::font(int pt) {
    if (!fontSearched_) {
        fontSearched_ = true;
        fontPath_ = fontFile();
        if (fontPath_.empty()) { fontOk_ = false; log::warn("no TrueType font found (install fonts-dejavu-core); text is not drawn"); }
    }
    if (!fontOk_) return nullptr;
    auto it = fonts_.find(pt);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), pt);
    if (!f) { fontOk_ = false; log::warn("cannot open font " + fontPath_ + ": " + TTF_GetError()); }
    fonts_[pt] = f;
    return f;
}

void Renderer::drawText(const DrawCmd& c) {
    if (c.text.empty() || c.textColor.a <= 0) return;
    float s = std::hypot(c.xf[1].x, c.xf[1].y);  // pixels per unit along the text's up axis
    if (s < 1e-4f) return;
    int pt = textPoints(c.textSize * s);
    if (pt < 3) return;
    int wrapPx = wrapPixels(c.wrapWidth * s);
    std::string key = c.text;
    key += '\x1f';
    key += std::to_string(pt) + ':' + std::to_string(wrapPx) + ':' + std::to_string((int)c.align);
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTex tt;
        if (TTF_Font* f = font(pt)) {
            TTF_SetFontWrappedAlign(f, c.align == TextAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                                       : c.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER);
            SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, c.text.c_str(), SDL_Color{255, 255, 255, 255}, (Uint32)wrapPx);
            if (surf) {
                tt.tex = SDL_CreateTextureFromSurface(r_, surf);
                tt.w = surf->w;
                tt.h = surf->h;
                SDL_FreeSurface(surf);
                if (tt.tex) SDL_SetTextureBlendMode(tt.tex, SDL_BLENDMODE_BLEND);
            }
        }
        it = texts_.emplace(key, tt).first;
    }
    it->second.used = frame_;
    if (!it->second.tex) return;
    // Block size in local units; anchored at the origin, centred vertically.
    float w = it->second.w / s, h = it->second.h / s;
    float x0;
    if (c.align == TextAlign::Center) x0 = -w / 2;
    else if (c.align == TextAlign::Left) x0 = c.wrapWidth > 0 ? -c.wrapWidth / 2 : 0;
    else x0 = c.wrapWidth > 0 ? c.wrapWidth / 2 - w : -w;
    texturedQuad(it->second.tex, c.xf, {x0, -h / 2}, {x0 + w, h / 2}, c.textColor, false, false);
}

void Renderer::rectOutline(Vec2 mn, Vec2 mx, Color c, float width) {
    std::vector<Vec2> p = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
    stroke(p, true, width, sdlColor(c));
    flush();
}

void Renderer::text(const std::string& s, Vec2 at, float px, Color col, TextAlign align) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Text;
    c.xf = Xform(1.0f);
    c.xf[2] = glm::vec3(at, 1);
    c.text = s;
    c.textSize = px;
    c.textColor = col;
    c.align = align;
    drawText(c);
}

}  // namespace lk::platform
