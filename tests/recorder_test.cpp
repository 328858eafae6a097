// A recorded session replays through the input-script runner frame for frame.
#include <gtest/gtest.h>
#include <fstream>
#include <sstream>
#include "app/Recorder.h"
#include "app/ScriptRunner.h"
#include "engine/core/Engine.h"

using namespace lk;
using namespace lk::script;

namespace {

struct Sample {
    bool down;
    Vec2 pos;
    bool escape;
};

std::string readAll(const std::string& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A session: idle, a press, a drag over several frames, a pause while held, a release,
// idle, Back, idle, a tap.
std::vector<RawInput> session() {
    std::vector<RawInput> out;
    auto add = [&](bool down, Vec2 p, bool esc = false, int times = 1) {
        for (int i = 0; i < times; ++i) {
            RawInput r;
            r.mouseDown = down;
            r.mousePos = p;
            if (esc) r.keysHeld.insert("escape");
            out.push_back(r);
        }
    };
    add(false, {240, 400}, false, 30);
    add(true, {100, 200});
    for (int i = 1; i <= 12; ++i) add(true, {100.0f + i * 10, 200.0f + i * 5});
    add(true, {220, 260}, false, 20);  // held still
    add(false, {220, 260});
    add(false, {220, 260}, false, 45);
    add(false, {220, 260}, true);
    add(false, {220, 260}, false, 10);
    add(true, {300, 500});
    add(false, {300, 500});
    add(false, {300, 500}, false, 5);
    return out;
}

}  // namespace

TEST(Recorder, SessionReplaysFrameForFrame) {
    engine().reset();
    engine().loadSceneFile(std::string(LK_SOURCE_DIR) + "/tests/scenes/script/input.json");
    std::string path = std::string(LK_BINARY_DIR) + "/recorded_session.txt";
    std::vector<RawInput> frames = session();
    {
        InputRecorder rec;
        std::string err;
        ASSERT_TRUE(rec.open(path, false, err)) << err;
        rec.seed(42);
        rec.scene(engine().activeSceneName());
        for (auto& f : frames) rec.frame(f);
    }
    std::string text = readAll(path);
    ParseResult parsed = parseScript(text, path);
    ASSERT_TRUE(parsed.ok()) << parsed.errors.front() << "\n" << text;
    // the session's seed comes first, so the replay draws what the session drew
    ASSERT_FALSE(parsed.commands.empty());
    EXPECT_EQ(parsed.commands[0].op, Op::Seed);
    EXPECT_EQ(parsed.commands[0].seed, 42u);

    // replay: capture the raw input of every frame the runner plays
    engine().reset();
    std::vector<Sample> seen;
    engine().endOfFrameHooks.push_back([&] {
        seen.push_back({engine().raw.mouseDown, engine().raw.mousePos, engine().raw.keysHeld.count("escape") > 0});
    });
    // the scene line of the script points at a file scene: load it the same way first
    engine().loadSceneFile(std::string(LK_SOURCE_DIR) + "/tests/scenes/script/input.json");
    std::vector<Command> cmds;
    for (auto& c : parsed.commands)
        if (c.op != Op::Scene) cmds.push_back(c);
    RunResult r = runScript(cmds, path, false);
    ASSERT_EQ(r.code, 0) << r.message;

    ASSERT_EQ(seen.size(), frames.size()) << text;
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(seen[i].down, frames[i].mouseDown) << "frame " << i;
        if (frames[i].mouseDown) {
            EXPECT_NEAR(seen[i].pos.x, frames[i].mousePos.x, 0.05f) << "frame " << i;
            EXPECT_NEAR(seen[i].pos.y, frames[i].mousePos.y, 0.05f) << "frame " << i;
        }
        EXPECT_EQ(seen[i].escape, frames[i].keysHeld.count("escape") > 0) << "frame " << i;
    }
}
