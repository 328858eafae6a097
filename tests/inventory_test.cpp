// The inventory bar of the level prefab, played through injected mouse and finger input:
// pick-up into slots, dragging out and dropping, refusal, removal and the listeners.
#include <gtest/gtest.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include "app/ScriptRunner.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"
#include "scripts/levels/Level.h"
#include "scripts/levels/inventory/Entity.h"
#include "scripts/levels/main/Exit.h"
#include "scripts/levels/inventory/Inventory.h"
#include "scripts/levels/inventory/Listeners.h"
#include "scripts/managers/ScenesManager.h"

using namespace lk;

namespace {

std::vector<std::string> heard;  // "object:message(argument)" in the order they came

struct InvProbe : Component {
    void rec(const std::string& m, const Arg& a) {
        std::string arg;
        if (auto* c = std::get_if<Component*>(&a); c && *c) arg = (*c)->object()->name;
        else if (auto* o = std::get_if<SceneObject*>(&a); o && *o) arg = (*o)->name;
        else if (auto* s = std::get_if<std::string>(&a)) arg = *s;
        heard.push_back(object()->name + ":" + m + (arg.empty() ? "" : "(" + arg + ")"));
    }
};

// World (x, y) on the screen: 80 pixels a unit around (240, 400).
Vec2 screen(float x, float y) { return {240 + 80 * x, 400 + 80 * y}; }
Vec2 slotPoint(int i) { return screen(-2.5f + (float)i, -4.3f); }  // i from 0

class Inv : public ::testing::Test {
protected:
    void SetUp() override {
        engine().reset();
        root_ = engine().root();
        engine().setPrefs(Prefs::inMemory());
        heard.clear();
        log::setQuiet(true);
    }
    void TearDown() override {
        engine().raw = RawInput{};
        engine().devicePath = false;
        engine().reset();
        log::setQuiet(false);
    }
    void load(const std::string& file, const std::string& sceneName = "Level005") {
        engine().loadSceneFile(root_ + "/tests/scenes/inventory/" + file, sceneName);
        frames(1);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) engine().frame(1.0f / 60);
    }
    static void seconds(float s) { frames((int)(s * 60 + 0.5f)); }

    // Pointer primitives on the desktop path (mouse) or the device path (finger 0).
    static void pointer(Vec2 p, bool down) {
        if (engine().devicePath) {
            engine().raw.fingers.clear();
            engine().raw.fingers.push_back({0, p, down});
        } else {
            engine().raw.mousePos = p;
            engine().raw.mouseDown = down;
        }
    }
    static void release() {
        if (engine().devicePath) {
            for (auto& f : engine().raw.fingers) f.down = false;
            frames(1);
            engine().raw.fingers.clear();
            frames(1);
        } else {
            engine().raw.mouseDown = false;
            frames(1);
        }
    }
    static void press(Vec2 p) { pointer(p, true); frames(1); }
    static void moveTo(Vec2 from, Vec2 to, int steps) {
        for (int i = 1; i <= steps; ++i) {
            pointer(from + (to - from) * ((float)i / steps), true);
            frames(1);
        }
    }
    static void tap(Vec2 p) { press(p); release(); }
    static void drag(Vec2 from, Vec2 to, int steps = 6) {
        press(from);
        moveTo(from, to, steps);
        release();
    }

    static SceneObject* obj(const char* path) { return engine().findAny(path); }
    static Entity* item(const char* name) { return obj(name)->get<Entity>(); }
    static Inventory* bar() { return obj("Inventory")->get<Inventory>(); }
    static InventorySlot* slot(int i) { return bar()->getSlots().at(i); }
    static int plays(const char* path) { return obj(path)->get<AudioSource>()->playCount(); }
    static bool has(const std::string& line) {
        for (auto& h : heard)
            if (h == line) return true;
        return false;
    }
    // Picks an item up by tapping it and lets the pop-in finish.
    static void pick(const char* name) {
        SceneObject* o = obj(name);
        tap(Vec2(Camera::main()->worldToScreen(o->position())));
        seconds(0.8f);
    }
    std::string root_;
};

