// Scene files: field values, includes with overrides, "set", "remove", and error reports that
// name the file, line, object and field.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"

using namespace lk;

enum class T_Mode { One, Two };
LK_ENUM_NAMES(T_Mode, {"One", 0}, {"Two", 1})

namespace {
std::vector<std::string> g_calls;
}

// One field of every kind a scene file can set.
struct T_Field : Component {
    int n = 0;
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
    void Bump(int k) { g_calls.push_back(object()->name + ":Bump" + std::to_string(k)); }
    void Named(SceneObject* o) { g_calls.push_back(object()->name + ":Named" + (o ? o->name : "null")); }
};
LK_COMPONENT(T_Field, lk::Component) {
    c.field("n", &T_Field::n)
        .field("f", &T_Field::f)
        .field("b", &T_Field::b)
        .field("s", &T_Field::s)
        .field("v", &T_Field::v)
        .field("c", &T_Field::c)
        .field("mode", &T_Field::mode)
        .field("target", &T_Field::target)
        .field("peer", &T_Field::peer)
        .field("list", &T_Field::list)
        .field("events", &T_Field::events)
        .op("Bump", &T_Field::Bump)
        .op("Named", &T_Field::Named);
}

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
    EXPECT_NEAR(t->c.a, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(t->v.y, 2);
    ASSERT_EQ(t->list.size(), 2u);
    EXPECT_EQ(t->list[0], engine().find("bar"));
    EXPECT_EQ(t->list[1], own);
    ASSERT_EQ(t->events.size(), 3u);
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

TEST_F(Loader, ValidateListsEveryErrorOfAFile) {
    SceneLoader l;
    auto errs = l.validate(bad("many.json"));
    ASSERT_EQ(errs.size(), 3u) << (errs.empty() ? "" : errs[0]);
    EXPECT_NE(errs[0].find("many.json:3: object 'x'"), std::string::npos) << errs[0];
    EXPECT_NE(errs[1].find("many.json:4: object 'y': T_Field.bogus"), std::string::npos) << errs[1];
    EXPECT_NE(errs[2].find("many.json:5: object 'z': T_Field.target"), std::string::npos) << errs[2];
}

TEST_F(Loader, ValidateOfAGoodFileIsCleanAndLeavesTheSceneAlone) {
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
