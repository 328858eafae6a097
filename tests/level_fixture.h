#pragma once
// A clean engine for a test that plays real levels: progress in memory, no ads, the log
// captured and kept off the terminal.
#include <gtest/gtest.h>
#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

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
        engine().reset();
        AdNetwork::get().reset();
        log::setCapture(false);
        log::setQuiet(false);
    }
};

}  // namespace lk
