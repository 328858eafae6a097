#include "engine/ui/Ui.h"
#include <algorithm>
#include <cmath>
#include <map>
#include "engine/core/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/Picture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneLoader.h"
#include "engine/text/Text.h"
#include "engine/ui/Toggle.h"

namespace lk {

// ---------------------------------------------------------------------------------------------
// placement

namespace ui {

Canvas* canvasOf(const SceneObject* o) {
    Canvas* found = nullptr;
    for (const SceneObject* x = o; x; x = x->parent())
        if (auto* c = x->get<Canvas>()) found = c;  // the topmost one: nested canvases are plain subtrees
    return found;
}

bool canvasPlacement(const SceneObject* o, Vec2& pos, Vec2& scale) {
    Canvas* c = canvasOf(o);
    if (!c) return false;
    std::vector<const SceneObject*> chain;
    for (const SceneObject* x = o; x && x != c->object(); x = x->parent()) chain.push_back(x);
    pos = Vec2(0, 0);
    scale = Vec2(1, 1);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        Vec3 lp = (*it)->localPosition(), ls = (*it)->localScale();
        pos += scale * Vec2(lp);
        scale *= Vec2(ls);
    }
    return true;
}

Vec2 screenToCanvas(Vec2 s) { return s - Vec2(Canvas::width / 2, Canvas::height / 2); }
Vec2 canvasToScreen(Vec2 c) { return c + Vec2(Canvas::width / 2, Canvas::height / 2); }

}  // namespace ui

static void rectAt(const Widget& w, Vec2 pos, Vec2 scale, Vec2& mn, Vec2& mx) {
    Vec2 sz = w.size * glm::abs(scale);
    mn = pos - w.pivot * sz;
    mx = mn + sz;
}

// An object's own rotation turns what it draws and where it is hit about its position (its
// pivot); a turn about x or y squashes, as in the world. Children are placed unturned.
static glm::mat2 ownTurn(const SceneObject& o) {
    glm::mat3 r = glm::mat3_cast(o.localRotation());
    return glm::mat2(Vec2(r[0]), Vec2(r[1]));
}
static bool turned(const glm::mat2& t) { return t != glm::mat2(1.0f); }

// A canvas point as the unturned rect sees it; false where a squash leaves nothing to hit.
static bool unturn(const SceneObject& o, Vec2 pos, Vec2& p) {
    glm::mat2 t = ownTurn(o);
    if (!turned(t)) return true;
    if (std::fabs(glm::determinant(t)) < 1e-6f) return false;
    p = pos + glm::inverse(t) * (p - pos);
    return true;
}

bool Widget::canvasRect(Vec2& mn, Vec2& mx) const {
    Vec2 pos, scale;
    if (!ui::canvasPlacement(object(), pos, scale)) return false;
    rectAt(*this, pos, scale, mn, mx);
    return true;
}

bool Widget::contains(Vec2 p) const {
    Vec2 pos, scale, mn, mx;
    if (!ui::canvasPlacement(object(), pos, scale) || !unturn(*object(), pos, p)) return false;
    rectAt(*this, pos, scale, mn, mx);
    return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y;
}

// ---------------------------------------------------------------------------------------------
// buttons and images

ButtonState Button::state() const {
    if (!interactable) return ButtonState::Disabled;
    return pressed_ ? ButtonState::Pressed : ButtonState::Normal;
}

Color Button::tint() const {
    switch (state()) {
        case ButtonState::Pressed: return pressedColor;
        case ButtonState::Disabled: return disabledColor;
        default: return normalColor;
    }
}

bool Button::performClick() {
    if (!interactable || !isActiveAndEnabled()) return false;
    SceneObject* o = object();
    o->send("OnClick");
    // The list was built at load; copy it so a handler that edits it cannot pull it from under us.
    CallbackList cbs = onClick;
    for (auto& cb : cbs) cb.invoke();
    return true;
}

Color Image::drawColor() const {
    Color c = color;
    if (auto* b = object()->get<Button>(); b && b->enabled()) c = mulColor(c, b->tint());
    else if (auto* t = object()->get<Toggle>(); t && t->enabled()) c = mulColor(c, t->tint());
    return c;
}

