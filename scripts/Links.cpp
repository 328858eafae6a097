/*
 * Turns a key, click or touch into a scene change or an opened address. The click and touch
 * handlers pass on fields filled in by the scene, while the Back key is polled in update().
 */
#include "scripts/Links.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "scripts/App.h"
#include "scripts/managers/Constants.h"
#include "scripts/managers/ScenesManager.h"

namespace lk {

void ButtonBackGoMenu::update() {
    // A standard exception from the scene change ends as a log line here instead of escaping from
    // update().
    try {
        if (engine().input().keyDown("escape")) ScenesManager::Instance()->changeScene("MainMenu");
    } catch (const std::exception& e) {
        log::info(std::string("ButtonBackGoMenu.class Error") + e.what());
    }
}

void OpenScene::OnClick() { ScenesManager::Instance()->changeScene(scene_name); }
void OpenUrlOnClick::OnClick() { openUrl(url); }
void OpenUrlOnTouchDown::OnTouchDown() { openUrl(url); }
// The comparison is exact, case included; another platform value opens nothing.
void OpenUrlOnClickForAnyPlatform::OnClick() {
    if (Constants::targetPlatform == "android") openUrl(androidUrl);
    if (Constants::targetPlatform == "iOs") openUrl(iOsUrl);
}

}  // namespace lk

using namespace lk;
LK_CLASS(ButtonBackGoMenu, lk::Component);
LK_CLASS(OpenScene, lk::Component);
LK_FIELDS(OpenScene, scene_name);
LK_OPS(OpenScene, OnClick);
LK_CLASS(OpenUrlOnClick, lk::Component);
LK_FIELDS(OpenUrlOnClick, url);
LK_OPS(OpenUrlOnClick, OnClick);
LK_CLASS(OpenUrlOnTouchDown, lk::Component);
LK_FIELDS(OpenUrlOnTouchDown, url);
LK_OPS(OpenUrlOnTouchDown, OnTouchDown);
LK_CLASS(OpenUrlOnClickForAnyPlatform, lk::Component);
LK_FIELDS(OpenUrlOnClickForAnyPlatform, iOsUrl, androidUrl);
LK_OPS(OpenUrlOnClickForAnyPlatform, OnClick);
