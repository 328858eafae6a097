// Scene files: field values, includes with overrides, "set", "remove", and error reports that
// name the file, line, object and field.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/DrawList.h"
#include "engine/scene/SceneLoader.h"

using namespace lk;

// Loads small scene files through the engine and checks the objects they produce, and checks the
// error text of broken ones. T_Field is a component made for the tests: the macros after it make
// its fields and operations known under the names the files use, and its operations write to the
// shared g_calls list, where a test reads back what ran. The Loader fixture empties that list,
// resets the engine and switches its root to the core folder for each test. The table of broken
// files goes through both validate, which returns a list, and loadSceneFile, which throws.
enum class T_Mode { One, Two };
// These names are what a file writes for the field and what an error offers for a wrong one:
// bad_enum.json has 'Three' and must be answered with "One, Two".
LK_ENUM_NAMES(T_Mode, {"One", 0}, {"Two", 1})

namespace {
std::vector<std::string> g_calls;
}

// One field of every kind a scene file can set.
struct T_Field : Component {
    int n = 0;
    // The repeat test relies on this 0: "each" gives f the value 2 in slot2 alone, and slot1 and
    // slot3 must still read 0.
    float f = 0;
    bool b = false;
    std::string s;
    Vec3 v{0, 0, 0};
    Color c;
    T_Mode mode = T_Mode::One;
    SceneObject* target = nullptr;
    T_Field* peer = nullptr;
    std::vector<SceneObject*> list;
    CallbackList events;
    // The owner's name goes in front of the operation, so the log shows which object the callback
    // reached as well as its argument: Bump(3) on door gives "door:Bump3".
    void Bump(int k) { g_calls.push_back(object()->name + ":Bump" + std::to_string(k)); }
    void Named(SceneObject* o) { g_calls.push_back(object()->name + ":Named" + (o ? o->name : "null")); }
};
LK_CLASS(T_Field, lk::Component);
// A field has to be in this list, as well as in the struct, for a file to set it; a name the
// loader does not know is the "unknown field" error that unknown_field.json expects.
LK_FIELDS(T_Field, n, f, b, s, v, c, mode, target, peer, list, events);
LK_OPS(T_Field, Bump, Named);

namespace {
std::string repo() {
    const char* r = std::getenv("LATCHKEY_ROOT");
    return r && *r ? r : LK_SOURCE_DIR;
}

// Includes resolve against the test scene folder.
class Loader : public ::testing::Test {
protected:
    std::string saved;
    void SetUp() override {
        engine().reset();
        g_calls.clear();
        saved = engine().root();
        engine().setRoot(repo() + "/tests/scenes/core");
    }
    void TearDown() override {
        engine().reset();
        engine().setRoot(saved);
    }
    static std::string core(const std::string& f) { return repo() + "/tests/scenes/core/" + f; }
    static std::string bad(const std::string& f) { return repo() + "/tests/scenes/bad/" + f; }
};
}  // namespace

TEST_F(Loader, IncludeOverridesSetAndRemove) {
    engine().loadSceneFile(core("include_ok.json"));
    SceneObject* door = engine().find("door");
    ASSERT_NE(door, nullptr);
    EXPECT_FLOAT_EQ(door->position().x, 1);  // from the prefab
    EXPECT_EQ(door->get<T_Field>()->n, 1);     // prefab field kept
    EXPECT_EQ(door->get<T_Field>()->s, "scene");  // overridden by the scene
    EXPECT_EQ(door->getAll<T_Field>().size(), 1u) << "an override merges, it does not add a second component";
    ASSERT_NE(door->findChild("knob"), nullptr);
    EXPECT_EQ(door->findChild("knob")->get<T_Field>()->n, 5);
    EXPECT_EQ(door->findChild("knob")->get<T_Field>()->s, "set");
    EXPECT_EQ(door->findChild("sign"), nullptr);
    EXPECT_NE(door->findChild("bell"), nullptr);
    EXPECT_EQ(engine().find("bar")->get<T_Field>()->n, 20);
    EXPECT_EQ(engine().findAny("junk"), nullptr);
}

