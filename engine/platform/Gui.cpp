/*
 * Hosts the debug overlay's windows in Dear ImGui and paints them over the finished picture
 * through SDL's geometry calls. The first draw with a visible, non-empty overlay sets up the
 * context, the font texture and the label drawer; events are fed in only after that. Each draw
 * runs the overlay callbacks inside one GUI frame, then turns the resulting draw lists into
 * textured triangles. Without the ImGui headers, stubs take over and draw just logs one warning.
 */
#include "engine/platform/Gui.h"
#include <string>
#include "engine/core/Log.h"
#include "engine/render/Overlay.h"
#if __has_include(<imgui.h>) && __has_include(<backends/imgui_impl_sdl.h>)
#define LK_IMGUI 1
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#endif

namespace lk::platform {

#ifdef LK_IMGUI

bool Gui::compiledIn() { return true; }

bool Gui::init(SDL_Window* w, SDL_Renderer* r) {
    // Both outcomes stick: draw calls this every frame, so a failed setup is neither retried nor
    // logged again.
    if (ready_ || failed_) return ready_;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini dropped into the working folder
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForSDLRenderer(w)) {
        log::warn("debug overlay unavailable: the GUI could not attach to the window");
        ImGui::DestroyContext();
        failed_ = true;
        return false;
    }
    unsigned char* px = nullptr;
    int fw = 0, fh = 0;
    io.Fonts->GetTexDataAsRGBA32(&px, &fw, &fh);
    font_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, fw, fh);
    if (font_) {
        SDL_UpdateTexture(font_, nullptr, px, fw * 4);
        SDL_SetTextureBlendMode(font_, SDL_BLENDMODE_BLEND);
    }
    // This id comes back from cmd.GetTexID() in draw, where it is cast to the SDL texture again.
    io.Fonts->SetTexID((ImTextureID)font_);
    // The lambda captures nothing, so the overlay holds no pointer to this Gui.
    overlay::setLabelWindowDrawer([](overlay::LabelWindow& lw) {
        // The position is applied once, leaving later drags alone, while the size follows the
        // label every frame.
        ImGui::SetNextWindowPos(ImVec2(lw.x, lw.y), ImGuiCond_Once);
        ImGui::SetNextWindowSize(ImVec2(lw.w, lw.h), ImGuiCond_Always);
        ImGuiWindowFlags f = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                             ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoSavedSettings;
        if (!lw.draggable) f |= ImGuiWindowFlags_NoMove;
        // ImGui tells windows apart by title, so each id needs its own: id 3 gives "##label3".
        std::string title = "##label" + std::to_string(lw.id);
        if (ImGui::Begin(title.c_str(), nullptr, f)) {
            ImVec2 ts = ImGui::CalcTextSize(lw.text.c_str());
            ImVec2 ws = ImGui::GetWindowSize();
            // Centres the text: 60 pixels wide in a 100-pixel window, it starts at 20.
            ImGui::SetCursorPos(ImVec2((ws.x - ts.x) * 0.5f, (ws.y - ts.y) * 0.5f));
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(lw.r, lw.g, lw.b, lw.a));
            ImGui::TextUnformatted(lw.text.c_str());
            ImGui::PopStyleColor();
        }
        // a dragged window stays where it was dropped
        ImVec2 p = ImGui::GetWindowPos();
        lw.x = p.x;
        lw.y = p.y;
        // ImGui needs End after every Begin, even one that returned false.
        ImGui::End();
    });
    ready_ = true;
    return true;
}

Gui::~Gui() {
    // A failed init has already destroyed its context, so nothing is left to release.
    if (!ready_) return;
    overlay::setLabelWindowDrawer(nullptr);
    // The backend keeps its state in the context, so it shuts down first.
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    // The texture belongs to the SDL renderer, which must still exist here.
    if (font_) SDL_DestroyTexture(font_);
}

bool Gui::processEvent(const SDL_Event& e) {
    if (!ready_ || !overlay::visible()) return false;
    ImGui_ImplSDL2_ProcessEvent(&e);
    ImGuiIO& io = ImGui::GetIO();
    bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEWHEEL;
    // Keys and mouse motion reach the GUI too but are never reported as taken, so the caller still
    // handles them.
    return mouse && io.WantCaptureMouse;
}

void Gui::draw(SDL_Window* w, SDL_Renderer* r) {
    if (!overlay::visible() || overlay::count() == 0) return;
    if (!init(w, r)) return;
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // Callbacks may create windows only between NewFrame and Render.
    overlay::runAll();
    ImGui::Render();
    ImDrawData* dd = ImGui::GetDrawData();

    // The GUI works in window pixels: draw it outside the letterboxed logical view.
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(r, &lw, &lh);
    SDL_RenderSetLogicalSize(r, 0, 0);
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GetRendererOutputSize(r, &ow, &oh);
    // Output pixels per window pixel: a 480-wide window with a 960-wide output gives 2. A
    // zero-sized window falls back to 1.
    float sx = ww > 0 ? (float)ow / ww : 1, sy = wh > 0 ? (float)oh / wh : 1;
    SDL_RenderSetScale(r, sx, sy);
    ImVec2 off = dd->DisplayPos;
    for (int n = 0; n < dd->CmdListsCount; ++n) {
        const ImDrawList* cl = dd->CmdLists[n];
        const ImDrawVert* vb = cl->VtxBuffer.Data;
        const ImDrawIdx* ib = cl->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : cl->CmdBuffer) {
            if (cmd.UserCallback) { cmd.UserCallback(cl, &cmd); continue; }
            // ClipRect holds two corners, not a size: x 10 to z 110 makes a width of 100.
            SDL_Rect clip{(int)(cmd.ClipRect.x - off.x), (int)(cmd.ClipRect.y - off.y),
                          (int)(cmd.ClipRect.z - cmd.ClipRect.x), (int)(cmd.ClipRect.w - cmd.ClipRect.y)};
            if (clip.w <= 0 || clip.h <= 0) continue;
            SDL_RenderSetClipRect(r, &clip);
            // The command's indices count from VtxOffset, so the vertex pointer moves by it and
            // the vertex count passed below shrinks by it.
            const ImDrawVert* v = vb + cmd.VtxOffset;
            SDL_RenderGeometryRaw(r, (SDL_Texture*)cmd.GetTexID(),
                                  &v->pos.x, sizeof(ImDrawVert), (const SDL_Color*)&v->col, sizeof(ImDrawVert),
                                  &v->uv.x, sizeof(ImDrawVert), cl->VtxBuffer.Size - (int)cmd.VtxOffset,
                                  ib + cmd.IdxOffset, (int)cmd.ElemCount, sizeof(ImDrawIdx));
        }
    }
    SDL_RenderSetClipRect(r, nullptr);
    SDL_RenderSetScale(r, 1, 1);
    // Comes last because it also recomputes the scale and viewport for the game's next frame.
    SDL_RenderSetLogicalSize(r, lw, lh);
}

#else

bool Gui::compiledIn() { return false; }
bool Gui::init(SDL_Window*, SDL_Renderer*) { return false; }
Gui::~Gui() = default;
bool Gui::processEvent(const SDL_Event&) { return false; }
void Gui::draw(SDL_Window*, SDL_Renderer*) {
    if (overlay::visible() && overlay::count() > 0 && !failed_) {
        // Here the flag only marks the warning as given, so it appears once.
        failed_ = true;
        log::warn("debug overlay unavailable: this build has no immediate-mode GUI");
    }
}

#endif

}  // namespace lk::platform
