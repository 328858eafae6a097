// The hint panel of real levels through the real input path: a long hint opens at its first
// line and the wheel or a swipe takes it to its last; a short one sits as it always has.
#include <gtest/gtest.h>
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"
#include "tests/level_fixture.h"

namespace lk {
namespace {

struct HintScroll : LevelFixture {
    SceneObject* stage = nullptr;
    Widget* view = nullptr;
    Text* label = nullptr;
    void open(const std::string& level, const std::string& lang) {
        AdNetwork::get().setMode(AdMode::Test);  // the hint button waits for a rewarded ad
        AdNetwork::get().setAutoDismiss(3.0);
        engine().systemLanguage = lang;
        ASSERT_EQ(play("scene " + level + "\nwait 3\ntap GameMenuCanvas/helpButton\nwait 6\n"
                       "expect active GameMenuCanvas/help_panel\n"), 0);
        stage = find("GameMenuCanvas/help_panel/scroll/stage");
        view = find("GameMenuCanvas/help_panel/scroll")->get<Widget>();
        label = find("GameMenuCanvas/help_panel/scroll/stage/label")->get<Text>();
    }
    static void must(const std::string& lines) {
        std::string why;
        ASSERT_EQ(play(lines, &why), 0) << why;
    }
    float height() const { return stage->get<Widget>()->size.y; }
    // the content's edges in the view's units (both rects are centred on their positions)
    float top() const { return stage->localPosition().y + height() / 2; }
    float bottom() const { return stage->localPosition().y - height() / 2; }
};

TEST_F(HintScroll, ALongHintOpensAtItsTopAndScrollsToItsEnd) {
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        open("Level076", lang);
        ASSERT_GT(height(), view->size.y) << "door 76's hint is taller than the view";
        EXPECT_FLOAT_EQ(label->box.y, height()) << "the label's box grows with its text";
        EXPECT_GE(height(), label->preferredHeight());
        EXPECT_FLOAT_EQ(top(), view->size.y / 2) << "it opens at its first line";
        must("wheel GameMenuCanvas/help_panel/scroll -1\n");
        EXPECT_FLOAT_EQ(top(), view->size.y / 2 + std::min(ui::wheelStep, height() - view->size.y));
        must("wheel GameMenuCanvas/help_panel/scroll -100\n");
        EXPECT_FLOAT_EQ(bottom(), -view->size.y / 2) << "the wheel reaches the last line";
        must("wheel GameMenuCanvas/help_panel/scroll 100\n");
        EXPECT_FLOAT_EQ(top(), view->size.y / 2) << "and back to the first";
        must("swipe GameMenuCanvas/help_panel/scroll up 600\n");
        EXPECT_FLOAT_EQ(bottom(), -view->size.y / 2) << "a swipe reaches the last line";
        // closed and opened again: at the top once more
        must("tap GameMenuCanvas/help_panel/close_button\nwait 3\ntap GameMenuCanvas/helpButton\nwait 1\n");
        EXPECT_FLOAT_EQ(top(), view->size.y / 2);
    }
}

TEST_F(HintScroll, AShortHintStaysCentredAndDoesNotScroll) {
    open("Level011", "en");
    EXPECT_FLOAT_EQ(height(), view->size.y);
    EXPECT_FLOAT_EQ(stage->localPosition().y, 0);
    must("wheel GameMenuCanvas/help_panel/scroll -5\nswipe GameMenuCanvas/help_panel/scroll up 300\n");
    EXPECT_FLOAT_EQ(stage->localPosition().y, 0);
}

}  // namespace
}  // namespace lk
