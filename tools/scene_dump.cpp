// lk_scene_dump: a scene as built, in plain text, for diffing a scene file before and after an
// edit that should not change what the player sees.
//   lk_scene_dump NAME [--frames N]
// Prints the object tree with every component's fields as the file resolves them (includes,
// templates, shorthands applied); then, after N frames (default 1), which of every two
// overlapping sprites at one depth is drawn over the other and which of every two overlapping
// colliders is hit first (active or not), what is drawn, and which collider a tap picks on a
// grid over the screen. Sorting orders themselves are left out: two files that reach the same
// picture and the same hits by other orders print the same.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneLoader.h"
#include "app/ScriptRunner.h"
#include "engine/core/Fields.h"

using namespace lk;

namespace {

json strip(const json& v) { return SceneLoader::withoutAnnotations(v); }

// One object entry with its shorthands turned into the components they make.
void dumpEntry(const json& e, const std::string& parent, std::ostream& out) {
    std::string path = (parent.empty() ? "" : parent + "/") + e.value("name", std::string("?"));
    json obj = json::object();
    json comps = json::object();
    for (auto it = e.begin(); it != e.end(); ++it) {
        const std::string& k = it.key();
        if (k[0] == '@' || k == "name" || k == "children" || k == "components" || k == "comment") continue;
        auto sh = SceneLoader::shorthands().find(k);
        if (sh != SceneLoader::shorthands().end()) {
            auto [cls, fields] = sh->second(strip(*it));
            for (auto f = fields.begin(); f != fields.end(); ++f) comps[cls][f.key()] = *f;
        } else {
            obj[k] = strip(*it);
        }
    }
    if (e.contains("components"))
        for (auto it = e["components"].begin(); it != e["components"].end(); ++it) {
            if (it.key()[0] == '@') continue;
            json v = strip(*it);
            if (comps.contains(it.key()) && v.is_object())
                for (auto f = v.begin(); f != v.end(); ++f) comps[it.key()][f.key()] = *f;
            else comps[it.key()] = v;
        }
    if (!comps.empty()) obj["components"] = comps;
    out << path << " " << obj.dump() << "\n";
    if (e.contains("children"))
        for (auto& ch : e["children"]) dumpEntry(ch, path, out);
}

std::string hex(Color c) {
    char b[32];
    std::snprintf(b, sizeof b, "%02x%02x%02x%02x", int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f),
                  int(c.a * 255 + 0.5f));
    return b;
}

const char* shapeName(Shape s) {
    switch (s) {
        case Shape::None: return "none";
        case Shape::Rect: return "rect";
        case Shape::RoundRect: return "round";
        case Shape::Ellipse: return "ellipse";
        case Shape::Polygon: return "poly";
        case Shape::Line: return "line";
        case Shape::Image: return "image";
    }
    return "?";
}

// Which of two overlapping sprites at one depth is drawn over the other, for every such pair,
// drawn now or not (the order among sprites that do not overlap shows nowhere); which of two
// overlapping colliders at one depth is hit first.
void overlaps(std::set<std::string>& spriteLines, std::set<std::string>& colliderLines) {
    auto all = engine().allObjects();
    std::map<const SceneObject*, size_t> index;
    for (size_t i = 0; i < all.size(); ++i) index[all[i]] = i;
    struct Key { const SceneObject* o; float z; int order; size_t idx; Sprite* s; Collider2D* c; };
    std::vector<Key> sprites, colliders;
    for (auto* o : all) {
        if (o->destroyed()) continue;
        for (Sprite* s : o->getAll<Sprite>()) sprites.push_back({o, o->position().z, s->sortingOrder, index[o], s, nullptr});
        for (Collider2D* c : o->getAll<Collider2D>()) {
            Sprite* s = o->get<Sprite>();
            colliders.push_back({o, o->position().z, s ? s->sortingOrder : 0, index[o], s, c});
        }
    }
    for (size_t a = 0; a < sprites.size(); ++a)
        for (size_t b = a + 1; b < sprites.size(); ++b) {
            const Key *p = &sprites[a], *q = &sprites[b];
            if (p->z != q->z || p->s->shape == Shape::None || q->s->shape == Shape::None) continue;
            Vec2 pmin, pmax, qmin, qmax;
            p->s->worldBounds(pmin, pmax);
            q->s->worldBounds(qmin, qmax);
            if (pmax.x <= qmin.x || qmax.x <= pmin.x || pmax.y <= qmin.y || qmax.y <= pmin.y) continue;
            bool pFirst = p->order != q->order ? p->order < q->order : p->idx < q->idx;
            if (!pFirst) std::swap(p, q);
            spriteLines.insert(p->o->path() + " " + shapeName(p->s->shape) + " < " + q->o->path() + " " + shapeName(q->s->shape));
        }
    for (size_t a = 0; a < colliders.size(); ++a)
        for (size_t b = a + 1; b < colliders.size(); ++b) {
            const Key *p = &colliders[a], *q = &colliders[b];
            if (std::fabs(p->z - q->z) > 1e-4f || !p->c->overlaps(*q->c)) continue;
            bool pFirst = p->order != q->order ? p->order > q->order : p->idx > q->idx;
            if (!pFirst) std::swap(p, q);
            colliderLines.insert(p->o->path() + (p->c->isTrigger ? " (trigger)" : "") + " before " + q->o->path() +
                                 (q->c->isTrigger ? " (trigger)" : ""));
        }
}

