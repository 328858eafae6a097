#include "engine/core/Registry.h"
#include <cstdio>
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace lk {

Registry& Registry::get() {
    static Registry r;
    return r;
}

void Registry::add(std::unique_ptr<ClassInfo> c) {
    if (byName_.count(c->name)) {
        std::fprintf(stderr, "component class '%s' registered twice\n", c->name.c_str());
        std::abort();
    }
    byType_[c->type] = c.get();
    byName_[c->name] = std::move(c);
    linked_ = false;
}

void Registry::link() const {
    if (linked_) return;
    for (auto& [n, c] : byName_) {
        c->base = nullptr;
        if (c->baseType != std::type_index(typeid(void))) {
            auto it = byType_.find(c->baseType);
            if (it != byType_.end()) c->base = it->second;
        }
    }
    linked_ = true;
}

const ClassInfo* Registry::find(const std::string& name) const {
    link();
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}
const ClassInfo* Registry::find(std::type_index t) const {
    link();
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}
std::vector<std::string> Registry::names() const {
    std::vector<std::string> v;
    for (auto& [n, c] : byName_) v.push_back(n);
    return v;
}

const FieldInfo* ClassInfo::field(const std::string& n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}
const OpInfo* ClassInfo::op(const std::string& n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& o : c->ops)
            if (o.name == n) return &o;
    return nullptr;
}
bool ClassInfo::isA(const std::string& cn) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c->name == cn) return true;
    return false;
}
std::vector<std::string> ClassInfo::fieldNames() const {
    std::vector<std::string> v;
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& f : c->fields) v.push_back(f.name);
    return v;
}

// ---------------------------------------------------------------------------------------------
static int hexv(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

Color parseColor(const json& v, FieldCtx& ctx) {
    Color c;
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() == 7 || s.size() == 9) {
            if (s[0] == '#') {
                float comp[4] = {1, 1, 1, 1};
                bool ok = true;
                for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                    int h = hexv(s[i]), l = hexv(s[i + 1]);
                    if (h < 0 || l < 0) { ok = false; break; }
                    comp[k] = (h * 16 + l) / 255.0f;
                }
                if (ok) return Color{comp[0], comp[1], comp[2], comp[3]};
            }
        }
        ctx.fail("bad colour '" + s + "' (expected #rrggbb or #rrggbbaa)");
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float comp[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) ctx.fail("colour components must be numbers");
            comp[i] = v[i].get<float>();
        }
        return Color{comp[0], comp[1], comp[2], comp[3]};
    }
    ctx.fail("expected a colour (#rrggbb, #rrggbbaa or [r, g, b, a])");
    return c;
}

Vec3 parseVec(const json& v, FieldCtx& ctx, int minN, Vec3 def) {
    if (v.is_number()) { float f = v.get<float>(); return Vec3(f, f, minN <= 1 ? f : def.z); }
    if (!v.is_array() || (int)v.size() < minN || v.size() > 3) ctx.fail("expected a list of " + std::to_string(minN) + " to 3 numbers");
    Vec3 r = def;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) ctx.fail("vector components must be numbers");
        r[(int)i] = v[i].get<float>();
    }
    return r;
}

Component* findComponentOf(SceneObject* o, const std::type_info& t) {
    if (!o) return nullptr;
    // a field typed as any component takes the object's first one
    if (std::type_index(t) == std::type_index(typeid(Component)))
        return o->components().empty() ? nullptr : o->components().front().get();
    for (auto& c : o->components()) {
        const ClassInfo* ci = Registry::get().find(std::type_index(typeid(*c)));
        for (const ClassInfo* k = ci; k; k = k->base)
            if (k->type == std::type_index(t)) return c.get();
    }
    return nullptr;
}

static bool numbers(const json& v) {
    for (auto& e : v)
        if (!e.is_number()) return false;
    return true;
}

Arg jsonToArg(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    if (v.is_array() && v.size() == 2 && numbers(v)) return Vec2(v[0].get<float>(), v[1].get<float>());
    if (v.is_array() && v.size() == 3 && numbers(v)) return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    return {};
}

// "object:Class.operation" or "object:Class.operation(arg)"
void Codec<Callback>::set(Callback& m, const json& v, FieldCtx& ctx) {
    if (!v.is_string()) ctx.fail("a callback entry is a text \"object:Class.operation(arg)\"");
    std::string s = v.get<std::string>();
    m.text = s;
    size_t colon = s.rfind(':', s.find('('));
    size_t dot = s.find('.', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || dot == std::string::npos) ctx.fail("bad callback '" + s + "' (expected object:Class.operation)");
    std::string path = s.substr(0, colon);
    m.cls = s.substr(colon + 1, dot - colon - 1);
    std::string rest = s.substr(dot + 1);
    size_t paren = rest.find('(');
    if (paren != std::string::npos) {
        if (rest.back() != ')') ctx.fail("bad callback '" + s + "': missing ')'");
        std::string a = rest.substr(paren + 1, rest.size() - paren - 2);
        m.op = rest.substr(0, paren);
        if (a.empty()) m.arg = {};
        else {
            json parsed = json::parse(a, nullptr, false);
            if (parsed.is_discarded()) {
                // bare words are texts or object paths; the operation's type decides later
                m.arg = a;
            } else {
                m.arg = jsonToArg(parsed);
                if (std::holds_alternative<std::monostate>(m.arg) && !parsed.is_null())
                    ctx.fail("callback '" + s + "': the argument is a number, a text, true/false or 2 to 3 numbers in brackets");
            }
        }
    } else {
        m.op = rest;
    }
    const ClassInfo* ci = Registry::get().find(m.cls);
    if (!ci) ctx.fail("callback '" + s + "': unknown class '" + m.cls + "'");
    const OpInfo* op = ci->op(m.op);
    if (!op) ctx.fail("callback '" + s + "': class " + m.cls + " has no operation '" + m.op + "'");
    FieldCtx* c = &ctx;
    Callback* mp = &m;
    ctx.deferObject(json(path), [mp, c](SceneObject* o) {
        mp->target = o;
        Component* comp = o->getByClass(mp->cls);
        if (!comp) c->fail("callback '" + mp->text + "': object '" + o->path() + "' has no " + mp->cls);
        mp->component = comp;
        // A text argument naming an object becomes a reference when the operation wants one.
        if (auto* t = std::get_if<std::string>(&mp->arg)) {
            if (SceneObject* ref = c->tryResolve(*t)) mp->arg = ref;
        }
    });
}

void Codec<Callback>::remap(Callback& m, const Remap& r) {
    m.target = r.object(m.target);
    m.component = r.component(m.component);
    if (auto* o = std::get_if<SceneObject*>(&m.arg)) m.arg = r.object(*o);
}

void Callback::invoke() const {
    if (!component) return;
    const OpInfo* op = component->cls() ? component->cls()->op(this->op) : nullptr;
    if (!op) return;
    op->call(component, arg);
}

}  // namespace lk