// ---------------------------------------------------------------------------------------------
// scroll views

void ScrollView::start() {
    if (content && !started_) {
        start_ = content->localPosition();
        started_ = true;
    }
}

void ScrollView::resetPosition() {
    if (!content) return;
    if (!started_) start();
    content->setLocalPosition(start_);
}

void ScrollView::scrollToStart() {
    if (!content) return;
    Vec3 p = content->localPosition();
    // past the far end of the range, so the clamp lands on the start
    constexpr float far = 1e9f;
    if (horizontal) p.x = far;
    if (vertical) p.y = -far;
    Vec3 q = clamp(p);
    if (q != p) content->setLocalPosition(q);  // unchanged: no rects to scroll between
}

void ScrollView::scrollBy(Vec2 delta) {
    if (content) dragTo(content->localPosition(), delta);
}

Vec3 ScrollView::clamp(Vec3 p) const {
    auto* view = object()->get<Widget>();
    auto* cw = content ? content->get<Widget>() : nullptr;
    if (!view || !cw || content->parent() != object()) return p;
    // Both rects in the scroll view's local units (the content's parent space).
    Vec2 cs = cw->size * glm::abs(Vec2(content->localScale()));
    Vec2 vmin = -view->pivot * view->size, vmax = vmin + view->size;
    auto axis = [&](float& v, int i, bool pinLow) {
        float lo = vmax[i] - (1 - cw->pivot[i]) * cs[i];  // content's far edge on the view's far edge
        float hi = vmin[i] + cw->pivot[i] * cs[i];        // content's near edge on the view's near edge
        if (cs[i] <= view->size[i]) {
            v = pinLow ? hi : lo;  // smaller than the view: pinned
            return;
        }
        v = std::clamp(v, lo, hi);
    };
    if (horizontal) axis(p.x, 0, true);    // left edges together
    if (vertical) axis(p.y, 1, false);     // top edges together
    return p;
}

void ScrollView::dragTo(Vec3 startLocal, Vec2 delta) {
    if (!content) return;
    Vec3 p = startLocal;
    Vec2 s = Vec2(object()->localScale());
    Vec2 pos, scale;
    if (ui::canvasPlacement(object(), pos, scale)) s = scale;  // canvas units -> content's parent units
    if (horizontal && s.x != 0) p.x += delta.x / s.x;
    if (vertical && s.y != 0) p.y += delta.y / s.y;
    content->setLocalPosition(clamp(p));
}

// ---------------------------------------------------------------------------------------------
// hit testing

namespace ui {

static std::vector<Canvas*> canvasesTopFirst() {
    std::vector<Canvas*> out;
    for (auto* c : engine().findComponents<Canvas>())
        if (c->isActiveAndEnabled() && canvasOf(c->object()) == c) out.push_back(c);
    // Later in the scene is on top among equal sorting orders.
    std::reverse(out.begin(), out.end());
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return out;
}

static SceneObject* hitIn(SceneObject* o, Vec2 p, Vec2 pos, Vec2 scale, bool isRoot) {
    if (o->destroyed() || !o->activeInHierarchy()) return nullptr;
    if (!isRoot) {
        Vec3 lp = o->localPosition(), ls = o->localScale();
        pos += scale * Vec2(lp);
        scale *= Vec2(ls);
    }
    auto inside = [&](const Widget& w) {
        Vec2 mn, mx, q = p;
        if (!unturn(*o, pos, q)) return false;
        rectAt(w, pos, scale, mn, mx);
        return q.x >= mn.x && q.x <= mx.x && q.y >= mn.y && q.y <= mx.y;
    };
    // A scroll view clips its content: nothing of it is hit outside the view.
    bool clip = false;
    if (auto* sv = o->get<ScrollView>(); sv && sv->enabled())
        if (auto* w = o->get<Widget>(); w && !inside(*w)) clip = true;
    if (!clip) {
        auto& ch = o->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it)
            if (auto* h = hitIn(*it, p, pos, scale, false)) return h;
    }
    for (auto* w : o->getAll<Widget>())
        if (w->enabled() && w->raycastTarget && inside(*w)) return o;
    return nullptr;
}

