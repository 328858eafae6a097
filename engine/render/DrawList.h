#pragma once
// What to draw this frame, as plain data: the engine's draw phase fills it from the scene and
// a renderer (the desktop window, a screenshot, a test) consumes it. No SDL here.
//
// Coordinates: every command carries a transform from its local units to logical screen
// pixels (480 x 800, origin bottom left, y up). Layers are drawn in order: the world (sorted
// so that the object the hit test picks is drawn last), then the UI canvas, then overlays
// such as a full-screen ad.
#include <functional>
#include <string>
#include <vector>
#include <glm/mat3x3.hpp>
#include "engine/core/Types.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"

namespace lk {

// 2D affine transform (homogeneous 3x3, column vectors).
using Xform = glm::mat3;

enum class DrawLayer { World = 0, Ui = 1, Overlay = 2 };

struct DrawCmd {
    enum class Kind { Shape, Text } kind = Kind::Shape;
    DrawLayer layer = DrawLayer::World;
    Xform xf{1.0f};               // local units -> logical screen pixels

    // Kind::Shape
    Shape shape = Shape::Rect;
    Vec2 size{1, 1};              // rect, round rect, ellipse, image (centred on the origin)
    float radius = 0;             // round rect corner radius
    std::vector<Vec2> points;     // polygon, line (local units)
    Color fill{1, 1, 1, 1};       // already multiplied by the material colour
    Color outline{0, 0, 0, 0};
    float outlineWidth = 0;       // local units; also a line's width
    std::string image;            // file relative to the game folder (Shape::Image)
    bool flipX = false, flipY = false;

    // Kind::Text: anchored at the local origin; the block is centred vertically on it
    std::string text;
    float textSize = 0.3f;        // line height in local units
    Color textColor{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    float wrapWidth = 0;          // local units; 0 = no wrapping

    // Drawn only inside this screen rectangle (logical pixels), e.g. a scroll view's window
    bool clipped = false;
    Vec2 clipMin{0, 0}, clipMax{0, 0};

    // Sort keys (world layer) and origin, for tools
    int sortingOrder = 0;
    float depth = 0;              // world z
    long sceneOrder = 0;
    const SceneObject* source = nullptr;
};

class DrawList;

// What is drawn over the world and the UI (a full-screen ad). The draw list is given one and
// knows nothing of what it shows; every command it adds goes on the Overlay layer.
class OverlayProvider {
public:
    virtual ~OverlayProvider() = default;
    virtual void drawOverlay(DrawList& dl) = 0;
};

class DrawList {
public:
    // The list built by the last draw phase.
    static DrawList& current();
    // Builds current() in every frame's draw phase from now on (the platform layer turns it
    // on; headless runs skip the work).
    static void enableEachFrame();
    static bool enabledEachFrame();

    // UI providers add the canvas commands (layer Ui) in canvas sorting order; they run
    // after the world is collected. Returns an id for removeUiProvider.
    using Provider = std::function<void(DrawList&)>;
    static int addUiProvider(Provider p);
    static void removeUiProvider(int id);
    // The one overlay, drawn last; null for none.
    static void setOverlayProvider(OverlayProvider* p);

    // Rebuilds from the active scene: world sprites, sprite labels, TextMesh labels, then the
    // UI providers, then overlays.
    void build();
    void clear() { cmds_.clear(); }

    // --- adding commands ---
    DrawCmd& add(DrawCmd c);
    // Canvas units (480 x 800 centred on the screen) to screen pixels.
    static Xform canvasToScreen();
    // Convenience for UI code: a filled (and optionally outlined) shape of the canvas.
    DrawCmd& addCanvasShape(Shape s, Vec2 center, Vec2 size, Color fill, Color outline = {0, 0, 0, 0},
                            float outlineWidth = 0, float radius = 0);
    // A text block in canvas units; box.x is the wrap width (0 = none).
    DrawCmd& addCanvasText(const std::string& text, Vec2 center, float size, Color color,
                           TextAlign align = TextAlign::Center, float wrapWidth = 0);

    const std::vector<DrawCmd>& commands() const { return cmds_; }
    std::vector<DrawCmd>& commands() { return cmds_; }
    Color background{0.12f, 0.12f, 0.14f, 1};

    // Transform from an object's local space to screen pixels through the camera: the
    // projection onto the screen plane, so a rotation about x or y squashes.
    static Xform objectToScreen(const SceneObject& o, const Camera& cam);

private:
    std::vector<DrawCmd> cmds_;
};

// Helpers shared by renderers and tests.
inline Vec2 xfPoint(const Xform& m, Vec2 p) { glm::vec3 r = m * glm::vec3(p, 1); return Vec2(r.x, r.y); }
inline Vec2 xfVector(const Xform& m, Vec2 v) { glm::vec3 r = m * glm::vec3(v, 0); return Vec2(r.x, r.y); }
// Indices of triangles covering a simple polygon (either winding), by ear clipping; a
// self-intersecting rest is fanned.
std::vector<int> triangulate(const std::vector<Vec2>& poly);
// Outline points of a shape command in its local units; closed is false for lines.
// pxPerUnit picks how finely curves are divided.
void shapePath(const DrawCmd& c, float pxPerUnit, std::vector<Vec2>& out, bool& closed);
inline Color mulColor(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace lk