TEST_F(Loader, EveryFieldKindIsRead) {
    engine().loadSceneFile(core("include_ok.json"));
    SceneObject* own = engine().find("own");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->tag, "Mine");
    EXPECT_EQ(own->layer, 3);
    EXPECT_FLOAT_EQ(own->position().y, 5);
    EXPECT_NEAR(own->localEuler().z, 90, 1e-3);
    EXPECT_FLOAT_EQ(own->localScale().x, 2);
    auto* t = own->get<T_Field>();
    EXPECT_EQ(t->peer, engine().find("door")->get<T_Field>());
    EXPECT_EQ(t->target, engine().find("door/knob"));
    EXPECT_EQ(t->mode, T_Mode::Two);
    EXPECT_TRUE(t->b);
    EXPECT_FLOAT_EQ(t->f, 2);
    EXPECT_NEAR(t->c.r, 1, 1e-6);
    EXPECT_NEAR(t->c.g, 0, 1e-6);
    // Alpha comes from a byte, 128 of 255 or about 0.50196. The tolerance of 1e-6 is tight enough
    // to tell that from a plain half.
    EXPECT_NEAR(t->c.a, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(t->v.y, 2);
    ASSERT_EQ(t->list.size(), 2u);
    EXPECT_EQ(t->list[0], engine().find("bar"));
    EXPECT_EQ(t->list[1], own);
    ASSERT_EQ(t->events.size(), 3u);
    // Callbacks are run by hand in list order, and g_calls must come out in the same order. The
    // last entry, "own:Nameddoor", is Named run on own with door as its argument.
    for (auto& cb : t->events) cb.invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"door:Bump3", "bar:Bump0", "own:Nameddoor"}));
}

TEST_F(Loader, BadFilesReportFileLineObjectAndField) {
    struct Case {
        const char* file;
        std::vector<std::string> parts;  // all in the first error
    };
    const std::vector<Case> cases = {
        {"unknown_class.json", {"unknown_class.json:4:", "object 'a'", "unknown component class 'T_Nope'"}},
        {"unknown_field.json", {"unknown_field.json:5:", "object 'a/b'", "T_Field.bogus", "unknown field 'bogus'"}},
        {"unknown_op.json", {"unknown_op.json:4:", "object 'a'", "T_Field.events", "no operation 'Nope'"}},
        {"unknown_event.json", {"unknown_event.json:3:", "object 'a'", "event 'Bumpp'", "has that operation"}},
        {"missing_ref.json", {"missing_ref.json:4:", "object 'a'", "T_Field.target", "no object 'ghost'"}},
        {"bad_value.json", {"bad_value.json:4:", "object 'a'", "T_Field.n", "expected an integer"}},
        {"bad_enum.json", {"bad_enum.json:4:", "T_Field.mode", "'Three'", "One, Two"}},
        {"bad_callback_arg.json", {"bad_callback_arg.json:4:", "object 'a'", "T_Field.events"}},
        {"bad_json.json", {"bad_json.json:5:"}},
        {"unknown_key.json", {"unknown_key.json:3:", "object 'a'", "colour", "unknown key"}},
        {"no_name.json", {"no_name.json:4:", "a/?", "\"name\""}},
        {"override_bad.json", {"override_bad.json:5:", "object 'door'", "T_Field.n", "expected an integer"}},
        {"set_bad.json", {"set_bad.json:5:", "object 'bar'", "T_Field.nope", "unknown field 'nope'"}},
        {"set_noobj.json", {"set_noobj.json:4:", "no object 'ghost'"}},
        {"remove_unknown.json", {"remove_unknown.json:4:", "'dor'", "remove"}},
        {"tpl_unknown.json", {"tpl_unknown.json:4:", "object 'a'", "unknown template 'solt'", "known: slot"}},
        {"tpl_cycle.json", {"tpl_cycle.json:4:", "object 'x'", "cycle: a -> b -> a"}},
        {"tpl_repeat_count.json", {"tpl_repeat_count.json:4:", "\"count\"", "1 to"}},
        {"tpl_repeat_name.json", {"tpl_repeat_name.json:3:", "3 objects named 'slot'", "{i}"}},
        {"tpl_grid.json", {"tpl_grid.json:4:", "object 'p/c{i}'", "\"rows\""}},
        {"tpl_step.json", {"tpl_step.json:3:", "\"step\"", "[dx, dy]"}},
        {"tpl_each.json", {"tpl_each.json:3:", "\"each\"", "at most 2"}},
        {"tpl_label.json", {"tpl_label.json:4:", "object 'a'", "label", "\"text\""}},
        {"tpl_self_child.json", {"tpl_self_child.json:2:", "crate/inner/inner", "nest more than 32 deep"}},
        {"tpl_too_many.json", {"tpl_too_many.json:4:", "more than 10000 objects"}},
        {"tpl_template_field.json", {"tpl_template_field.json:4:", "object 'user'", "T_Field.n", "expected an integer"}},
        // a child added by a row's per-instance override still names the file it came from
        {"tpl_each_child.json", {"/tpl_each_child.json:3:", "object 'card2/face'", "Sprite.color", "'#zz'"}},
        {"sound_too_long.json", {"sound_too_long.json: sound 'forever'", "longer than 60 s in all"}},
        {"sound_too_deep.json", {"sound_too_deep.json: sound 'deep'", "nest more than 8 deep"}},
        {"nul_byte.json", {"nul_byte.json:4: a NUL byte"}},
        {"long_token.json", {"long_token.json:3:", "syntax error", "xxxxx..."}},
        {"at_key.json", {"at_key.json:2:", "key '@line'", "the loader's own"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        SceneLoader l;
        auto errs = l.validate(bad(c.file));
        ASSERT_FALSE(errs.empty());
        for (auto& p : c.parts) EXPECT_NE(errs[0].find(p), std::string::npos) << "missing '" << p << "' in: " << errs[0];
        // loading it is the same error, as an exception
        try {
            engine().loadSceneFile(bad(c.file));
            ADD_FAILURE() << "loaded a bad file";
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()), errs[0]);
        }
    }
}