SceneObject* hitTest(Vec2 screen) {
    Vec2 p = screenToCanvas(screen);
    for (auto* c : canvasesTopFirst())
        if (auto* h = hitIn(c->object(), p, Vec2(0, 0), Vec2(1, 1), true)) return h;
    return nullptr;
}

bool pointerOverUi(Vec2 screen) { return hitTest(screen) != nullptr; }

SceneObject* clickTarget(SceneObject* hit) {
    if (!hit) return nullptr;
    Canvas* c = canvasOf(hit);
    for (SceneObject* x = hit; x; x = x->parent()) {
        if (auto* b = x->get<Button>(); b && b->isActiveAndEnabled()) return x;
        if (auto* t = x->get<Toggle>(); t && t->isActiveAndEnabled()) return x;
        if (c && x == c->object()) break;
    }
    return nullptr;
}

static SceneObject* dragTarget(SceneObject* hit) {
    if (!hit) return nullptr;
    Canvas* c = canvasOf(hit);
    for (SceneObject* x = hit; x; x = x->parent()) {
        if (auto* s = x->get<ScrollView>(); s && s->isActiveAndEnabled() && s->content) return x;
        if (c && x == c->object()) break;
    }
    return nullptr;
}

static bool clickObject(SceneObject* target) {
    if (!target || target->destroyed() || !target->activeInHierarchy()) return false;
    if (auto* b = target->get<Button>(); b && b->isActiveAndEnabled()) return b->performClick();
    if (auto* t = target->get<Toggle>(); t && t->isActiveAndEnabled()) return t->performClick();
    return false;
}

bool clickAt(Vec2 screen) { return clickObject(clickTarget(hitTest(screen))); }

Vec2 screenPointOf(SceneObject* o) {
    if (!o) return Vec2(Canvas::width / 2, Canvas::height / 2);
    Vec2 pos, scale;
    if (canvasPlacement(o, pos, scale)) {
        if (auto* w = o->get<Widget>()) {
            Vec2 mn, mx;
            rectAt(*w, pos, scale, mn, mx);
            pos += ownTurn(*o) * ((mn + mx) * 0.5f - pos);
        }
        return canvasToScreen(pos);
    }
    return Camera::main()->worldToScreen(o->position());
}

// ---------------------------------------------------------------------------------------------
// the per-frame input pass

// Held by id: objects can vanish without a destroy notice (an engine reset).
struct Pointer {
    ObjectId press = 0;  // click target under the pointer when it went down
    ObjectId drag = 0;   // scroll view that may take a drag
    Vec2 downPos{0, 0};
    Vec3 contentStart{0, 0, 0};
    bool dragging = false;
};

class UiSystem : public Subsystem, public Service {
public:
    std::map<int, Pointer> pointers;
    std::vector<ObjectId> pressedLooks;  // buttons / toggles showing the pressed look

    static ObjectId idOf(const SceneObject* o) { return o ? o->id() : 0; }
    void forget(SceneObject* o) {
        const ObjectId gone = o->id();
        for (auto& [id, p] : pointers) {
            if (p.press == gone) p.press = 0;
            if (p.drag == gone) { p.drag = 0; p.dragging = false; }
        }
        pressedLooks.erase(std::remove(pressedLooks.begin(), pressedLooks.end(), gone), pressedLooks.end());
    }
    void objectDestroyed(SceneObject* o) override { forget(o); }
    void sceneUnloaded() override { clear(); }
    void engineReset() override { clear(); }
    void clear() {
        clearLooks();
        pointers.clear();
    }
    void clearLooks() {
        for (ObjectId id : pressedLooks)
            if (SceneObject* o = engine().object(id)) setLook(o, false);
        pressedLooks.clear();
    }
    static void setLook(SceneObject* o, bool on);

