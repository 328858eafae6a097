// Every walkthrough of the level table played one after another in one run of the engine:
// nothing a level reads (the generator, a counter, a label, a static) may depend on what ran
// before it.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "app/VerifyLevels.h"
#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "scripts/managers/ScenesManager.h"

using namespace lk;

namespace {

class WalkthroughChain : public ::testing::Test {
protected:
    void SetUp() override {
        log::setQuiet(true);
        // A door opened in one level asks for an interstitial that shows in the next one, as it
        // does for a player; walkthroughs are written for a level entered without one, so the
        // network serves none here.
        AdNetwork::get().reset();
        AdNetwork::get().setMode(AdMode::Off);
    }
    void TearDown() override {
        engine().reset();
        AdNetwork::get().reset();
        log::setQuiet(false);
    }
    static std::vector<std::string> table() {
        return {ScenesManager::levelAssociation.begin(), ScenesManager::levelAssociation.end()};
    }
    static void expectAllHold(const std::vector<LevelResult>& results, const char* order) {
        int played = 0;
        for (auto& r : results) {
            if (r.status == LevelResult::Missing) continue;
            ++played;
            EXPECT_EQ(r.status, LevelResult::Pass) << order << ", " << r.scene << " after the ones before it: " << r.message;
        }
        EXPECT_GE(played, 20) << "the table's written levels were not found";
    }
};

TEST_F(WalkthroughChain, TableOrder) {
    for (bool device : {false, true}) expectAllHold(chainLevels(table(), device), device ? "table order, device" : "table order");
}

TEST_F(WalkthroughChain, ReverseOrder) {
    auto t = table();
    std::reverse(t.begin(), t.end());
    for (bool device : {false, true}) expectAllHold(chainLevels(t, device), device ? "reverse order, device" : "reverse order");
}

}  // namespace
