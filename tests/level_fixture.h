#pragma once
// A clean engine for a test that plays real levels: progress in memory, no ads, the log
// captured and kept off the terminal.
#include <gtest/gtest.h>
#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "app/ScriptRunner.h"
#include "engine/core/SceneObject.h"
#include <string>

namespace lk {

struct LevelFixture : ::testing::Test {
    void SetUp() override {
        engine().reset();
        engine().setPrefs(Prefs::inMemory());
        AdNetwork::get().reset();
        AdNetwork::get().setMode(AdMode::Off);
        log::setCapture(true);
        log::setQuiet(true);
    }
    void TearDown() override {
        engine().raw = RawInput{};  // nothing stays held for the next case
        engine().reset();
        AdNetwork::get().reset();
        log::setCapture(false);
        log::setQuiet(false);
    }
    // Plays script lines; the result code (0: every expectation held).
    static int play(const std::string& text, std::string* message = nullptr) {
        auto parsed = script::parseScript(text, "case.txt");
        EXPECT_TRUE(parsed.ok()) << parsed.errors[0];
        auto r = script::runScript(parsed.commands, "case.txt", false);
        if (message) *message = r.message;
        return r.code;
    }
    static SceneObject* find(const std::string& path) {
        SceneObject* o = engine().findAny(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
};

}  // namespace lk