    void down(int id, Vec2 pos) {
        Pointer p;
        SceneObject* hit = hitTest(pos);
        SceneObject* drag = dragTarget(hit);
        p.press = idOf(clickTarget(hit));
        p.drag = idOf(drag);
        p.downPos = pos;
        if (drag)
            if (auto* sv = drag->get<ScrollView>(); sv && sv->content) p.contentStart = sv->content->localPosition();
        pointers[id] = p;
    }
    void move(int id, Vec2 pos) {
        auto it = pointers.find(id);
        if (it == pointers.end()) return;
        Pointer& p = it->second;
        if (!p.dragging && p.drag && glm::length(pos - p.downPos) >= dragThreshold) {
            p.dragging = true;
            p.press = 0;  // a drag is no click
        }
        if (SceneObject* drag = p.dragging ? engine().object(p.drag) : nullptr)
            if (auto* sv = drag->get<ScrollView>(); sv && sv->isActiveAndEnabled())
                sv->dragTo(p.contentStart, pos - p.downPos);
    }
    void up(int id, Vec2 pos) {
        auto it = pointers.find(id);
        if (it == pointers.end()) return;
        move(id, pos);
        SceneObject* target = engine().object(it->second.press);
        pointers.erase(it);
        if (target && clickTarget(hitTest(pos)) == target) clickObject(target);
    }

    // Objects can vanish without a destroy notice (an engine reset); never touch those.
    void dropDead() {
        const Engine& e = engine();
        for (auto& [id, p] : pointers) {
            if (p.press && !e.alive(p.press)) p.press = 0;
            if (p.drag && !e.alive(p.drag)) { p.drag = 0; p.dragging = false; }
        }
        std::erase_if(pressedLooks, [&](ObjectId o) { return !e.alive(o); });
    }

    void pass() {
        dropDead();
        Input& in = engine().input();
        if (in.blocked) {  // an overlay holds the input: nothing below it may be clicked
            clear();
            return;
        }
        if (engine().devicePath) {
            for (auto& t : in.touches()) {
                switch (t.phase) {
                    case TouchPhase::Began: down(t.fingerId, t.position); break;
                    case TouchPhase::Moved:
                    case TouchPhase::Stationary: move(t.fingerId, t.position); break;
                    case TouchPhase::Ended: up(t.fingerId, t.position); break;
                    case TouchPhase::Canceled: pointers.erase(t.fingerId); break;
                }
            }
        } else {
            constexpr int mouse = -1;
            Vec2 m = in.mousePosition();
            if (in.mouseButtonDown()) down(mouse, m);
            else if (in.mouseButton()) move(mouse, m);
            else if (in.mouseButtonUp()) up(mouse, m);
        }
        // The wheel scrolls the view under the mouse, in the phone path as well (a desktop
        // author's mouse); turning it away (or left) shows what lies above (or to the left).
        if (Vec2 w = in.mouseScrollDelta(); w != Vec2(0, 0))
            if (SceneObject* view = dragTarget(hitTest(in.mousePosition())))
                if (auto* sv = view->get<ScrollView>(); sv && sv->isActiveAndEnabled())
                    sv->scrollBy(-w * wheelStep);
        // The pressed look: held down and still over the control it went down on.
        dropDead();
        clearLooks();
        for (auto& [id, p] : pointers) {
            SceneObject* press = engine().object(p.press);
            if (!press) continue;
            Vec2 at = (id == -1) ? in.mousePosition() : p.downPos;
            for (auto& t : in.touches())
                if (t.fingerId == id) at = t.position;
            if (clickTarget(hitTest(at)) == press) {
                setLook(press, true);
                pressedLooks.push_back(p.press);
            }
        }
    }
};

static UiSystem& sys() { return engine().service<UiSystem>(); }

void resetPointers() { sys().clear(); }

}  // namespace ui

struct UiAccess {
    static void setPressed(Button& b, bool on) { b.pressed_ = on; }
};

void ui::UiSystem::setLook(SceneObject* o, bool on) {
    if (auto* b = o->get<Button>()) UiAccess::setPressed(*b, on);
    if (auto* t = o->get<Toggle>()) t->setPressedLook(on);
}