TEST_F(Inv, BarCollectsItsSlotsAndLabelsTheDoor) {
    load("items.json", ScenesManager::levelAssociation[11]);  // the twelfth level
    ASSERT_EQ(bar()->getSlots().size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(slot(i)->object()->name, "slot" + std::to_string(i + 1));
    EXPECT_EQ(obj("door_number")->get<Text>()->text, "DOOR 12");
    EXPECT_TRUE(bar()->isPossiblePickUp());
    EXPECT_EQ(bar()->getActiveEntity(), nullptr);
    EXPECT_EQ(bar()->removeActiveEntity(), nullptr);  // no slot active: nothing happens
}

// The slots are triggers: a body that falls onto the bar passes them, over a slot or into
// the narrow gap between two, instead of coming to rest on (or lodged between) them.
TEST_F(Inv, AFallingBodyDoesNotCollideWithTheSlots) {
    load("items.json");
    for (int i = 0; i < 6; ++i) {
        Collider2D* c = slot(i)->object()->get<Collider2D>();
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->isTrigger) << slot(i)->object()->name;
    }
    struct Case { const char* what; float x, width; };
    for (const Case& c : {Case{"over slot1", -2.5f, 0.4f}, Case{"into the gap of slots 1 and 2", -2.0f, 0.14f}}) {
        SCOPED_TRACE(c.what);
        SceneObject* crate = engine().createObject("crate");
        crate->setPosition({c.x, -3.2f, -1});
        crate->add<BoxCollider2D>()->size = {c.width, 0.3f};
        crate->add<Rigidbody2D>();
        seconds(1.5f);
        EXPECT_LT(crate->position().y, -6.0f) << "it fell past the bar";
        engine().destroy(crate);
        frames(1);
    }
}

