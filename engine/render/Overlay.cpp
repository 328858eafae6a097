#include "engine/render/Overlay.h"
#include <algorithm>
#include <vector>

namespace lk {
namespace {
struct Entry { int id; std::function<void()> fn; };
std::vector<Entry>& entries() { static std::vector<Entry> e; return e; }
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
