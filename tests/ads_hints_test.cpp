// The ads service and the level hints, driven by the engine's clock and the simulated network.
#include <filesystem>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <set>
#include "engine/ads/AdNetwork.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/text/Text.h"
#include "engine/ui/Ui.h"
#include "scripts/Help/LevelsHelp.h"
#include "scripts/managers/AdsManager.h"
#include "scripts/managers/ScenesManager.h"

using namespace lk;

namespace {

// Built from a compile-time path, so the tests find their scenes from whatever directory they are
// started in.
const std::string kDir = std::string(LK_SOURCE_DIR) + "/tests/scenes/ads/";

struct AdsFixture : ::testing::Test {
    std::string savedRoot;
    void SetUp() override {
        // Some tests point the engine at another root, and TearDown puts this one back for the
        // tests that follow.
        savedRoot = engine().root();
        engine().reset();
        AdNetwork::get().reset();
        AdNetwork::get().setMode(AdMode::Test);
        // No player is there to press the close button, so full-screen ads have to go away by
        // themselves.
        AdNetwork::get().setAutoDismiss(3.0);
        log::setCapture(true);
    }
    void TearDown() override {
        engine().reset();
        AdNetwork::get().reset();
        engine().setRoot(savedRoot);
        log::setCapture(false);
    }
    void run(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame: 0.45 s gives 27 frames even if
        // the product lands slightly below 27. The frames drive the game and the network together.
        for (int i = 0, n = (int)(seconds * 60 + 0.5); i < n; ++i) engine().frame(1.0f / 60);
    }
    bool logged(const std::string& part) {
        for (auto& l : log::captured())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Goes through the UI at the object's own screen point, as a real press would. A failed ASSERT
    // leaves just this helper, and the calling test carries on.
    void click(const std::string& path) {
        SceneObject* o = engine().find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(ui::clickAt(ui::screenPointOf(o))) << path;
    }
};

}  // namespace

TEST_F(AdsFixture, InterstitialIsPacedByGameTime) {
    engine().loadSceneFile(kDir + "banner.json");
    AdsManager* ads = AdsManager::Instance();
    run(1.2);  // loaded after 1 s
    ASSERT_TRUE(ads->loadedInterstitial);

    ads->ShowInterstitialDelayed();
    // The checks sit on both sides of the 1.5 s delay, at 1.4 s and at 1.6 s.
    run(1.4);
    EXPECT_FALSE(AdNetwork::get().fullscreenShowing()) << "shows 1.5 s after it is asked for";
    run(0.2);
    ASSERT_TRUE(AdNetwork::get().fullscreenShowing());
    EXPECT_LT(ads->lastInterstitalShowed, 0.5f);
    // The ad lasts 3 s and a replacement is requested after it, which needs another second to
    // load. The run of 1.2 s below covers that.
    run(3.2);  // dismissed, a new one requested and loaded
    EXPECT_FALSE(AdNetwork::get().fullscreenShowing());
    run(1.2);
    ASSERT_TRUE(ads->loadedInterstitial);

    // 60 s later: too soon
    run(60);
    ads->ShowInterstitialAds();
    run(0.1);
    EXPECT_FALSE(AdNetwork::get().fullscreenShowing());

    // paused time does not count
    float before = ads->lastInterstitalShowed;
    // With the time scale at 0 the frames still run, but game time stands still, and the counter
    // between ads is kept in game time.
    engine().timeScale = 0;
    run(100);
    EXPECT_FLOAT_EQ(ads->lastInterstitalShowed, before);
    ads->ShowInterstitialAds();
    run(0.1);
    EXPECT_FALSE(AdNetwork::get().fullscreenShowing()) << "100 s in the paused menu are not play";
    engine().timeScale = 1;
    // Brings the counter to 120.5 s of play, whatever it read before: from 61, for example, this
    // runs another 59.5 s.
    run(120.5 - before);
    ads->ShowInterstitialAds();
    EXPECT_TRUE(AdNetwork::get().fullscreenShowing());
}

TEST_F(AdsFixture, NothingLoadedShowsNothingAndKeepsTheCounter) {
    // Set before the scene loads, so that the manager's first requests already go unfilled.
    AdNetwork::get().setMode(AdMode::Off);
    engine().loadSceneFile(kDir + "banner.json");
    AdsManager* ads = AdsManager::Instance();
    run(5);
    // After about 5 s without an ad this is well above zero. Had the failed attempt restarted the
    // counter, it would read about 0.5 below and fail the comparison.
    float before = ads->lastInterstitalShowed;
    ads->ShowInterstitialAds();
    ads->ShowRewardedAd();
    run(0.5);
    EXPECT_FALSE(AdNetwork::get().fullscreenShowing());
    EXPECT_GT(ads->lastInterstitalShowed, before) << "the counter was not reset";
    EXPECT_FALSE(ads->IsRewardedAdsRedy());
    // failing loads are answered no sooner than the network's delay: no request storm
    EXPECT_LE(AdNetwork::get().requestCount(AdFormat::Interstitial), 7);
    EXPECT_GE(AdNetwork::get().requestCount(AdFormat::Interstitial), 4);
}

TEST_F(AdsFixture, FlakyNetworkNeverStopsPlay) {
    AdNetwork::get().setMode(AdMode::Flaky);
    AdNetwork::get().setFailureShare(0.5);
    engine().loadSceneFile(kDir + "banner.json");
    AdsManager* ads = AdsManager::Instance();
    for (int round = 0; round < 20; ++round) {
        // 1.7 s leaves time for a load, and the 3.5 s further down outlast the 3 s of an ad.
        // Twenty rounds of 5.2 s make 104 s of real time, hence the bound of 100 below.
        run(1.7);
        ads->ShowInterstitialAds();
        ads->ShowRewardedAd();
        run(3.5);
        ads->lastInterstitalShowed = 120;  // let every round try again
    }
    EXPECT_FALSE(AdNetwork::get().fullscreenShowing());
    EXPECT_GT(engine().unscaledTime(), 100.0);
    EXPECT_GT(engine().time(), 30.0) << "the game clock runs between ads";
    EXPECT_GT(AdNetwork::get().requestCount(AdFormat::Interstitial), 10) << "released ads are requested again";
}

TEST_F(AdsFixture, HideBannerFailureIsLoggedWithItsText) {
    engine().loadSceneFile(kDir + "banner.json");
    AdsManager* ads = AdsManager::Instance();
    run(0.1);
    // Leaves the manager without a banner, so hiding it has to fail. The failure must end up in
    // the log and not escape to the caller.
    ads->adBanner.reset();
    ads->HideBanner();
    EXPECT_TRUE(logged("AdsManager Error: adBanner.Hide()"));
    EXPECT_TRUE(logged("AdsManager.Instance call"));
}

TEST_F(AdsFixture, KeepBannerHiddenHidesAgainEveryTwoSeconds) {
    engine().loadSceneFile(kDir + "banner.json");
    run(0.1);
    AdsManager* ads = AdsManager::Instance();
    ads->ShowBanner();
    run(1.2);  // the fresh banner loaded and shows
    ASSERT_TRUE(ads->adBanner);
    EXPECT_TRUE(ads->adBanner->onScreen());
    // 0.1 + 1.2 + 1.0 s make 2.3 s since the scene began, which is past the first repeat of the
    // hiding.
    run(1.0);  // just over 2 s since the scene began
    EXPECT_FALSE(ads->adBanner->onScreen());
    // The banner is hidden and not destroyed, so it can be shown again without a new load.
    EXPECT_TRUE(ads->adBanner->isLoaded());
}

TEST_F(AdsFixture, HintOpensWhenTheRewardedAdShowsAndReopensWithoutOne) {
    // The root decides where the hint files are read from, and the language picks the file, so
    // both are set before the scene loads.
    engine().setRoot(kDir + "root");
    engine().prefs().setInt("LastLevel", 7);
    engine().systemLanguage = "English";
    engine().loadSceneFile(kDir + "help.json");
    run(0.1);
    SceneObject* button = engine().findAny("Canvas/helpButton");
    SceneObject* panel = engine().findAny("Canvas/helpPanel");
    EXPECT_FALSE(button->activeSelf()) << "no rewarded ad yet";
    EXPECT_FALSE(panel->activeSelf());
    run(4.5);  // loaded after 1 s, the button polls every 2 s
    ASSERT_TRUE(button->activeSelf());

    click("Canvas/helpButton");
    EXPECT_TRUE(AdNetwork::get().fullscreenShowing());
    // The panel opens on the ad's opened event, which needs a tick after the press to be
    // delivered.
    run(0.1);
    EXPECT_TRUE(panel->activeSelf()) << "the hint opens when the ad is shown";
    auto* label = engine().findAny("Canvas/helpPanel/scroll/stage/label")->get<Text>();
    EXPECT_EQ(label->text, "Look under the mat.") << "level 7 reads key 7; a repeated key keeps the first";
    EXPECT_TRUE(logged("appears again"));
    EXPECT_FALSE(button->activeSelf());
    run(3.5);  // auto-dismissed
    EXPECT_FALSE(AdNetwork::get().fullscreenShowing());
    // Gives the panel time to finish its move, so that its resting height can be compared.
    run(0.6);
    EXPECT_NEAR(panel->localPosition().y, 130, 0.01);

    click("Canvas/helpPanel/closeButton");
    // 0.45 s is still short of the 0.51 s after which the panel closes, and the 0.1 s below passes
    // it.
    run(0.45);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(button->activeSelf()) << "hidden while the panel is open";
    run(0.1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(button->activeSelf()) << "back 0.51 s after closing";

    // Taken before the second press, so the comparison below shows that reopening the hint asks
    // the network for nothing.
    int shownBefore = AdNetwork::get().requestCount(AdFormat::Rewarded);
    click("Canvas/helpButton");
    EXPECT_FALSE(AdNetwork::get().fullscreenShowing()) << "no second ad for the same visit";
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(AdNetwork::get().requestCount(AdFormat::Rewarded), shownBefore);
}

// The hint button is hidden on a press; when no ad can be shown it must come back.
TEST_F(AdsFixture, HintButtonComesBackWhenNoRewardedAdShows) {
    engine().setRoot(kDir + "root");
    engine().prefs().setInt("LastLevel", 7);
    engine().systemLanguage = "English";
    // Covers two ways of ending up without an ad: none is in the manager's hands, or one is held
    // but refuses to show.
    for (const char* failure : {"none held", "failed to show"}) {
        SCOPED_TRACE(failure);
        AdNetwork::get().reset();
        AdNetwork::get().setMode(AdMode::Test);
        AdNetwork::get().setAutoDismiss(3.0);
        engine().reset();
        // Set again because the engine has just been reset inside the loop.
        engine().prefs().setInt("LastLevel", 7);
        engine().loadSceneFile(kDir + "help.json");
        run(4.5);
        SceneObject* button = engine().findAny("Canvas/helpButton");
        SceneObject* panel = engine().findAny("Canvas/helpPanel");
        ASSERT_TRUE(button->activeSelf());
        if (std::string(failure) == "none held") {
            // the visit's one ad is watched; the network stops filling, and the next visit
            // finds the service ready but holding nothing
            AdNetwork::get().setMode(AdMode::Off);
            click("Canvas/helpButton");
            // Long enough for the 3 s ad to go away and for the replacement request to come back
            // unfilled.
            run(4);
            ASSERT_FALSE(AdNetwork::get().fullscreenShowing());
            ASSERT_FALSE(AdsManager::Instance()->loadedRewardedAd);
            engine().loadSceneFile(kDir + "help.json");
            run(4.5);
            // Loading the scene again builds new objects, so the pointers fetched from the
            // previous one must not be used any more.
            button = engine().findAny("Canvas/helpButton");
            panel = engine().findAny("Canvas/helpPanel");
            ASSERT_TRUE(button->activeSelf());
        } else {
            AdNetwork::get().setMode(AdMode::Flaky);
            // A share of 1.0 makes each show fail. The ad was filled earlier in test mode, so the
            // button is visible and the failure comes at the press.
            ASSERT_TRUE(AdNetwork::get().setFailureShare(1.0));
        }
        click("Canvas/helpButton");
        EXPECT_FALSE(button->activeSelf());
        // A little longer than the 2 s between the button's polls.
        run(2.2);
        EXPECT_FALSE(AdNetwork::get().fullscreenShowing());
        EXPECT_FALSE(panel->activeSelf()) << "no ad, no hint";
        EXPECT_TRUE(button->activeSelf()) << "the button is back for another try";
    }
}

TEST_F(AdsFixture, LevelWithoutAnEntryShowsTheNeutralText) {
    engine().setRoot(kDir + "root");
    engine().prefs().setInt("LastLevel", 12);
    engine().systemLanguage = "Ukrainian";
    engine().loadSceneFile(kDir + "help.json");
    run(0.1);
    // Called directly to skip the ad: the subject here is which text is chosen, not how the panel
    // gets opened.
    engine().findComponent<LevelsHelp>()->showHelpWithFinishedRewarded();
    auto* label = engine().findAny("Canvas/helpPanel/scroll/stage/label")->get<Text>();
    EXPECT_EQ(label->text, LevelsHelp::noHintText("HelpRu"));
}

TEST_F(AdsFixture, DamagedHintFileLeavesTheButtonHidden) {
    std::string root = std::string(LK_BINARY_DIR) + "/ads_bad_root";
    std::filesystem::create_directories(root + "/resources");
    // The JSON breaks off in the middle of an entry. The temporary stream closes at the end of the
    // statement, so the file is on disk before the engine reads it.
    std::ofstream(root + "/resources/HelpEn.json") << "{ \"items\": [ { \"key\": 1 ";
    engine().setRoot(root);
    engine().systemLanguage = "German";
    engine().loadSceneFile(kDir + "help.json");
    // Several polls go by after an ad could have loaded, so a button that is still hidden is due
    // to the file and not to a missing ad.
    run(6);
    EXPECT_FALSE(engine().findAny("Canvas/helpButton")->activeSelf());
    EXPECT_TRUE(logged("the hint button stays hidden"));
}

TEST(Hints, LanguageChoosesTheFile) {
    // Both full language names and locale codes are accepted, with or without a region or
    // encoding. The code "bg" guards against matching "be" by its first letter, and an empty name
    // falls back to English.
    struct Case { const char* lang; const char* file; } cases[] = {
        {"Russian", "HelpRu"}, {"Ukrainian", "HelpRu"}, {"Belarusian", "HelpRu"},
        {"German", "HelpEn"}, {"English", "HelpEn"}, {"French", "HelpEn"},
        {"uk", "HelpRu"}, {"be_BY.UTF-8", "HelpRu"}, {"ru-RU", "HelpRu"}, {"de_DE", "HelpEn"},
        {"en", "HelpEn"}, {"bg", "HelpEn"}, {"", "HelpEn"}};
    for (auto& c : cases) EXPECT_EQ(LevelsHelp::resourceFor(c.lang), c.file) << c.lang;
}

TEST(Hints, ShippedFilesAreValidWithTheSameLevelKeys) {
    std::set<std::string> keys[2];
    const char* files[2] = {"HelpEn", "HelpRu"};
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(std::string(LK_SOURCE_DIR) + "/resources/" + files[i] + ".json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        StringStringDictionaryArray arr;
        std::string err;
        ASSERT_TRUE(arr.parse(text, err)) << files[i] << ": " << err;
        for (auto& it : arr.items) {
            // insert() reports false for a key already in the set, which catches a level listed
            // twice.
            EXPECT_TRUE(keys[i].insert(it.key).second) << files[i] << ": key " << it.key << " twice";
            int n = 0;
            EXPECT_NO_THROW(n = std::stoi(it.key)) << it.key;
            // std::stoi stops at the first character that is not a digit and skips leading zeros,
            // so it accepts "07" and "7x". Turning the number back into text gives "7", which
            // differs from both.
            EXPECT_EQ(std::to_string(n), it.key) << "plain decimal without leading zeros";
            EXPECT_GE(n, 1);
            EXPECT_LE(n, ScenesManager::getLevelsCount());
            EXPECT_FALSE(it.value.empty());
        }
    }
    // A hint added in one language but not in the other fails here.
    EXPECT_EQ(keys[0], keys[1]);
}

namespace {
const std::string kHints = std::string(LK_SOURCE_DIR) + "/tests/hints/";
}

TEST(HintFile, TakesCommentsAsSceneFilesDo) {
    StringStringDictionaryArray arr;
    std::vector<std::string> errors;
    ASSERT_TRUE(arr.load(kHints + "comments.json", errors));
    EXPECT_TRUE(errors.empty()) << errors.front();
    auto d = arr.GetItemsDictionary();
    // The second text contains two slashes inside a string. A reader that stripped comments
    // without regard to quotes would cut it short.
    EXPECT_EQ(d, (std::map<std::string, std::string>{
                     {"7", "Look under the mat."}, {"12", "Count the birds: http://example.org/ stays text"}}));
    EXPECT_TRUE(checkHintFile(kHints + "comments.json").empty());
}

TEST(HintFile, EveryFaultIsReportedWithItsFileAndLine) {
    std::string big = std::string(LK_BINARY_DIR) + "/hint_too_big.json";
    // The JSON itself is valid, and the 4,194,304 spaces after it push the file past the limit, so
    // size is its one fault.
    std::ofstream(big) << "{ \"items\": [] }" << std::string(4 << 20, ' ');
    struct Case {
        std::string file;
        std::vector<std::string> errors;  // a part of each error, in order
    };
    const std::vector<Case> cases = {
        {kHints + "bad_key.json",
         {"bad_key.json:4: item 2: \"key\" must be text, not 12", "bad_key.json:6: item 4: no \"value\"",
          "bad_key.json:6: item 5 must be {\"key\": text, \"value\": text}, not \"a text\"",
          "bad_key.json:8: item 6: unknown key 'voice'"}},
        {kHints + "not_levels.json",
         {"not_levels.json:4: key '07' is not a level number", "not_levels.json:5: key '999' is not a level number",
          "not_levels.json:6: key '7' again (first on line 3)"}},
        {kHints + "no_items.json", {"no_items.json:1: a hint file is {\"items\""}},
        {kHints + "nul_byte.json", {"nul_byte.json:2: a NUL byte"}},
        {kHints + "long_line.json", {"long_line.json:3: syntax error"}},
        // the reader's own notes live in the same objects: a file may not write them
        {kHints + "at_line.json", {"at_line.json:1: key '@line'"}},
        // the text itself says "'; expected": still cut at 80 characters
        {kHints + "quote_in_token.json", {"quote_in_token.json:1: syntax error"}},
        {big, {"hint_too_big.json: larger than 4 MB"}},
        {kHints + "missing.json", {"missing.json"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto errors = checkHintFile(c.file);
        // The counts must match exactly, so an extra error fails as surely as a missing one. The
        // message guards against an empty list, on which front() is undefined.
        ASSERT_EQ(errors.size(), c.errors.size()) << (errors.empty() ? "" : errors.front());
        for (size_t i = 0; i < errors.size(); ++i) {
            EXPECT_NE(errors[i].find(c.errors[i]), std::string::npos) << errors[i];
            // offending text is quoted, never whole: 80 characters at most
            EXPECT_LT(errors[i].size(), c.file.size() + 200) << errors[i];
        }
    }
    std::filesystem::remove(big);
}

TEST_F(AdsFixture, ABadHintEntryCostsOnlyItsOwnLevel) {
    std::string root = std::string(LK_BINARY_DIR) + "/ads_bad_entry_root";
    std::filesystem::create_directories(root + "/resources");
    // Overwriting is needed because the copy from an earlier run is still in the build directory.
    std::filesystem::copy_file(kHints + "bad_key.json", root + "/resources/HelpEn.json",
                               std::filesystem::copy_options::overwrite_existing);
    engine().setRoot(root);
    engine().systemLanguage = "English";
    engine().prefs().setInt("LastLevel", 12);
    engine().loadSceneFile(kDir + "help.json");
    run(4.5);
    // Unlike a file that cannot be parsed at all, one with bad entries still gives the player a
    // button: the faults are logged and the remaining entries are used.
    EXPECT_TRUE(engine().findAny("Canvas/helpButton")->activeSelf());
    EXPECT_TRUE(logged("HelpEn.json:4: item 2: \"key\" must be text"));
    engine().findComponent<LevelsHelp>()->showHelpWithFinishedRewarded();
    EXPECT_EQ(engine().findAny("Canvas/helpPanel/scroll/stage/label")->get<Text>()->text, "Count the birds.");
}
