// lk_scene_dump: a scene as built, in plain text, for diffing a scene file before and after an
// edit that should not change what the player sees.
//   lk_scene_dump NAME [--frames N]
// Prints the object tree with every component's fields as the file resolves them (includes,
// templates, shorthands applied), then the world draw sequence and the hit order of every
// collider (active or not), then which collider a tap picks on a grid over the screen.
// Sorting orders are left out of the draw and hit lists on purpose: two files that differ only
// in how they reach the same order print the same lists.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/scene/SceneLoader.h"

using namespace lk;

namespace {

json strip(const json& v) {
    if (v.is_object()) {
        json o = json::object();
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it.key().empty() || it.key()[0] != '@') o[it.key()] = strip(it.value());
        return o;
    }
    if (v.is_array()) {
        json a = json::array();
        for (auto& e : v) a.push_back(strip(e));
        return a;
    }
    return v;
}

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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: lk_scene_dump NAME [--frames N]\n";
        return 2;
    }
    std::string name = argv[1];
    int frames = 1;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--frames") frames = std::atoi(argv[++i]);
    Engine& e = engine();
    const char* root = std::getenv("LATCHKEY_ROOT");
    e.setRoot(root && *root ? root : LK_SOURCE_DIR);
    e.scanScenes();
    e.headless = true;
    e.random().seed(1);
    e.setPrefs(Prefs::inMemory());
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

    auto all = e.allObjects();
    std::map<const SceneObject*, size_t> index;
    for (size_t i = 0; i < all.size(); ++i) index[all[i]] = i;

    // Every sprite, drawn or not, in the order the draw phase would put it.
    struct Key { float z; int order; size_t idx; std::string what; };
    std::vector<Key> sprites, colliders;
    for (auto* o : all) {
        for (Sprite* s : o->getAll<Sprite>())
            sprites.push_back({o->position().z, s->sortingOrder, index[o], o->path() + " " + shapeName(s->shape)});
        for (Collider2D* c : o->getAll<Collider2D>()) {
            Sprite* s = o->get<Sprite>();
            colliders.push_back({o->position().z, s ? s->sortingOrder : 0, index[o], o->path() + (c->isTrigger ? " trigger" : "")});
        }
    }
    std::stable_sort(sprites.begin(), sprites.end(), [](const Key& a, const Key& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.order != b.order) return a.order < b.order;
        return a.idx < b.idx;
    });
    std::stable_sort(colliders.begin(), colliders.end(), [](const Key& a, const Key& b) {
        if (std::fabs(a.z - b.z) > 1e-4f) return a.z < b.z;
        if (a.order != b.order) return a.order > b.order;
        return a.idx > b.idx;
    });
    out << "# sprites, back to front\n";
    for (auto& k : sprites) out << k.what << " z=" << k.z << "\n";
    out << "# colliders, first hit first\n";
    for (auto& k : colliders) out << k.what << " z=" << k.z << "\n";

    DrawList dl;
    dl.build();
    out << "# drawn after " << frames << " frame(s)\n";
    for (auto& c : dl.commands()) {
        std::string src = c.source ? c.source->path() : "-";
        if (c.kind == DrawCmd::Kind::Text)
            out << int(c.layer) << " text " << src << " '" << c.text << "' " << hex(c.textColor) << "\n";
        else
            out << int(c.layer) << " " << shapeName(c.shape) << " " << src << " " << hex(c.fill) << " " << hex(c.outline) << "\n";
    }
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