// ---------------------------------------------------------------------------------------------
// drawing: canvases from the lowest sorting order up, each tree parent first, siblings in order
// (the reverse of the hit test, so what is hit is what is seen on top)

namespace ui {

static bool overlaps(Vec2 amin, Vec2 amax, Vec2 bmin, Vec2 bmax) {
    return amax.x >= bmin.x && amin.x <= bmax.x && amax.y >= bmin.y && amin.y <= bmax.y;
}

struct Clip { bool on = false; Vec2 min{0, 0}, max{0, 0}; };

static void drawTree(DrawList& dl, SceneObject* o, Vec2 pos, Vec2 scale, bool isRoot, Clip clip) {
    if (o->destroyed() || !o->activeInHierarchy()) return;
    if (!isRoot) {
        Vec3 lp = o->localPosition(), ls = o->localScale();
        pos += scale * Vec2(lp);
        scale *= Vec2(ls);
    }
    // A scroll view leaves out what lies wholly outside its view and cuts what straddles its
    // edge, so scrolled text never spills over the panel around it.
    // Off-screen panels (menus waiting to slide in) cost nothing: their labels are not even
    // rasterised until they come into view.
    auto visible = [&](Vec2 mn, Vec2 mx) {
        if (!overlaps(mn, mx, Vec2(-Canvas::width / 2, -Canvas::height / 2), Vec2(Canvas::width / 2, Canvas::height / 2)))
            return false;
        return !clip.on || overlaps(mn, mx, clip.min, clip.max);
    };
    Vec2 as = glm::abs(scale);
    const glm::mat2 turn = ownTurn(*o);
    const bool isTurned = turned(turn);
    // A rect centred at c as drawn: its centre turned about the object's position, and the
    // bounds of its turned corners.
    auto turnRect = [&](Vec2& c, Vec2& mn, Vec2& mx) {
        if (!isTurned) return;
        Vec2 half = (mx - mn) * 0.5f;
        c = pos + turn * (c - pos);
        Vec2 ext = glm::abs(turn[0]) * half.x + glm::abs(turn[1]) * half.y;
        mn = c - ext;
        mx = c + ext;
    };
    auto clipCmd = [&](DrawCmd& cmd) {
        if (!clip.on) return;
        const Xform toScreen = DrawList::canvasToScreen();
        cmd.clipped = true;
        cmd.clipMin = xfPoint(toScreen, clip.min);
        cmd.clipMax = xfPoint(toScreen, clip.max);
    };
    // every command: cut to the view it is in, turned with its object
    auto finishCmd = [&](DrawCmd& cmd) {
        clipCmd(cmd);
        if (!isTurned) return;
        cmd.xf[0] = glm::vec3(turn[0], 0);
        cmd.xf[1] = glm::vec3(turn[1], 0);
    };
    for (auto* img : o->getAll<Image>()) {
        if (!img->enabled()) continue;
        Vec2 mn, mx;
        rectAt(*img, pos, scale, mn, mx);
        Vec2 c = (mn + mx) * 0.5f;
        Vec2 size = mx - mn;
        turnRect(c, mn, mx);
        if (!visible(mn, mx)) continue;
        static const Shape shapes[] = {Shape::Rect, Shape::RoundRect, Shape::Ellipse};
        DrawCmd& cmd = dl.addCanvasShape(shapes[(int)img->shape], c, size, img->drawColor(), img->outline,
                                         img->outlineWidth * as.y, img->radius * std::min(as.x, as.y));
        if (!img->picture.empty()) {
            cmd.shape = Shape::Image;
            cmd.image = img->picture;
        }
        cmd.source = o;
        finishCmd(cmd);
        if (!img->label.empty()) {
            DrawCmd& t = dl.addCanvasText(img->label, c, img->labelSize * as.y, img->labelColor, TextAlign::Center, size.x);
            t.source = o;
            finishCmd(t);
        }
    }
    for (auto* txt : o->getAll<Text>()) {
        if (!txt->enabled() || txt->text.empty()) continue;
        Vec2 c = pos;
        if (auto* w = o->get<Widget>()) {
            Vec2 mn, mx;
            rectAt(*w, pos, scale, mn, mx);
            c = (mn + mx) * 0.5f;
        }
        Vec2 half = txt->box * as * 0.5f;
        Vec2 mn = c - half, mx = c + half;
        turnRect(c, mn, mx);
        if (!visible(mn, mx)) continue;
        DrawCmd& t = dl.addCanvasText(txt->text, c, txt->fontSize * as.y, txt->color, txt->align, txt->box.x * as.x);
        t.source = o;
        finishCmd(t);
    }
    if (auto* sv = o->get<ScrollView>(); sv && sv->enabled())
        if (auto* w = o->get<Widget>()) {
            Clip inner;
            inner.on = true;
            rectAt(*w, pos, scale, inner.min, inner.max);
            if (clip.on) {  // nested views: the overlap of both
                inner.min = glm::max(inner.min, clip.min);
                inner.max = glm::min(inner.max, clip.max);
            }
            clip = inner;
        }
    for (auto* ch : std::vector<SceneObject*>(o->children())) drawTree(dl, ch, pos, scale, false, clip);
}

void drawCanvases(DrawList& dl) {
    auto cs = canvasesTopFirst();
    for (auto it = cs.rbegin(); it != cs.rend(); ++it) drawTree(dl, (*it)->object(), Vec2(0, 0), Vec2(1, 1), true, Clip{});
}

}  // namespace ui

