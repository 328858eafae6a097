// Pictures named by scene files: where a name leads, which names are refused, and that only
// validation opens the files.
#include <gtest/gtest.h>
#include <string>
#include "engine/core/Engine.h"
#include "engine/render/Picture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Ui.h"
using namespace lk;

namespace {
// An empty LATCHKEY_ROOT counts as unset: both cases fall back to LK_SOURCE_DIR.
std::string repo() {
    const char* r = std::getenv("LATCHKEY_ROOT");
    return r && *r ? r : LK_SOURCE_DIR;
}

class Pictures : public ::testing::Test {
protected:
    std::string saved, root = repo() + "/tests/scenes/pictures";
    void SetUp() override {
        engine().reset();
        // engine() outlives a single test, so its root is read before setRoot replaces it, and
        // TearDown puts it back for whatever runs next.
        saved = engine().root();
        engine().setRoot(root);
    }
    void TearDown() override {
        engine().reset();
        engine().setRoot(saved);
    }
};
}  // namespace

TEST_F(Pictures, NamesLeadBesideTheirFileOrToTheSharedFolder) {
    struct Case { const char* written; const char* file; std::string want; const char* err; };
    std::string scenes = root + "/scenes";
    // A plain name is joined to the folder of the file that wrote it, while "shared/" is swapped
    // for root's scenes/art: "shared/door.svg" gives root/scenes/art/door.svg, wherever the scene
    // lies. "../005/art/camel.svg" is refused although it would still end under /g/scenes, because
    // the limit is the level's own folder. A refusal pairs an empty result with a message.
    Case cases[] = {
        {"art/camel.svg", "/g/scenes/004/Level004.json", "/g/scenes/004/art/camel.svg", ""},
        {"camel.svg", "/g/scenes/004/Level004.json", "/g/scenes/004/camel.svg", ""},
        {"shared/door.svg", "/g/scenes/004/Level004.json", scenes + "/art/door.svg", ""},
        {"shared/hands/left.svg", "/g/scenes/prefabs/level.json", scenes + "/art/hands/left.svg", ""},
        {"../005/art/camel.svg", "/g/scenes/004/Level004.json", "", "picture paths stay inside the game folder"},
        {"art/../../x.svg", "/g/scenes/004/Level004.json", "", "picture paths stay inside the game folder"},
        {"/etc/x.svg", "/g/scenes/004/Level004.json", "", "picture paths stay inside the game folder"},
        {"art\\x.svg", "/g/scenes/004/Level004.json", "", "picture paths stay inside the game folder"},
        {"", "/g/scenes/004/Level004.json", "", "picture paths stay inside the game folder"},
        {"art/camel.png", "/g/scenes/004/Level004.json", "", "a picture is an .svg file"},
    };
    for (auto& c : cases) {
        // Fresh for each case, so a message left by an earlier refusal cannot satisfy or spoil the
        // next comparison.
        std::string err;
        EXPECT_EQ(picture::resolve(c.written, c.file, err), c.want) << c.written;
        EXPECT_EQ(err, c.err) << c.written;
    }
}

TEST_F(Pictures, ProblemsOfAFile) {
    // The trailing slash lets the same string serve as a prefix for file names and, passed alone,
    // as the directory that is not a regular file.
    std::string shop = root + "/scenes/shop/art/";
    EXPECT_EQ(picture::problem(shop + "stool.svg"), "");
    EXPECT_EQ(picture::problem(shop + "lamp.svg"), "no such file");
    EXPECT_EQ(picture::problem(shop), "not a regular file");
    EXPECT_EQ(picture::problem(shop + "broken.svg"), "not well-formed XML: line 2: mismatched element");
    EXPECT_EQ(picture::problem(shop + "notsvg.svg"), "the root element is not <svg>");
    float w = 0, h = 0;
    ASSERT_TRUE(picture::size(shop + "stool.svg", w, h));
    EXPECT_FLOAT_EQ(w, 100);
    EXPECT_FLOAT_EQ(h, 100);
    EXPECT_FALSE(picture::size(shop + "nosize.svg", w, h));
}

// A normal load (every headless run) resolves names but opens no picture: the scene with the
// missing and broken ones loads, and its sprites and canvas image carry the resolved paths.
TEST_F(Pictures, OnlyValidationOpensThem) {
    std::string file = root + "/scenes/shop/Shop.json";
    ASSERT_NO_THROW(engine().loadSceneFile(file));
    Sprite* lamp = engine().find("lamp")->get<Sprite>();
    EXPECT_EQ(lamp->shape, Shape::Image);
    // No lamp.svg exists in that folder, yet the sprite holds its full path: resolving works on
    // the text of the name alone.
    EXPECT_EQ(lamp->image, root + "/scenes/shop/art/lamp.svg");
    EXPECT_EQ(engine().find("shelf")->get<Sprite>()->image, root + "/scenes/art/square.svg");
    EXPECT_EQ(engine().findAny("Canvas/sign")->get<Image>()->picture, root + "/scenes/shop/art/notsvg.svg");
    EXPECT_FALSE(picture::checking());
    SceneLoader l;
    // The file that loaded without a throw now yields four problems, so a broken picture stops
    // validation, not play.
    EXPECT_EQ(l.validate(file).size(), 4u);
    EXPECT_FALSE(picture::checking()) << "checking ends with the validation";
}
