#pragma once
// Frame-rate readout in a small draggable debug window (the desktop overlay, F3).
#include <string>
#include "engine/core/Registry.h"
#include "engine/core/Seq.h"
#include "engine/render/Overlay.h"

namespace lk {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class HUDFPS : public Component {
public:
    ScreenRect startRect{10, 10, 75, 50};
    bool updateColor = true;
    bool allowDrag = true;
    float frequency = 0.5f;
    int nbDecimal = 1;
    float accum = 0;
    int frames = 0;
    Color color{1, 1, 1, 1};
    std::string sFPS;
    bool style = false;  // the label style has been set up (on first draw)

    void start() override;
    void update() override;
    void onDestroy() override;
    void onCopied() override { overlayId_ = 0; }

    // One reading: the mean rate over the frames since the last one, its text and colour.
    void takeReading();
    static Color colorFor(float fps);
    // What the overlay window shows.
    std::string label() const { return sFPS + " FPS"; }
    void draw();

private:
    Seq readings();
    int overlayId_ = 0;
    overlay::LabelWindow window_;
};

}  // namespace lk