// ---------------------------------------------------------------------------------------------
// canvas

void Canvas::onCreate() {
    engine().addSubsystem(&ui::sys());
    static int provider = DrawList::addUiProvider([](DrawList& dl) { ui::drawCanvases(dl); });
    (void)provider;
}

void Canvas::update() {
    // One pass a frame over all canvases, run by the first live root canvas to update.
    static unsigned long passFrame = 0;
    if (passFrame == engine().frameSerial()) return;
    if (ui::canvasOf(object()) != this) return;  // a nested canvas is part of its root's pass
    passFrame = engine().frameSerial();
    ui::sys().pass();
}

}  // namespace lk

// ---------------------------------------------------------------------------------------------
// registration

LK_ENUM_NAMES(lk::ImageShape, {"rect", 0}, {"roundrect", 1}, {"ellipse", 2})

using lk::Button;
using lk::Canvas;
using lk::Image;
using lk::ScrollView;
using lk::Widget;
LK_CLASS(Canvas, lk::Component);
LK_FIELDS(Canvas, sortingOrder);
LK_CLASS(Widget, lk::Component);
LK_FIELDS(Widget, size, pivot, raycastTarget);
LK_NOT_NEGATIVE(Widget, size);
LK_CLASS(Image, Widget);
LK_FIELDS(Image, shape, color, radius, outline, outlineWidth, label, labelColor, labelSize);
LK_NOT_NEGATIVE(Image, radius, outlineWidth);
LK_RANGE(Image, labelSize, 1, 800);
LK_CUSTOM_FIELD(Image, "svg", [](Image& i, const nlohmann::json& v, lk::FieldCtx& ctx) { i.picture = lk::picture::read(v, ctx); });
LK_CLASS(Button, lk::Component);
LK_FIELDS(Button, interactable, normalColor, pressedColor, disabledColor, onClick);
LK_CLASS(ScrollView, lk::Component);
LK_FIELDS(ScrollView, content, horizontal, vertical);
LK_OPS(ScrollView, resetPosition);

// "image": {fields} or [w, h]; "button": {fields} or true.
static lk::ShorthandRegistrar imageShort("image", [](const nlohmann::json& v) {
    return std::make_pair(std::string("Image"), v.is_array() ? nlohmann::json{{"size", v}} : v);
});
static lk::ShorthandRegistrar buttonShort("button", [](const nlohmann::json& v) {
    return std::make_pair(std::string("Button"), v.is_object() ? v : nlohmann::json::object());
});
