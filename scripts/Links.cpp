#include "scripts/Links.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "scripts/App.h"
#include "scripts/managers/Constants.h"
#include "scripts/managers/ScenesManager.h"

namespace lk {

void ButtonBackGoMenu::update() {
    try {
        if (engine().input().keyDown("escape")) ScenesManager::Instance()->changeScene("MainMenu");
    } catch (const std::exception& e) {
        log::info(std::string("ButtonBackGoMenu.class Error") + e.what());
    }
}

void OpenScene::OnClick() { ScenesManager::Instance()->changeScene(scene_name); }
void OpenUrlOnClick::OnClick() { openUrl(url); }
void OpenUrlOnTouchDown::OnTouchDown() { openUrl(url); }
void OpenUrlOnClickForAnyPlatform::OnClick() {
    if (Constants::targetPlatform == "android") openUrl(androidUrl);
    if (Constants::targetPlatform == "iOs") openUrl(iOsUrl);
}

}  // namespace lk

using namespace lk;
LK_COMPONENT(ButtonBackGoMenu, lk::Component) {}
LK_COMPONENT(OpenScene, lk::Component) { c.field("scene_name", &OpenScene::scene_name).op("OnClick", &OpenScene::OnClick); }
LK_COMPONENT(OpenUrlOnClick, lk::Component) { c.field("url", &OpenUrlOnClick::url).op("OnClick", &OpenUrlOnClick::OnClick); }
LK_COMPONENT(OpenUrlOnTouchDown, lk::Component) { c.field("url", &OpenUrlOnTouchDown::url).op("OnTouchDown", &OpenUrlOnTouchDown::OnTouchDown); }
LK_COMPONENT(OpenUrlOnClickForAnyPlatform, lk::Component) {
    c.field("iOsUrl", &OpenUrlOnClickForAnyPlatform::iOsUrl).field("androidUrl", &OpenUrlOnClickForAnyPlatform::androidUrl)
        .op("OnClick", &OpenUrlOnClickForAnyPlatform::OnClick);
}