TEST_F(Inv, TapPicksUpIntoTheFirstFreeSlotWithThePopInAnimation) {
    load("items.json");
    SceneObject* key = obj("key");
    tap(screen(-2, 1));
    EXPECT_TRUE(item("key")->IsInInventory());
    EXPECT_EQ(key->parent(), slot(0)->object());
    EXPECT_EQ(key->layer, InventorySlot::LAYER_GUI);
    EXPECT_EQ(key->get<Sprite>()->sortingOrder, 1);
    EXPECT_EQ(plays("Inventory"), 1);
    EXPECT_TRUE(has("key:OnInventoryPickUp"));
    EXPECT_FLOAT_EQ(slot(0)->entityInvScale.x, 70.0f / 60.0f);  // 0.6 units wide -> 60
    EXPECT_EQ(slot(0)->entityInvScale.z, 1.0f);

    // It pops to twice its size while it stays where it was, then flies into the slot.
    seconds(0.1f);
    EXPECT_GT(key->localScale().x, 1.2f);
    EXPECT_NEAR(key->position().y, 1.0f, 1e-4f);
    seconds(0.12f);
    EXPECT_NEAR(key->localScale().x, 2.0f, 0.02f);
    EXPECT_LT(key->position().y, 1.0f);
    seconds(0.6f);
    EXPECT_NEAR(glm::length(key->localPosition()), 0.0f, 1e-5f);
    EXPECT_NEAR(key->localScale().x, 70.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(key->localScale().y, 70.0f / 60.0f, 1e-5f);
    EXPECT_EQ(key->localScale().z, 1.0f);

    // Untouchable now: a tap where it was reaches nothing, one on its slot only the slot.
    EXPECT_EQ(Physics2D::hitScreen(screen(-2, 1)), nullptr);
    EXPECT_EQ(Physics2D::hitScreen(slotPoint(0))->object(), slot(0)->object());

    // The next item goes to the next slot; a dynamic body turns kinematic in the bar.
    pick("spoon");
    EXPECT_EQ(obj("spoon")->parent(), slot(1)->object());
    EXPECT_TRUE(obj("spoon")->get<Rigidbody2D>()->isKinematic());
    // Tapping the slot of an item that is in the bar does not pick it up again.
    EXPECT_FALSE(item("key")->PickUp());
    EXPECT_FALSE(bar()->push(item("key")));
    EXPECT_TRUE(slot(2)->isEmpty());
    tap(slotPoint(0));
    EXPECT_EQ(obj("key")->parent(), slot(0)->object());
    EXPECT_EQ(plays("Inventory"), 2);
}

TEST_F(Inv, AFullBarRefusesAndLeavesTheItemAsItWas) {
    load("items.json");
    // Fill five slots with copies of the key; one slot stays free.
    for (int i = 0; i < 5; ++i) {
        SceneObject* copy = engine().instantiate(obj("key"));
        copy->name = "key" + std::to_string(i);
        ASSERT_TRUE(copy->get<Entity>()->PickUp());
        EXPECT_EQ(copy->parent(), slot(i)->object());
    }
    EXPECT_TRUE(item("spoon")->isPossiblePickUp());
    EXPECT_TRUE(item("spoon")->PickUp());  // the last free slot
    EXPECT_EQ(obj("spoon")->parent(), slot(5)->object());
    EXPECT_FALSE(bar()->isPossiblePickUp());

    SceneObject* gem = obj("gem");  // inactive, placed at (5, 5)
    EXPECT_FALSE(item("gem")->isPossiblePickUp());
    EXPECT_FALSE(item("gem")->PickUp());
    EXPECT_FALSE(gem->activeSelf());
    EXPECT_EQ(gem->parent(), nullptr);
    // The chest checks first and so neither hides itself nor shows the gem.
    tap(screen(-2, -1.5f));
    EXPECT_TRUE(obj("chest")->activeSelf());
    EXPECT_FALSE(gem->activeSelf());
    tap(screen(-2, 1));  // the key itself: bar full
    EXPECT_FALSE(item("key")->IsInInventory());
    EXPECT_EQ(obj("key")->parent(), nullptr);
    EXPECT_EQ(obj("key")->position(), Vec3(-2, 1, 0));
}

TEST_F(Inv, ChestHandsOverAnInactiveItemAndCanBeLocked) {
    load("items.json");
    obj("chest")->get<PickUpInventory>()->isLocked = true;
    tap(screen(-2, -1.5f));
    EXPECT_TRUE(obj("chest")->activeSelf());
    EXPECT_FALSE(obj("gem")->activeSelf());

    obj("chest")->get<PickUpInventory>()->isLocked = false;
    tap(screen(-2, -1.5f));
    EXPECT_FALSE(obj("chest")->activeSelf());
    EXPECT_TRUE(obj("gem")->activeInHierarchy());
    EXPECT_EQ(obj("gem")->parent(), slot(0)->object());
    EXPECT_TRUE(has("probe:note(gem)"));  // its OnInventoryPickUpListener ran
}

TEST_F(Inv, PickUpSwitchAndTouchMethod) {
    load("items.json");
    tap(screen(2, 1));  // the coin does not pick up on a tap
    EXPECT_FALSE(item("coin")->IsInInventory());
    item("coin")->clickToPickUpTurnOn();
    tap(screen(2, 1));
    EXPECT_TRUE(item("coin")->IsInInventory());

    // A chest that acts on touch-down hands over before the release.
    auto* chest = obj("chest")->get<PickUpInventory>();
    chest->touchMethod = TouchMethod::OnTouchDown;
    chest->hideAfterPickUp = false;
    chest->entityPosition = Vec3(0.5f, 0.5f, 0);
    press(screen(-2, -1.5f));
    EXPECT_TRUE(item("gem")->IsInInventory());
    EXPECT_TRUE(obj("chest")->activeSelf());
    release();
}

struct DropCase {
    const char* name;
    Vec2 to;              // release point
    const char* message;  // expected on the receiver, or "" for none
    int slotPlays;        // slot sound: touch-down, plus the drop when over something
};

TEST_F(Inv, DraggedItemIsDroppedOnWhatLiesUnderTheReleaseAndReturns) {
    const DropCase cases[] = {
        {"on the lock", screen(0, -1.5f), "probe:note(lock)", 2},
        {"on nothing", screen(0, 2), "", 1},
        {"on its own slot", slotPoint(0), "", 2},
        {"on another slot", slotPoint(3), "", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        load("items.json");
        pick("key");
        drag(slotPoint(0), c.to);
        EXPECT_EQ(std::string(c.message).empty() ? heard.size() == 1 : has(c.message), true);  // 1: the pick-up
        EXPECT_EQ(plays("Inventory/slot1"), c.slotPlays);
        EXPECT_EQ(obj("key")->parent(), slot(0)->object());
        EXPECT_EQ(obj("key")->localPosition(), Vec3(0, 0, 0));
        EXPECT_TRUE(item("key")->IsInInventory());
        EXPECT_FALSE(slot(0)->IsActive());
    }
}

TEST_F(Inv, ItemFollowsThePointerFromTheSlotCentre) {
    for (bool device : {false, true}) {
        SCOPED_TRACE(device ? "device" : "desktop");
        SetUp();
        engine().devicePath = device;
        load("items.json");
        pick("key");
        // Grab the slot off-centre: the item keeps that offset and the slot's depth.
        Vec2 grab = slotPoint(0) + Vec2(16, 8);
        press(grab);
        EXPECT_TRUE(slot(0)->IsActive());
        EXPECT_EQ(bar()->getActiveEntity(), obj("key"));
        moveTo(grab, grab + Vec2(80, 240), 4);
        Vec3 p = obj("key")->position();
        EXPECT_NEAR(p.x, -2.5f + 1.0f, 1e-4f);
        EXPECT_NEAR(p.y, -4.3f + 3.0f, 1e-4f);
        EXPECT_NEAR(p.z, -1.0f, 1e-4f);
        release();
        EXPECT_FALSE(slot(0)->IsActive());
        EXPECT_NEAR(glm::length(obj("key")->position() - slot(0)->object()->position()), 0.0f, 1e-5f);
    }
}

TEST_F(Inv, ScaleOnTouchDownShowsTheSceneScaleWhileDragged) {
    load("items.json");
    pick("spoon");
    Vec3 inBar = obj("spoon")->localScale();
    EXPECT_NEAR(inBar.x, 0.5f, 1e-5f);  // 1.4 units tall -> 140
    press(slotPoint(0));
    EXPECT_EQ(obj("spoon")->localScale(), slot(0)->entitySceneScale);
    moveTo(slotPoint(0), screen(0, 0), 3);
    release();
    EXPECT_EQ(obj("spoon")->localScale(), slot(0)->entityInvScale);
}

TEST_F(Inv, TappingAnEmptySlotDoesNothing) {
    load("items.json");
    tap(slotPoint(2));
    EXPECT_FALSE(slot(2)->IsActive());
    EXPECT_EQ(plays("Inventory/slot3"), 0);
    EXPECT_TRUE(heard.empty());
}

TEST_F(Inv, ListenerRefusesOtherItemsAndIgnoresDropsWhenSwitchedOff) {
    load("items.json");
    pick("key");
    pick("spoon");
    drag(slotPoint(1), screen(0, -1.5f));  // the spoon on the lock
    EXPECT_FALSE(has("probe:note(lock)"));
    EXPECT_EQ(obj("spoon")->parent(), slot(1)->object());

    obj("lock")->get<InventoryListener>()->touchableDisable();
    drag(slotPoint(0), screen(0, -1.5f));
    EXPECT_FALSE(has("probe:note(lock)"));
    // Taps on a listener never run its list.
    obj("lock")->get<InventoryListener>()->touchableEnable();
    tap(screen(0, -1.5f));
    EXPECT_FALSE(has("probe:note(lock)"));

    obj("lock")->get<InventoryListener>()->playInventorySound = true;
    drag(slotPoint(0), screen(0, -1.5f));
    EXPECT_TRUE(has("probe:note(lock)"));
    EXPECT_TRUE(has("lock:OnInventoryAction"));
    EXPECT_EQ(plays("key"), 1);  // its own sound
    EXPECT_EQ(obj("key")->parent(), slot(0)->object());  // accepted, but not used up
}

TEST_F(Inv, RemoveAfterUsageFreesTheSlotAndTheItemCanComeBack) {
    load("items.json");
    auto* lock = obj("lock")->get<InventoryListener>();
    lock->removeAfterUsage = true;
    pick("key");
    pick("spoon");
    Vec2 size = item("key")->savedSize();
    EXPECT_EQ(size, Vec2(0.6f, 0.3f));
    drag(slotPoint(0), screen(0, -1.5f));
    SceneObject* key = obj("key");
    EXPECT_TRUE(slot(0)->isEmpty());
    EXPECT_FALSE(key->activeSelf());
    EXPECT_EQ(key->parent(), nullptr);
    EXPECT_EQ(key->layer, InventorySlot::LAYER_DEFAULT);
    EXPECT_EQ(key->get<BoxCollider2D>()->size, size);
    EXPECT_EQ(key->get<Sprite>()->sortingOrder, 0);
    EXPECT_FALSE(item("key")->IsInInventory());
    EXPECT_EQ(obj("spoon")->parent(), slot(1)->object());

    // Shown again, it can be picked up, into the first slot again.
    key->setActive(true);
    EXPECT_TRUE(item("key")->PickUp());
    EXPECT_EQ(key->parent(), slot(0)->object());
}

TEST_F(Inv, UsedUpItemStaysHiddenAndCannotBePickedUpAgain) {
    load("listeners.json");
    pick("key");
    drag(slotPoint(0), screen(0, -1.5f));  // the bin calls removeActiveEntity
    SceneObject* key = obj("key");
    EXPECT_TRUE(slot(0)->isEmpty());
    EXPECT_FALSE(key->activeSelf());
    EXPECT_EQ(key->parent(), nullptr);
    EXPECT_TRUE(item("key")->IsInInventory());
    EXPECT_FALSE(item("key")->isPossiblePickUp());
    key->setActive(true);
    EXPECT_FALSE(item("key")->PickUp());
}

TEST_F(Inv, EntityPutInPositionShowsTheDroppedItemInTheScene) {
    load("listeners.json");
    pick("key");
    drag(slotPoint(0), screen(-2, -1.5f));
    SceneObject* key = obj("key");
    EXPECT_EQ(obj("shelf")->get<EntityPutInPosition>()->lastEntity(), key);
    EXPECT_TRUE(key->activeSelf());
    EXPECT_EQ(key->parent(), nullptr);
    EXPECT_EQ(key->position(), Vec3(1, 2, 0));
    EXPECT_FALSE(item("key")->IsInInventory());
    EXPECT_TRUE(slot(0)->isEmpty());
    // Touchable again: a tap there picks it up.
    tap(screen(1, 2));
    EXPECT_EQ(key->parent(), slot(0)->object());
    // With no slot active it does nothing.
    obj("shelf")->get<EntityPutInPosition>()->execute();
    EXPECT_EQ(key->parent(), slot(0)->object());
}

TEST_F(Inv, OnlyTheDroppedItemLeavesTheBar) {
    load("items.json");
    pick("key");
    pick("spoon");
    EXPECT_FALSE(item("key")->removeFromInventory());  // no slot active
    press(slotPoint(1));  // the spoon is being dragged
    EXPECT_FALSE(item("key")->removeFromInventory());
    item("key")->putTooPosition(Vec3(0.2f, 0, 0));
    EXPECT_EQ(obj("key")->parent(), slot(0)->object());
    EXPECT_TRUE(item("key")->IsInInventory());
    // merge: the item on the pointer goes, the other stays.
    EXPECT_FALSE(item("key")->merge(item("spoon")));
    EXPECT_TRUE(slot(1)->isEmpty());
    EXPECT_FALSE(item("spoon")->IsInInventory());
    EXPECT_EQ(obj("key")->parent(), slot(0)->object());
    EXPECT_FALSE(obj("spoon")->get<Rigidbody2D>()->isKinematic());
    release();
}

TEST_F(Inv, DraggedItemReportsWhatItIsOver) {
    load("listeners.json");
    pick("key");   // tests the pointer
    pick("hook");  // tests one unit above its own position
    press(slotPoint(0));
    moveTo(slotPoint(0), screen(2, -1.5f), 4);
    release();
    EXPECT_TRUE(has("target:OnInventoryDrag(key)"));
    heard.clear();
    press(slotPoint(1));
    moveTo(slotPoint(1), screen(2, -2.5f), 4);  // the item one below the target: its test point on it
    EXPECT_TRUE(has("target:OnInventoryDrag(hook)"));
    release();
    EXPECT_FALSE(has("target:OnInventoryClick(hook)"));  // released over nothing
}

TEST_F(Inv, ItemListenerTakesOnlyItsItem) {
    load("listeners.json");
    drag(screen(-1, 3), screen(0, 3));  // the pebble
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(obj("pebble")->activeSelf());
    drag(screen(-2, 3), screen(0, 3));  // the plug
    EXPECT_TRUE(has("hole:OnItemAction"));
    EXPECT_TRUE(has("hole:note(plugged)"));
    EXPECT_FALSE(obj("plug")->activeSelf());
    EXPECT_FALSE(obj("hole")->get<Collider2D>()->enabled());
    EXPECT_EQ(plays("hole"), 1);
}

TEST_F(Inv, ScriptHookFindsTheSlotOfAnItem) {
    load("items.json");
    ASSERT_TRUE(scriptHooks().inventorySlotOf);
    EXPECT_EQ(scriptHooks().inventorySlotOf("key"), nullptr);
    pick("spoon");
    pick("key");
    EXPECT_EQ(scriptHooks().inventorySlotOf("key"), slot(1)->object());
}

// The framework's key-and-door scene played by its input script, as level 1 of a build whose
// level 2 is a stand-in scene.
class KeyDoor : public Inv {
protected:
    script::RunResult play(const std::string& text, bool device) {
        engine().devicePath = device;  // the touch engine picks its input path when it starts
        engine().loadSceneFile(root_ + "/tests/scenes/framework/key_door.json", "Level005");
        engine().setRoot(root_ + "/tests/scenes/framework/root");
        auto parsed = script::parseScript(text, "key_door.txt");
        EXPECT_TRUE(parsed.ok());
        auto r = script::runScript(parsed.commands, "key_door.txt", device);
        engine().setRoot(root_);
        return r;
    }
    static std::string file(const std::string& path) {
        std::ifstream in(path);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(KeyDoor, WalkthroughOpensTheDoorWithTheKeyAndGoesOn) {
    const std::string text = file(root_ + "/tests/scenes/framework/key_door.txt");
    ASSERT_FALSE(text.empty());
    for (bool device : {false, true}) {
        SCOPED_TRACE(device ? "device" : "desktop");
        SetUp();
        auto r = play(text, device);
        EXPECT_EQ(r.code, 0) << r.message;
        EXPECT_EQ(engine().activeSceneName(), "Level020");
        EXPECT_EQ(engine().prefs().getInt("LastLevel", -1), 2);
    }
}

TEST_F(KeyDoor, WrongScriptsFailOnTheirLine) {
    struct Case { const char* text; const char* message; } cases[] = {
        {"tap key\nwait 1\nuse spoon on Exit\n", "key_door.txt:3: item 'spoon' is not in the inventory"},
        {"use key on Exit\n", "key_door.txt:1: item 'key' is not in the inventory"},
        {"tap key\nwait 1\nuse key on floor\nexpect open\n",
         "key_door.txt:4: the exit door is not open (expected open, found closed)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SetUp();
        auto r = play(c.text, false);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.message, c.message);
    }
}

}  // namespace

using lk::Component;
LK_CLASS(InvProbe, lk::Component);
// One recorder for every message: it learns which one from the operation's name.
[[maybe_unused]] static const bool invProbeOps = [] {
    for (const char* m : {"OnInventoryPickUp", "OnInventoryRemove", "OnInventoryAction", "OnItemAction"})
        lk::addOp(lk_class_InvProbe, m, 0, [](Component* c, const Arg&, const lk::OpInfo& op) {
            static_cast<InvProbe*>(c)->rec(op.name, {});
        });
    for (const char* m : {"OnInventoryClick", "OnInventoryDrag", "note"})
        lk::addOp(lk_class_InvProbe, m, 1, [](Component* c, const Arg& a, const lk::OpInfo& op) {
            static_cast<InvProbe*>(c)->rec(op.name, a);
        });
    return true;
}();

// What a level's own script uses of the bar, the door and its sounds (scripts/levels/Level.h).
TEST_F(Inv, LevelFacadeUsesTheBarTheDoorAndSounds) {
    load("items.json");
    int before = plays("key");
    EXPECT_TRUE(level::play(obj("key")));
    EXPECT_EQ(plays("key"), before + 1);
    EXPECT_FALSE(level::play(obj("coin"))) << "no audio source";
    EXPECT_FALSE(level::play(nullptr));

    EXPECT_FALSE(level::hasItem("key"));
    EXPECT_EQ(level::activeItem(), nullptr);
    EXPECT_EQ(level::useUpItem(), nullptr) << "nothing in use";

    EXPECT_TRUE(level::addItem(obj("key")));
    EXPECT_TRUE(level::addItem(obj("spoon")));
    EXPECT_TRUE(level::hasItem("key"));
    EXPECT_EQ(slot(0)->get(), item("key"));
    EXPECT_EQ(slot(1)->get(), item("spoon"));
    EXPECT_FALSE(level::addItem(obj("key"))) << "already in the bar";
    EXPECT_FALSE(level::addItem(obj("chest"))) << "no item";
    EXPECT_FALSE(level::addItem(nullptr));

    // the key dragged out of its slot is the item in use; only it can be used up or dropped
    press(slotPoint(0));
    moveTo(slotPoint(0), screen(0, 0), 3);
    EXPECT_EQ(level::activeItem(), obj("key"));
    EXPECT_FALSE(level::removeItem(obj("spoon")));
    EXPECT_EQ(level::useUpItem(), obj("key"));
    EXPECT_FALSE(level::hasItem("key"));
    EXPECT_TRUE(level::hasItem("spoon"));
    release();

    press(slotPoint(1));
    moveTo(slotPoint(1), screen(0, 0), 3);
    EXPECT_TRUE(level::removeItem(obj("spoon")));
    EXPECT_FALSE(level::hasItem("spoon"));
    EXPECT_FALSE(obj("spoon")->activeSelf()) << "back in the scene, hidden";
    release();

    ASSERT_NE(level::exit(), nullptr);
    level::openExit(0.5f);
    EXPECT_FALSE(level::exit()->isOpened);
    seconds(0.6f);
    EXPECT_TRUE(level::exit()->isOpened);

    load("items.json");
    level::openExit();
    EXPECT_TRUE(level::exit()->isOpened) << "no delay: at once";
}