// Collects the pairs above in every frame of an input script.
struct OverlapWatch : Component {
    std::set<std::string> sprites, colliders;
    void lateUpdate() override { overlaps(sprites, colliders); }
};

}  // namespace

LK_CLASS(OverlapWatch, lk::Component);

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: lk_scene_dump NAME [--frames N] | lk_scene_dump --script FILE [--device]\n";
        return 2;
    }
    std::string name = argv[1], script;
    int frames = 1;
    bool device = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (a == "--script" && i + 1 < argc) script = argv[++i];
        else if (a == "--device") device = true;
    }
    Engine& e = engine();
    const char* root = std::getenv("LATCHKEY_ROOT");
    e.setRoot(root && *root ? root : LK_SOURCE_DIR);
    e.scanScenes();
    e.headless = true;
    e.random().seed(1);
    e.setPrefs(Prefs::inMemory());
    if (!script.empty()) {
        // the pairs seen in any frame of the script
        SceneObject* w = e.createObject("overlap watch");
        e.dontDestroyOnLoad(w);
        auto* watch = w->add<OverlapWatch>();
        log::setQuiet(true);
        auto r = script::runScriptFile(script, device);
        std::cout << "# script " << (r.code == 0 ? "passed" : "failed: " + r.message) << "\n";
        std::cout << "# overlapping sprites at one depth in any frame: under < over\n";
        for (auto& l : watch->sprites) std::cout << l << "\n";
        std::cout << "# overlapping colliders at one depth in any frame: hit first before hit second\n";
        for (auto& l : watch->colliders) std::cout << l << "\n";
        return r.code;
    }
    std::string file;
    for (auto& s : e.catalog())
        if (s.name == name) file = s.file;
    if (file.empty()) {
        std::cerr << "lk_scene_dump: no scene named '" << name << "'\n";
        return 2;
    }
    std::ostringstream out;
    try {
        json f = SceneLoader::resolveFile(file);
        out << "# tree\n";
        for (auto& o : f["objects"]) dumpEntry(o, "", out);
        e.loadSceneNow(name);
    } catch (const std::exception& ex) {
        std::cerr << ex.what() << "\n";
        return 1;
    }
    for (int i = 0; i < frames; ++i) e.frame(1.0f / 60.0f);

    std::vector<std::string> lines;
    std::set<std::string> sprites, colliders;
    overlaps(sprites, colliders);
    out << "# overlapping sprites at one depth after " << frames << " frame(s): under < over\n";
    for (auto& l : sprites) out << l << "\n";
    out << "# overlapping colliders at one depth: hit first before hit second\n";
    for (auto& l : colliders) out << l << "\n";

    DrawList dl;
    dl.build();
    // world commands as a set (their order is the pairs above), canvas commands in order
    out << "# drawn after " << frames << " frame(s)\n";
    for (auto& c : dl.commands()) {
        std::string src = c.source ? c.source->path() : "-";
        std::string l = std::to_string(int(c.layer)) + " ";
        if (c.kind == DrawCmd::Kind::Text) l += "text " + src + " '" + c.text + "' " + hex(c.textColor);
        else l += std::string(shapeName(c.shape)) + " " + src + " " + hex(c.fill) + " " + hex(c.outline);
        if (c.layer == DrawLayer::World) lines.push_back(l);
        else out << l << "\n";
    }
    std::sort(lines.begin(), lines.end());
    for (auto& l : lines) out << l << "\n";
    out << "# taps (screen x y: collider)\n";
    Camera* cam = Camera::main();
    for (float y = 10; y < Camera::screenHeight; y += 20)
        for (float x = 10; x < Camera::screenWidth; x += 20) {
            Vec3 w = cam->screenToWorld(Vec2(x, y));
            Collider2D* c = Physics2D::hitWorld(Vec2(w.x, w.y));
            if (c) out << x << " " << y << ": " << c->object()->path() << "\n";
        }
    std::cout << out.str();
    return 0;
}
