#pragma once
// The component registry: class names, fields settable from scene files, operations by name.
// Scene files, callback lists, animation events, delayed calls and named messages all go
// through it, so a name that is not here is a load error rather than a silent no-op.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>
#include <nlohmann/json.hpp>
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace lk {

using json = nlohmann::json;

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Everything a field setter needs while a scene is being built.
class FieldCtx {
public:
    virtual ~FieldCtx() = default;
    // Resolve an object path ("a/b") after all objects of the file exist.
    virtual void deferObject(const json& path, std::function<void(SceneObject*)> assign) = 0;
    // An object of the file being built, by path, or none (no error).
    virtual SceneObject* tryResolve(const std::string& path) = 0;
    [[noreturn]] virtual void fail(const std::string& what) = 0;
};

// Rewrites references when an object tree is copied (references into the copied tree
// point at the copy afterwards).
struct Remap {
    std::function<SceneObject*(SceneObject*)> object;
    std::function<Component*(Component*)> component;
};

// A bound operation from a callback list: target component, operation, fixed argument.
struct Callback {
    SceneObject* target = nullptr;
    Component* component = nullptr;  // resolved at load
    std::string cls, op;
    Arg arg;
    std::string text;  // as written, for messages
    void invoke() const;
};
using CallbackList = std::vector<Callback>;

// Enumerations that scene files may name.
template <class E> struct EnumNames {
    static const std::vector<std::pair<std::string, int>>* names() { return nullptr; }
};
#define LK_ENUM_NAMES(E, ...)                                                   \
    template <> struct lk::EnumNames<E> {                                       \
        static const std::vector<std::pair<std::string, int>>* names() {        \
            static const std::vector<std::pair<std::string, int>> n{__VA_ARGS__}; \
            return &n;                                                          \
        }                                                                       \
    };

// ---------------------------------------------------------------------------------------------
// Field codecs: read a scene-file value into a field; rewrite references on copy.
template <class M, class = void> struct Codec {
    static_assert(sizeof(M) == 0, "no scene-file codec for this field type");
};

Color parseColor(const json& v, FieldCtx& ctx);
Vec3 parseVec(const json& v, FieldCtx& ctx, int minN, Vec3 def);
SceneObject* parseNull(const json&);
Component* findComponentOf(SceneObject* o, const std::type_info& t);
Arg jsonToArg(const json& v);

#define LK_SIMPLE_CODEC(T, body)                                           \
    template <> struct Codec<T> {                                          \
        static void set(T& m, const json& v, FieldCtx& ctx) { body; }      \
        static void remap(T&, const Remap&) {}                             \
    };
template <> struct Codec<bool> {
    static void set(bool& m, const json& v, FieldCtx& ctx) {
        if (v.is_boolean()) m = v.get<bool>();
        else if (v.is_number_integer()) m = v.get<int>() != 0;
        else ctx.fail("expected true or false");
    }
    static void remap(bool&, const Remap&) {}
};
template <> struct Codec<int> {
    static void set(int& m, const json& v, FieldCtx& ctx) {
        if (!v.is_number_integer()) ctx.fail("expected an integer");
        m = v.get<int>();
    }
    static void remap(int&, const Remap&) {}
};
template <> struct Codec<float> {
    static void set(float& m, const json& v, FieldCtx& ctx) {
        if (!v.is_number()) ctx.fail("expected a number");
        m = v.get<float>();
    }
    static void remap(float&, const Remap&) {}
};
template <> struct Codec<std::string> {
    static void set(std::string& m, const json& v, FieldCtx& ctx) {
        if (!v.is_string()) ctx.fail("expected a text");
        m = v.get<std::string>();
    }
    static void remap(std::string&, const Remap&) {}
};
template <> struct Codec<Vec2> {
    static void set(Vec2& m, const json& v, FieldCtx& ctx) {
        Vec3 t = parseVec(v, ctx, 2, Vec3(0));
        m = Vec2(t.x, t.y);
    }
    static void remap(Vec2&, const Remap&) {}
};
template <> struct Codec<Vec3> {
    static void set(Vec3& m, const json& v, FieldCtx& ctx) { m = parseVec(v, ctx, 2, Vec3(0)); }
    static void remap(Vec3&, const Remap&) {}
};
template <> struct Codec<Color> {
    static void set(Color& m, const json& v, FieldCtx& ctx) { m = parseColor(v, ctx); }
    static void remap(Color&, const Remap&) {}
};
template <> struct Codec<json> {
    static void set(json& m, const json& v, FieldCtx&) { m = v; }
    static void remap(json&, const Remap&) {}
};
template <> struct Codec<SceneObject*> {
    static void set(SceneObject*& m, const json& v, FieldCtx& ctx) {
        if (v.is_null()) { m = nullptr; return; }
        if (!v.is_string()) ctx.fail("expected an object path");
        ctx.deferObject(v, [&m](SceneObject* o) { m = o; });
    }
    static void remap(SceneObject*& m, const Remap& r) { m = r.object(m); }
};
// A reference to a component: the path of its object; the field's type picks the component.
template <class T>
struct Codec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void set(T*& m, const json& v, FieldCtx& ctx) {
        if (v.is_null()) { m = nullptr; return; }
        if (!v.is_string()) ctx.fail("expected the path of an object");
        FieldCtx* c = &ctx;
        std::string p = v.get<std::string>();
        ctx.deferObject(v, [&m, c, p](SceneObject* o) {
            m = o->template get<T>();
            if (!m) c->fail("object '" + p + "' has no component of the required kind");
        });
    }
    static void remap(T*& m, const Remap& r) { m = dynamic_cast<T*>(r.component(m)); }
};
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void set(E& m, const json& v, FieldCtx& ctx) {
        if (v.is_number_integer()) { m = static_cast<E>(v.get<int>()); return; }
        if (v.is_string()) {
            if (auto* n = EnumNames<E>::names())
                for (auto& [name, val] : *n)
                    if (name == v.get<std::string>()) { m = static_cast<E>(val); return; }
            std::string known;
            if (auto* n = EnumNames<E>::names())
                for (auto& p : *n) known += (known.empty() ? "" : ", ") + p.first;
            ctx.fail("unknown value '" + v.get<std::string>() + "'" +
                     (known.empty() ? "" : " (one of: " + known + ")"));
        }
        ctx.fail("expected an enumeration name or number");
    }
    static void remap(E&, const Remap&) {}
};
template <class M> struct Codec<std::vector<M>> {
    static void set(std::vector<M>& m, const json& v, FieldCtx& ctx) {
        if (!v.is_array()) ctx.fail("expected a list");
        m.clear();
        m.resize(v.size());  // sized first: deferred references point at stable elements
        for (size_t i = 0; i < v.size(); ++i) Codec<M>::set(m[i], v[i], ctx);
    }
    static void remap(std::vector<M>& m, const Remap& r) {
        for (auto& e : m) Codec<M>::remap(e, r);
    }
};
template <> struct Codec<std::vector<bool>> {
    static void set(std::vector<bool>& m, const json& v, FieldCtx& ctx) {
        if (!v.is_array()) ctx.fail("expected a list");
        m.clear();
        for (auto& e : v) { bool b = false; Codec<bool>::set(b, e, ctx); m.push_back(b); }
    }
    static void remap(std::vector<bool>&, const Remap&) {}
};
template <> struct Codec<Callback> {
    static void set(Callback& m, const json& v, FieldCtx& ctx);
    static void remap(Callback& m, const Remap& r);
};

