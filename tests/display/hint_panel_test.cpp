// Every level's hint, in both languages, opened in a real level's hint panel and drawn by the
// software renderer with the game's font: the first line is whole when the panel opens and the
// last one once the view is scrolled to its end.
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include "engine/platform/Platform.h"
#include "engine/platform/Renderer.h"
#include "engine/render/DrawList.h"
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"
#include "scripts/Help/LevelsHelp.h"
#include "tests/level_fixture.h"

namespace lk {
namespace {

// Screen rows (y down, 0..799) the label's ink covers, drawn without the view's clip, and the
// rows of the view it is clipped to.
struct Ink {
    int top = -1, bottom = -1;
    int viewTop = 0, viewBottom = 0;
};

Ink inkOf(SceneObject* label) {
    Ink ink;
    DrawList& all = DrawList::current();
    all.build();
    DrawList only;
    only.background = Color{1, 1, 1, 1};
    bool clipped = false;
    for (const DrawCmd& c : all.commands()) {
        if (c.source != label || c.kind != DrawCmd::Kind::Text) continue;
        clipped = c.clipped;
        ink.viewTop = (int)std::lround(800 - c.clipMax.y);
        ink.viewBottom = (int)std::lround(800 - c.clipMin.y) - 1;
        DrawCmd k = c;
        k.clipped = false;  // all of the text, to see where its lines lie against the view
        k.textColor = Color{0, 0, 0, 1};
        only.add(k);
    }
    EXPECT_TRUE(clipped) << "the label is drawn cut to its scroll view";
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 480, 800, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = surf ? SDL_CreateSoftwareRenderer(surf) : nullptr;
    if (!r) {
        ADD_FAILURE() << SDL_GetError();
        if (surf) SDL_FreeSurface(surf);
        return ink;
    }
    {
        platform::Renderer ren(r, engine().root());
        ren.draw(only);
    }
    SDL_RenderPresent(r);
    const auto* px = static_cast<const Uint8*>(surf->pixels);
    for (int y = 0; y < 800; ++y) {
        bool dark = false;
        for (int x = 0; x < 480 && !dark; ++x) dark = px[y * surf->pitch + x * 4] < 128;
        if (!dark) continue;
        if (ink.top < 0) ink.top = y;
        ink.bottom = y;
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
    return ink;
}

struct HintPanel : LevelFixture {
    void SetUp() override {
        LevelFixture::SetUp();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        ASSERT_FALSE(platform::fontFile().empty()) << "no font to lay the hints out with";
        setTextHeightMeasure(platform::measureTextHeight);
    }
    void TearDown() override {
        setTextHeightMeasure(nullptr);
        TTF_Quit();
        LevelFixture::TearDown();
    }
    static void run(double seconds) {
        for (int i = 0, n = (int)(seconds * 60 + 0.5); i < n; ++i) engine().frame(1.0f / 60);
    }
};

TEST_F(HintPanel, EveryHintIsWholeAtTheStartAndAtTheEndOfItsScroll) {
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        engine().systemLanguage = lang;
        ASSERT_EQ(play("scene Level011\nwait 0.5\n"), 0);
        auto* help = engine().findComponent<LevelsHelp>();
        ASSERT_NE(help, nullptr);
        ASSERT_FALSE(help->dictionaryLevelsHelp.empty());
        SceneObject* label = find("GameMenuCanvas/help_panel/scroll/stage/label");
        ASSERT_NE(label, nullptr);
        help->showHelpWithFinishedRewarded();
        run(0.7);  // the panel slides in
        int scrolling = 0;
        for (auto& [key, text] : help->dictionaryLevelsHelp) {
            SCOPED_TRACE("hint " + key);
            help->currentLevelNumber = key;
            help->showHelpWithFinishedRewarded();
            Ink start = inkOf(label);
            ASSERT_GE(start.top, 0) << "nothing drawn";
            EXPECT_GE(start.top, start.viewTop) << "the first line is cut off";
            const bool fits = start.bottom <= start.viewBottom;
            // scrolled as far as a drag goes
            help->scrollView->dragTo(help->stage->localPosition(), Vec2(0, 100000));
            Ink end = inkOf(label);
            EXPECT_LE(end.bottom, end.viewBottom) << "the last line is cut off";
            EXPECT_GE(end.top, 0);
            if (fits) {
                EXPECT_EQ(end.top, start.top) << "a hint that fits does not scroll";
            } else {
                ++scrolling;
            }
        }
        if (std::string(lang) == "en") {
            EXPECT_GT(scrolling, 0) << "the long hint of door 76 scrolls";
        }
    }
}

}  // namespace
}  // namespace lk