TEST_F(Loader, BadJsonQuotesItsTextShort) {
    SceneLoader l;
    auto errs = l.validate(bad("long_token.json"));  // a 300-character string
    ASSERT_FALSE(errs.empty());
    // The path is part of the message and differs between machines, so its length is allowed for.
    // The 200 left are fewer than the 300 characters of the bad string, so quoting it whole would
    // fail.
    EXPECT_LT(errs[0].size(), bad("long_token.json").size() + 200) << errs[0];
}

TEST_F(Loader, ValidateListsEveryErrorOfAFile) {
    SceneLoader l;
    auto errs = l.validate(bad("many.json"));
    ASSERT_EQ(errs.size(), 3u) << (errs.empty() ? "" : errs[0]);
    EXPECT_NE(errs[0].find("many.json:3: object 'x'"), std::string::npos) << errs[0];
    EXPECT_NE(errs[1].find("many.json:4: object 'y': T_Field.bogus"), std::string::npos) << errs[1];
    EXPECT_NE(errs[2].find("many.json:5: object 'z': T_Field.target"), std::string::npos) << errs[2];
}

TEST_F(Loader, ValidateOfAGoodFileIsCleanAndLeavesTheSceneAlone) {
    // A scene is loaded first so that there is something for validation to disturb. Its name and
    // object count must not change, and door, which include_ok.json would bring in, must not
    // appear.
    engine().loadSceneFile(core("order.json"));
    size_t before = engine().scene()->objects.size();
    SceneLoader l;
    EXPECT_TRUE(l.validate(core("include_ok.json")).empty());
    EXPECT_EQ(engine().activeSceneName(), "order");
    EXPECT_EQ(engine().scene()->objects.size(), before);
    EXPECT_EQ(engine().find("door"), nullptr);
}

