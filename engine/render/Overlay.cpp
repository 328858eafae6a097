#include "engine/render/Overlay.h"
#include <algorithm>
#include <vector>
#include "engine/core/Engine.h"

namespace lk {
namespace {
struct Entry { int id; std::function<void()> fn; };
// The callbacks belong to components of the run: the engine owns them, a reset drops them.
// Ids keep counting, so a stale id never removes a later callback. Whether the overlay is
// shown and what the desktop layer plugged in stay.
struct Callbacks : Service {
    std::vector<Entry> entries;
    void engineReset() override { entries.clear(); }
};
std::vector<Entry>& entries() { return engine().service<Callbacks>().entries; }
int nextId = 1;
float measuredFps = 0;
bool shown = false;
bool guiAvailable = false;
std::function<void(overlay::LabelWindow&)> labelDrawer;
}  // namespace

namespace overlay {
int add(std::function<void()> fn) {
    int id = nextId++;
    entries().push_back({id, std::move(fn)});
    return id;
}
void remove(int id) {
    auto& v = entries();
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Entry& e) { return e.id == id; }), v.end());
}
void runAll() {
    // a copy: callbacks may add or remove others
    for (auto& e : std::vector<Entry>(entries())) if (e.fn) e.fn();
}
int count() { return (int)entries().size(); }
float fps() { return measuredFps; }
void setFps(float f) { measuredFps = f; }
bool visible() { return shown; }
void setVisible(bool on) { shown = on; }
void labelWindow(LabelWindow& w) { if (labelDrawer) labelDrawer(w); }
void setLabelWindowDrawer(std::function<void(LabelWindow&)> drawer) { labelDrawer = std::move(drawer); }
}  // namespace overlay

namespace platform {
bool imguiAvailable() { return guiAvailable; }
void setImguiAvailable(bool on) { guiAvailable = on; }
}  // namespace platform
}  // namespace lk