// ---------------------------------------------------------------------------------------------
struct FieldInfo {
    std::string name;
    std::function<void(Component*, const json&, FieldCtx&)> set;
    std::function<void(Component*, const Remap&)> remap;
};
struct OpInfo {
    std::string name;
    int arity = 0;
    std::function<void(Component*, const Arg&)> call;
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    mutable const ClassInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> make;
    std::function<std::unique_ptr<Component>(const Component&)> copy;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::string defaultField;  // set by a bare value in a scene-file shorthand

    const FieldInfo* field(const std::string& n) const;
    const OpInfo* op(const std::string& n) const;
    bool isA(const std::string& className) const;
    std::vector<std::string> fieldNames() const;
};

class Registry {
public:
    static Registry& get();
    void add(std::unique_ptr<ClassInfo> c);
    const ClassInfo* find(const std::string& name) const;
    const ClassInfo* find(std::type_index t) const;
    std::vector<std::string> names() const;
private:
    void link() const;
    std::map<std::string, std::unique_ptr<ClassInfo>> byName_;
    std::map<std::type_index, ClassInfo*> byType_;
    mutable bool linked_ = false;
};

// Convert a message/callback argument to the type an operation declares.
template <class T, class V> struct IsAlternative;
template <class T, class... Ts> struct IsAlternative<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};

