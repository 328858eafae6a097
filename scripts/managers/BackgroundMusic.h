#pragma once
#include "engine/core/Component.h"

namespace lk {

// A music loop placed in a scene; the first one becomes persistent, later copies remove
// themselves so the music does not restart on each scene load.
class BackgroundMusic : public Component {
public:
    static inline BackgroundMusic* instance = nullptr;
    static BackgroundMusic* getInstance() { return instance; }

    void playBgMusic(bool isPlaying);

    void onCreate() override;
    void onDestroy() override;
};

}  // namespace lk