TEST_F(Loader, FailedLoadKeepsTheCurrentScene) {
    engine().loadSceneFile(core("order.json"));
    // Taken before the failing load and compared as a pointer afterwards: the old object itself
    // must survive, so the new file has to be found good before the current scene is torn down.
    SceneObject* first = engine().find("first");
    EXPECT_THROW(engine().loadSceneFile(bad("missing_ref.json")), LoadError);
    EXPECT_EQ(engine().activeSceneName(), "order");
    EXPECT_EQ(engine().find("first"), first);
    EXPECT_TRUE(first->activeInHierarchy());
}

TEST_F(Loader, MissingFileAndIncludeOutsideTheFolderAreErrors) {
    SceneLoader l;
    auto errs = l.validate(bad("does_not_exist.json"));
    ASSERT_EQ(errs.size(), 1u);
    EXPECT_NE(errs[0].find("cannot read"), std::string::npos);
    EXPECT_THROW(engine().loadSceneNow("NotAScene"), LoadError);
}

TEST_F(Loader, TemplateIsCopiedThenOverriddenLikeAnInclude) {
    engine().loadSceneFile(core("templates_ok.json"));
    SceneObject* key = engine().find("key");
    ASSERT_NE(key, nullptr);
    EXPECT_FLOAT_EQ(key->position().x, 3);  // the object's own "at" replaces the template's
    EXPECT_FLOAT_EQ(key->position().z, 0);
    ASSERT_NE(key->get<Sprite>(), nullptr) << "the template's sprite";
    EXPECT_EQ(key->get<Sprite>()->shape, Shape::Rect);
    auto* t = key->get<T_Field>();
    // A single T_Field, though both a nested template and the object give it values: n comes from
    // the template, s from the object, and they merge into one component.
    ASSERT_EQ(key->getAll<T_Field>().size(), 1u);
    EXPECT_EQ(t->n, 1) << "from the template the template uses";
    EXPECT_EQ(t->s, "key") << "the object's own field wins";
    EXPECT_EQ(t->target, engine().find("key/handle")) << "{path} is the path of the object made";
    ASSERT_NE(key->findChild("handle"), nullptr);
    EXPECT_EQ(key->findChild("handle")->get<T_Field>()->n, 7);
    EXPECT_EQ(key->findChild("spare"), nullptr) << "removed by the object";
    EXPECT_NE(key->findChild("ring"), nullptr);
    // a file replaces an included template by name; the include's own objects keep its version
    EXPECT_EQ(engine().find("scene_box")->get<T_Field>()->n, 20);
    ASSERT_NE(engine().find("scene_box/small"), nullptr) << "a child may use its parent's template: no cycle";
    EXPECT_EQ(engine().find("scene_box/small")->get<T_Field>()->n, 20);
    EXPECT_EQ(engine().find("kit_box")->get<T_Field>()->n, 10);
}