template <class A> A argAs(const Arg& a) {
    using D = std::decay_t<A>;
    if constexpr (IsAlternative<D, Arg>::value)
        if (auto* p = std::get_if<D>(&a)) return *p;
    if constexpr (std::is_same_v<D, float>) {
        if (auto* i = std::get_if<int>(&a)) return (float)*i;
    } else if constexpr (std::is_same_v<D, int>) {
        if (auto* f = std::get_if<float>(&a)) return (int)*f;
        if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    } else if constexpr (std::is_same_v<D, bool>) {
        if (auto* i = std::get_if<int>(&a)) return *i != 0;
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* o = std::get_if<SceneObject*>(&a)) return *o ? (*o)->name : std::string();
        if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    } else if constexpr (std::is_same_v<D, Vec3>) {
        if (auto* v = std::get_if<Vec2>(&a)) return Vec3(*v, 0);
    } else if constexpr (std::is_same_v<D, Vec2>) {
        if (auto* v = std::get_if<Vec3>(&a)) return Vec2(*v);
    } else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, std::remove_pointer_t<D>>) {
        if (auto* c = std::get_if<Component*>(&a)) return dynamic_cast<D>(*c);
        if (auto* o = std::get_if<SceneObject*>(&a)) return *o ? (*o)->template get<std::remove_pointer_t<D>>() : nullptr;
    } else if constexpr (std::is_enum_v<D>) {
        if (auto* i = std::get_if<int>(&a)) return static_cast<D>(*i);
    }
    return D{};
}

template <class T> class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo* c) : c_(c) {}
    template <class M> ClassBuilder& field(const std::string& name, M T::*member) {
        c_->fields.push_back(FieldInfo{
            name,
            [member](Component* comp, const json& v, FieldCtx& ctx) {
                Codec<M>::set(static_cast<T*>(comp)->*member, v, ctx);
            },
            [member](Component* comp, const Remap& r) {
                Codec<M>::remap(static_cast<T*>(comp)->*member, r);
            }});
        return *this;
    }
    // A field read by custom code (e.g. a shape definition).
    ClassBuilder& custom(const std::string& name, std::function<void(T&, const json&, FieldCtx&)> f) {
        c_->fields.push_back(FieldInfo{
            name, [f](Component* comp, const json& v, FieldCtx& ctx) { f(*static_cast<T*>(comp), v, ctx); },
            [](Component*, const Remap&) {}});
        return *this;
    }
    ClassBuilder& defaultField(const std::string& name) { c_->defaultField = name; return *this; }
    template <class R> ClassBuilder& op(const std::string& name, R (T::*fn)()) {
        c_->ops.push_back(OpInfo{name, 0, [fn](Component* c, const Arg&) { (static_cast<T*>(c)->*fn)(); }});
        return *this;
    }
    template <class R, class A> ClassBuilder& op(const std::string& name, R (T::*fn)(A)) {
        c_->ops.push_back(OpInfo{name, 1, [fn](Component* c, const Arg& a) {
                                     (static_cast<T*>(c)->*fn)(argAs<std::decay_t<A>>(a));
                                 }});
        return *this;
    }
    ClassBuilder& opFn(const std::string& name, int arity, std::function<void(T&, const Arg&)> f) {
        c_->ops.push_back(OpInfo{name, arity, [f](Component* c, const Arg& a) { f(*static_cast<T*>(c), a); }});
        return *this;
    }
private:
    ClassInfo* c_;
};

template <class T, class Base> struct Registrar {
    Registrar(const char* name, void (*fill)(ClassBuilder<T>&)) {
        auto c = std::make_unique<ClassInfo>();
        c->name = name;
        c->type = typeid(T);
        c->baseType = std::is_same_v<Base, Component> ? std::type_index(typeid(void)) : std::type_index(typeid(Base));
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            c->make = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
            c->copy = [](const Component& src) { return std::unique_ptr<Component>(new T(static_cast<const T&>(src))); };
        ClassBuilder<T> b(c.get());
        fill(b);
        Registry::get().add(std::move(c));
    }
};

#define LK_CAT2(a, b) a##b
#define LK_CAT(a, b) LK_CAT2(a, b)
// Register component class T (derived directly from Component, or from another registered
// class Base whose fields and operations it inherits):
//   LK_COMPONENT(TouchListener, EventListener) { c.field("trigger", &TouchListener::trigger); }
#define LK_COMPONENT(T, Base)                                                           \
    static void LK_CAT(lk_fill_, T)(::lk::ClassBuilder<T> & c);                         \
    static ::lk::Registrar<T, Base> LK_CAT(lk_reg_, T)(#T, &LK_CAT(lk_fill_, T));       \
    static void LK_CAT(lk_fill_, T)([[maybe_unused]] ::lk::ClassBuilder<T> & c)

}  // namespace lk
