#pragma once
#include "engine/core/Component.h"

namespace lk {

class AudioSource;

// The global volume and the menu music (the audio source on this component's object).
class AudioManager : public Component {
public:
    static inline AudioManager* inst = nullptr;
    static AudioManager* Instance();

    void playBackground();
    void pauseBackground();
    void stopBackground();
    void updatePlaying();
    void bgSoundOff();
    void bgSoundOn();
    void stopBgInLevel();
    void updateSoundVolume();
    void AudioVolumeOff();

    AudioSource* background() const;
    void onDestroy() override;
};

}  // namespace lk