TEST_F(Loader, RepeatAndGridNumberFromOneAndStep) {
    engine().loadSceneFile(core("templates_ok.json"));
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        SceneObject* s = engine().find("bar/slot" + std::to_string(i));
        ASSERT_NE(s, nullptr);
        // The step is added i - 1 times to the starting point: x is -1, 0, 1 and z is 0, -0.5, -1
        // for slots 1 to 3, so later slots lie at lower z.
        EXPECT_FLOAT_EQ(s->localPosition().x, -1 + (i - 1));
        EXPECT_FLOAT_EQ(s->localPosition().y, 0);
        EXPECT_FLOAT_EQ(s->localPosition().z, -0.5f * (i - 1));
        auto* t = s->get<T_Field>();
        EXPECT_EQ(t->n, i) << "a value that is just {i} is the number";
        EXPECT_EQ(t->s, "slot " + std::to_string(i) + " of bar/slot" + std::to_string(i));
        EXPECT_FLOAT_EQ(t->f, i == 2 ? 2 : 0) << "\"each\" overrides one object";
        EXPECT_EQ(s->get<Sprite>()->shape, Shape::RoundRect);
    }
    EXPECT_EQ(engine().find("bar/slot4"), nullptr);
    // "from" moves the first number
    ASSERT_NE(engine().find("row0"), nullptr);
    EXPECT_EQ(engine().find("row0")->get<T_Field>()->n, 0);
    EXPECT_FLOAT_EQ(engine().find("row1")->position().x, 0.5f);
    // Numbers 0 and 1 exist and 2 does not, so starting from 0 moves the range of two down instead
    // of adding one to it.
    EXPECT_EQ(engine().find("row2"), nullptr);
    // Exactly three: the entry that describes the repeat must not leave an object of its own
    // beside its copies.
    EXPECT_EQ(engine().find("bar")->children().size(), 3u);
    // rows top to bottom, each left to right; {ii} pads to two digits
    const float want[6][2] = {{-2, 1}, {0, 1}, {2, 1}, {-2, 0}, {0, 0}, {2, 0}};
    for (int i = 1; i <= 6; ++i) {
        SCOPED_TRACE(i);
        // The 0 is written out because i stays below 10. Three columns to a row put cell04 at
        // index 3 of want, {-2, 0}, the left end of the lower row.
        SceneObject* c = engine().find("cell0" + std::to_string(i));
        ASSERT_NE(c, nullptr);
        EXPECT_FLOAT_EQ(c->position().x, want[i - 1][0]);
        EXPECT_FLOAT_EQ(c->position().y, want[i - 1][1]);
        EXPECT_EQ(c->get<T_Field>()->s, "base");
    }
}

TEST_F(Loader, LabelIsAClearChildCarryingTheText) {
    engine().loadSceneFile(core("templates_ok.json"));
    SceneObject* tag = engine().find("whip/tag");
    ASSERT_NE(tag, nullptr);
    Sprite* s = tag->get<Sprite>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->label, "whip");
    EXPECT_EQ(s->shape, Shape::Rect);
    EXPECT_EQ(s->color.a, 0) << "only the text shows";
    SceneObject* rope = engine().find("rope/tag");
    ASSERT_NE(rope, nullptr);
    Sprite* r = rope->get<Sprite>();
    EXPECT_FLOAT_EQ(rope->localPosition().y, -0.3f);
    EXPECT_NEAR(rope->localEuler().z, 90, 1e-3);
    EXPECT_FLOAT_EQ(r->labelSize, 0.2f);
    // Colour bytes are divided by 255: 0x4e is 78, or about 0.306.
    EXPECT_NEAR(r->labelColor.r, 0x4e / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(r->size.x, 0.8f);
    EXPECT_FLOAT_EQ(r->size.y, 0.26f);
    EXPECT_EQ(r->sortingOrder, 2);
}

// Without "order", the later object in the file is drawn over the earlier and the hit test
// picks it; objects made from templates and repeats take the place where they are written.
TEST_F(Loader, FileOrderGivesDrawAndHitOrderUnlessAnOrderIsSet) {
    engine().loadSceneFile(core("file_order.json"));
    engine().frame(1.0f / 60);
    DrawList l;
    l.build();
    std::vector<std::string> drawn;
    for (auto& c : l.commands())
        if (c.layer == DrawLayer::World) drawn.push_back(c.source->name + (c.kind == DrawCmd::Kind::Text ? ":text" : ""));
    EXPECT_EQ(drawn, (std::vector<std::string>{"under", "back", "card1", "card2", "top", "tag", "tag:text"}));
    Collider2D* hit = Physics2D::hitWorld({0, 0});
    ASSERT_NE(hit, nullptr);
    // tag is drawn after top, yet top is the answer: the hit test looks for colliders, so being
    // drawn last does not by itself make an object the one hit.
    EXPECT_EQ(hit->object()->name, "top");
    // No frame is run between this and the next hit test, so switching an object off has to take
    // effect on hits at once. card2, the next below top in the drawing order, then takes the hit.
    engine().find("top")->setActive(false);
    hit = Physics2D::hitWorld({0, 0});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->object()->name, "card2");
}
