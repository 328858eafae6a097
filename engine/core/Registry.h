#pragma once
// The component registry: class names, fields settable from scene files, operations by name.
// Scene files, callback lists, animation events, delayed calls and named messages all go
// through it, so a name that is not here is a load error rather than a silent no-op.
//
// A class registers with each name written once:
//   LK_CLASS(Lamp, lk::Component);
//   LK_FIELDS(Lamp, color, door, sound);
//   LK_OPS(Lamp, switchOn, switchOff);
// Reading a field from a scene file is done by the engine's codecs, chosen by the field's type;
// a registration only records where each field lives and which codec reads it.
//
// This header is for game code: it does not pull in the JSON library. The scene-file side of
// fields (custom readers, the codecs themselves) is in engine/core/Fields.h.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Types.h"

namespace lk {

struct LoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ClassInfo;
struct OpInfo;

// A bound operation from a callback list: target component, operation, fixed argument.
struct Callback {
    SceneObject* target = nullptr;
    Component* component = nullptr;  // resolved at load
    const OpInfo* fn = nullptr;      // the operation of that component's class, resolved at load
    std::string cls, op;
    Arg arg;
    std::string text;  // as written, for messages
    void invoke() const;
};
using CallbackList = std::vector<Callback>;

// Enumerations that scene files may name.
struct EnumName {
    const char* name;
    int value;
};
template <class E> struct EnumNames {
    static constexpr const EnumName* names = nullptr;
    static constexpr int count = 0;
};
#define LK_ENUM_NAMES(E, ...)                                                        \
    template <> struct lk::EnumNames<E> {                                            \
        static constexpr ::lk::EnumName list[] = {__VA_ARGS__};                      \
        static constexpr const ::lk::EnumName* names = list;                         \
        static constexpr int count = int(sizeof(list) / sizeof(list[0]));            \
    };

// ---------------------------------------------------------------------------------------------
// Field descriptors. The codec of each kind is compiled once, in the engine.
enum class FieldType : std::uint8_t {
    Bool, Int, Float, String, Vec2, Vec3, Color, Object, ComponentRef, Enum, Callback,
    // lists of the kinds above (std::vector<...>), in the same order
    ListBool, ListInt, ListFloat, ListString, ListVec2, ListVec3, ListColor, ListObject,
    ListComponentRef, ListEnum, ListCallback,
    Custom,  // read by the class's own code
};
constexpr FieldType listOf(FieldType t) {
    return FieldType(std::uint8_t(t) + std::uint8_t(FieldType::ListBool));
}

// What a codec needs to know of a component pointer's (or a list of them) element type.
struct CompRefOps {
    Component* (*find)(SceneObject*);       // the object's component of that type, or none
    Component* (*read)(const void* slot);   // the pointer stored in a field
    void (*write)(void* slot, Component*);  // store (none when of another type)
    std::size_t (*size)(const void* list);
    void (*resize)(void* list, std::size_t n);
    void* (*at)(void* list, std::size_t i);
};
template <class T> inline constexpr CompRefOps compRefOps{
    [](SceneObject* o) -> Component* { return o ? o->template get<T>() : nullptr; },
    [](const void* s) -> Component* { return *static_cast<T* const*>(s); },
    [](void* s, Component* c) { *static_cast<T**>(s) = dynamic_cast<T*>(c); },
    [](const void* l) { return static_cast<const std::vector<T*>*>(l)->size(); },
    [](void* l, std::size_t n) { static_cast<std::vector<T*>*>(l)->assign(n, nullptr); },
    [](void* l, std::size_t i) -> void* { return &(*static_cast<std::vector<T*>*>(l))[i]; },
};

struct EnumInfo {
    const EnumName* names;
    int count;
    std::uint8_t size;  // bytes of the enumeration's storage
    std::size_t (*listSize)(const void* list);
    void (*listResize)(void* list, std::size_t n);
    void* (*listAt)(void* list, std::size_t i);
};
template <class E> inline constexpr EnumInfo enumInfo{
    EnumNames<E>::names, EnumNames<E>::count, std::uint8_t(sizeof(E)),
    [](const void* l) { return static_cast<const std::vector<E>*>(l)->size(); },
    [](void* l, std::size_t n) { static_cast<std::vector<E>*>(l)->assign(n, E{}); },
    [](void* l, std::size_t i) -> void* { return &(*static_cast<std::vector<E>*>(l))[i]; },
};

template <class M, class = void> struct FieldTypeOf {
    static_assert(sizeof(M) == 0, "no scene-file codec for this field type");
};
#define LK_FIELD_TYPE(M, T)                                                                   \
    template <> struct FieldTypeOf<M> {                                                       \
        static constexpr FieldType type = FieldType::T;                                       \
        static constexpr const void* aux = nullptr;                                           \
    };
LK_FIELD_TYPE(bool, Bool)
LK_FIELD_TYPE(int, Int)
LK_FIELD_TYPE(float, Float)
LK_FIELD_TYPE(std::string, String)
LK_FIELD_TYPE(Vec2, Vec2)
LK_FIELD_TYPE(Vec3, Vec3)
LK_FIELD_TYPE(Color, Color)
LK_FIELD_TYPE(SceneObject*, Object)
LK_FIELD_TYPE(Callback, Callback)
#undef LK_FIELD_TYPE
// A reference to a component: the path of its object; the field's type picks the component.
template <class T> struct FieldTypeOf<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static constexpr FieldType type = FieldType::ComponentRef;
    static constexpr const void* aux = &compRefOps<T>;
};
template <class E> struct FieldTypeOf<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldType type = FieldType::Enum;
    static constexpr const void* aux = &enumInfo<E>;
};
template <class M> struct FieldTypeOf<std::vector<M>> {
    static_assert(FieldTypeOf<M>::type < FieldType::ListBool, "lists of lists are not scene-file fields");
    static constexpr FieldType type = listOf(FieldTypeOf<M>::type);
    static constexpr const void* aux = FieldTypeOf<M>::aux;
};

using AnyFn = void (*)();

// Every number a scene file gives is finite and within this magnitude; a field may narrow it.
constexpr float kMaxSceneNumber = 1e6f;

struct FieldInfo {
    const char* name = "";
    FieldType type = FieldType::Int;
    // The range of a number field, or of each number of a vector or list field.
    float lo = -kMaxSceneNumber, hi = kMaxSceneNumber;
    bool loOpen = false;  // lo itself is out (sizes that must be more than 0)
    // A reference or list the class's code relies on: a scene that leaves it out (or null, or a
    // list with a null entry) does not load. `count` is the exact length a list must have.
    bool required = false;
    std::uint32_t count = 0;
    std::uint32_t offset = 0;      // from the start of the registering class
    const void* aux = nullptr;     // CompRefOps or EnumInfo
    AnyFn custom = nullptr;        // a custom field's reader and its typed adapter
    AnyFn adapt = nullptr;         // (engine/core/Fields.h)
    const ClassInfo* owner = nullptr;
    void* slot(Component* c) const;
};

// An operation: a plain function that calls the member on the component. One such function
// serves every member of a class with the same signature; the member itself is data here.
using OpFn = void (*)(Component*, const Arg&, const OpInfo&);
struct OpInfo {
    const char* name = "";
    MsgId id = kNoMsg;
    int arity = 0;
    OpFn fn = nullptr;
    AnyFn data = nullptr;  // what a function-backed operation calls
    alignas(void*) unsigned char member[2 * sizeof(void*)] = {};  // the member function pointer
    void call(Component* c, const Arg& a) const { fn(c, a, *this); }
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    mutable const ClassInfo* base = nullptr;
    std::unique_ptr<Component> (*make)() = nullptr;
    std::unique_ptr<Component> (*copy)(const Component&) = nullptr;
    void* (*self)(Component*) = nullptr;  // the component as the registered class
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::string defaultField;  // set by a bare value in a scene-file shorthand
    unsigned hooks = HookAll;  // the Hook bits the class overrides

    const FieldInfo* field(const std::string& n) const;
    const OpInfo* op(const std::string& n) const;
    // Own and inherited operations by name id (derived classes first).
    const OpInfo* op(MsgId id) const;
    bool isA(const std::string& className) const;
    std::vector<std::string> fieldNames() const;

    mutable std::vector<std::pair<MsgId, const OpInfo*>> byId_;  // sorted, filled at link
};

class Registry {
public:
    static Registry& get();
    void add(std::unique_ptr<ClassInfo> c);
    const ClassInfo* find(const std::string& name) const;
    const ClassInfo* find(std::type_index t) const;
    std::vector<std::string> names() const;
    // Some registered class has an operation of that name.
    bool anyOp(MsgId id) const;
    bool anyOp(const std::string& name) const;
    void ensureLinked() const {
        if (!linked_) link();
    }
    void relink();  // a class gained operations

private:
    void link() const;
    struct Impl;
    Impl& impl() const;
    mutable bool linked_ = false;
};

// ---------------------------------------------------------------------------------------------
// Convert a message/callback argument to the type an operation declares. The conversions are
// compiled once, in the engine; only component pointers and enumerations need the type here.
bool argBool(const Arg& a);
int argInt(const Arg& a);
int argEnum(const Arg& a);
float argFloat(const Arg& a);
std::string argString(const Arg& a);
Vec2 argVec2(const Arg& a);
Vec3 argVec3(const Arg& a);
Color argColor(const Arg& a);
SceneObject* argObject(const Arg& a);
Component* argComponent(const Arg& a);

template <class A> A argAs(const Arg& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, Arg>) return a;
    else if constexpr (std::is_same_v<D, bool>) return argBool(a);
    else if constexpr (std::is_same_v<D, int>) return argInt(a);
    else if constexpr (std::is_same_v<D, float>) return argFloat(a);
    else if constexpr (std::is_same_v<D, std::string>) return argString(a);
    else if constexpr (std::is_same_v<D, Vec2>) return argVec2(a);
    else if constexpr (std::is_same_v<D, Vec3>) return argVec3(a);
    else if constexpr (std::is_same_v<D, Color>) return argColor(a);
    else if constexpr (std::is_same_v<D, SceneObject*>) return argObject(a);
    else if constexpr (std::is_same_v<D, Component*>) return argComponent(a);
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, std::remove_pointer_t<D>>) {
        if (Component* c = argComponent(a)) return dynamic_cast<D>(c);
        if (SceneObject* o = argObject(a)) return o->template get<std::remove_pointer_t<D>>();
        return nullptr;
    } else if constexpr (std::is_enum_v<D>) return static_cast<D>(argEnum(a));
    else static_assert(sizeof(D) == 0, "an operation's argument must be a scene-file value type");
}

// ---------------------------------------------------------------------------------------------
// Registration machinery (used through the macros below).
template <class F> struct MemFnOf;
template <class R, class C> struct MemFnOf<R (C::*)()> { using Class = C; using A = void; static constexpr int arity = 0; };
template <class R, class C> struct MemFnOf<R (C::*)() const> { using Class = C; using A = void; static constexpr int arity = 0; };
template <class R, class C> struct MemFnOf<R (C::*)() noexcept> { using Class = C; using A = void; static constexpr int arity = 0; };
template <class R, class C, class A1> struct MemFnOf<R (C::*)(A1)> { using Class = C; using A = A1; static constexpr int arity = 1; };
template <class R, class C, class A1> struct MemFnOf<R (C::*)(A1) const> { using Class = C; using A = A1; static constexpr int arity = 1; };

template <class MF> void memberThunk(Component* c, const Arg& a, const OpInfo& op) {
    MF f;
    std::memcpy(&f, op.member, sizeof f);
    using M = MemFnOf<MF>;
    auto* t = static_cast<typename M::Class*>(c);
    if constexpr (M::arity == 0) (void)(t->*f)();
    else (void)(t->*f)(argAs<std::decay_t<typename M::A>>(a));
}
// A function-backed operation: void f(T&, const Arg&).
template <class T> void opFnThunk(Component* c, const Arg& a, const OpInfo& op) {
    reinterpret_cast<void (*)(T&, const Arg&)>(op.data)(*static_cast<T*>(c), a);
}

struct FieldDesc {
    const char* name;
    FieldType type;
    std::size_t offset;
    const void* aux;
};
struct OpDesc {
    const char* name;
    OpFn fn;
    int arity;
    alignas(void*) unsigned char member[2 * sizeof(void*)];
};
template <class MF> OpDesc opOf(const char* name, MF f) {
    static_assert(sizeof(MF) <= sizeof(OpDesc::member) && std::is_trivially_copyable_v<MF>);
    OpDesc d{name, &memberThunk<MF>, MemFnOf<MF>::arity, {}};
    std::memcpy(d.member, &f, sizeof f);
    return d;
}

ClassInfo& addClass(std::unique_ptr<ClassInfo> c);
bool addFields(ClassInfo& c, std::initializer_list<FieldDesc> fields);
bool addOps(ClassInfo& c, std::initializer_list<OpDesc> ops);
// An operation added at run time (tests): fn gets the OpInfo, so one function may serve many.
void addOp(ClassInfo& c, const char* name, int arity, OpFn fn, AnyFn data = nullptr);
bool setDefaultField(ClassInfo& c, const char* name);
// Narrows the range of the class's own number fields (a name it does not have stops start-up).
bool limitFields(ClassInfo& c, std::initializer_list<const char*> names, float lo, float hi, bool loOpen);
// Marks the class's own fields required (count: a list's exact length, 0 for any but empty).
bool requireFields(ClassInfo& c, std::initializer_list<const char*> names, std::uint32_t count);
// What a required field of a component lacks ("required", "16 entries are required (found 15)"),
// or "" when it has what the class needs.
std::string missingRequired(const FieldInfo& f, Component* c);

template <class T> void* selfOf(Component* c) { return static_cast<T*>(c); }
template <class T> std::unique_ptr<Component> makeOf() { return std::unique_ptr<Component>(new T()); }
template <class T> std::unique_ptr<Component> copyOf(const Component& src) {
    return std::unique_ptr<Component>(new T(static_cast<const T&>(src)));
}

// What a class registration knows at compile time; the record is built in the engine.
struct ClassDesc {
    const char* name;
    const std::type_info& type;
    const std::type_info& baseType;  // typeid(void) for a direct Component
    std::unique_ptr<Component> (*make)();
    std::unique_ptr<Component> (*copy)(const Component&);
    void* (*self)(Component*);
    unsigned hooks;
};
ClassInfo& addClass(const ClassDesc& d);

template <class T, class Base> ClassInfo& registerClass(const char* name) {
    static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<Base, T>);
    constexpr bool concrete = !std::is_abstract_v<T>;
    std::unique_ptr<Component> (*make)() = nullptr;
    std::unique_ptr<Component> (*copy)(const Component&) = nullptr;
    if constexpr (concrete && std::is_default_constructible_v<T>) make = &makeOf<T>;
    if constexpr (concrete && std::is_copy_constructible_v<T>) copy = &copyOf<T>;
    return addClass(ClassDesc{name, typeid(T), std::is_same_v<Base, Component> ? typeid(void) : typeid(Base), make,
                              copy, &selfOf<T>, overriddenHooks<T>()});
}

#define LK_CAT2(a, b) a##b
#define LK_CAT(a, b) LK_CAT2(a, b)

// LK_FOR_EACH(M, T, a, b, c) -> M(T, a) M(T, b) M(T, c); up to 64 names.
#define LK_NARG(...) LK_NARG_(__VA_ARGS__, LK_RSEQ())
#define LK_NARG_(...) LK_ARG_N(__VA_ARGS__)
#define LK_ARG_N(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
                 _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38,  \
                 _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56,  \
                 _57, _58, _59, _60, _61, _62, _63, _64, N, ...)                                          \
    N
#define LK_RSEQ()                                                                                          \
    64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, \
        38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, \
        13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0
#define LK_FE_1(M, T, x) M(T, x)
#define LK_FE_2(M, T, x, ...) M(T, x) LK_FE_1(M, T, __VA_ARGS__)
#define LK_FE_3(M, T, x, ...) M(T, x) LK_FE_2(M, T, __VA_ARGS__)
#define LK_FE_4(M, T, x, ...) M(T, x) LK_FE_3(M, T, __VA_ARGS__)
#define LK_FE_5(M, T, x, ...) M(T, x) LK_FE_4(M, T, __VA_ARGS__)
#define LK_FE_6(M, T, x, ...) M(T, x) LK_FE_5(M, T, __VA_ARGS__)
#define LK_FE_7(M, T, x, ...) M(T, x) LK_FE_6(M, T, __VA_ARGS__)
#define LK_FE_8(M, T, x, ...) M(T, x) LK_FE_7(M, T, __VA_ARGS__)
#define LK_FE_9(M, T, x, ...) M(T, x) LK_FE_8(M, T, __VA_ARGS__)
#define LK_FE_10(M, T, x, ...) M(T, x) LK_FE_9(M, T, __VA_ARGS__)
#define LK_FE_11(M, T, x, ...) M(T, x) LK_FE_10(M, T, __VA_ARGS__)
#define LK_FE_12(M, T, x, ...) M(T, x) LK_FE_11(M, T, __VA_ARGS__)
#define LK_FE_13(M, T, x, ...) M(T, x) LK_FE_12(M, T, __VA_ARGS__)
#define LK_FE_14(M, T, x, ...) M(T, x) LK_FE_13(M, T, __VA_ARGS__)
#define LK_FE_15(M, T, x, ...) M(T, x) LK_FE_14(M, T, __VA_ARGS__)
#define LK_FE_16(M, T, x, ...) M(T, x) LK_FE_15(M, T, __VA_ARGS__)
#define LK_FE_17(M, T, x, ...) M(T, x) LK_FE_16(M, T, __VA_ARGS__)
#define LK_FE_18(M, T, x, ...) M(T, x) LK_FE_17(M, T, __VA_ARGS__)
#define LK_FE_19(M, T, x, ...) M(T, x) LK_FE_18(M, T, __VA_ARGS__)
#define LK_FE_20(M, T, x, ...) M(T, x) LK_FE_19(M, T, __VA_ARGS__)
#define LK_FE_21(M, T, x, ...) M(T, x) LK_FE_20(M, T, __VA_ARGS__)
#define LK_FE_22(M, T, x, ...) M(T, x) LK_FE_21(M, T, __VA_ARGS__)
#define LK_FE_23(M, T, x, ...) M(T, x) LK_FE_22(M, T, __VA_ARGS__)
#define LK_FE_24(M, T, x, ...) M(T, x) LK_FE_23(M, T, __VA_ARGS__)
#define LK_FE_25(M, T, x, ...) M(T, x) LK_FE_24(M, T, __VA_ARGS__)
#define LK_FE_26(M, T, x, ...) M(T, x) LK_FE_25(M, T, __VA_ARGS__)
#define LK_FE_27(M, T, x, ...) M(T, x) LK_FE_26(M, T, __VA_ARGS__)
#define LK_FE_28(M, T, x, ...) M(T, x) LK_FE_27(M, T, __VA_ARGS__)
#define LK_FE_29(M, T, x, ...) M(T, x) LK_FE_28(M, T, __VA_ARGS__)
#define LK_FE_30(M, T, x, ...) M(T, x) LK_FE_29(M, T, __VA_ARGS__)
#define LK_FE_31(M, T, x, ...) M(T, x) LK_FE_30(M, T, __VA_ARGS__)
#define LK_FE_32(M, T, x, ...) M(T, x) LK_FE_31(M, T, __VA_ARGS__)
#define LK_FE_33(M, T, x, ...) M(T, x) LK_FE_32(M, T, __VA_ARGS__)
#define LK_FE_34(M, T, x, ...) M(T, x) LK_FE_33(M, T, __VA_ARGS__)
#define LK_FE_35(M, T, x, ...) M(T, x) LK_FE_34(M, T, __VA_ARGS__)
#define LK_FE_36(M, T, x, ...) M(T, x) LK_FE_35(M, T, __VA_ARGS__)
#define LK_FE_37(M, T, x, ...) M(T, x) LK_FE_36(M, T, __VA_ARGS__)
#define LK_FE_38(M, T, x, ...) M(T, x) LK_FE_37(M, T, __VA_ARGS__)
#define LK_FE_39(M, T, x, ...) M(T, x) LK_FE_38(M, T, __VA_ARGS__)
#define LK_FE_40(M, T, x, ...) M(T, x) LK_FE_39(M, T, __VA_ARGS__)
#define LK_FE_41(M, T, x, ...) M(T, x) LK_FE_40(M, T, __VA_ARGS__)
#define LK_FE_42(M, T, x, ...) M(T, x) LK_FE_41(M, T, __VA_ARGS__)
#define LK_FE_43(M, T, x, ...) M(T, x) LK_FE_42(M, T, __VA_ARGS__)
#define LK_FE_44(M, T, x, ...) M(T, x) LK_FE_43(M, T, __VA_ARGS__)
#define LK_FE_45(M, T, x, ...) M(T, x) LK_FE_44(M, T, __VA_ARGS__)
#define LK_FE_46(M, T, x, ...) M(T, x) LK_FE_45(M, T, __VA_ARGS__)
#define LK_FE_47(M, T, x, ...) M(T, x) LK_FE_46(M, T, __VA_ARGS__)
#define LK_FE_48(M, T, x, ...) M(T, x) LK_FE_47(M, T, __VA_ARGS__)
#define LK_FE_49(M, T, x, ...) M(T, x) LK_FE_48(M, T, __VA_ARGS__)
#define LK_FE_50(M, T, x, ...) M(T, x) LK_FE_49(M, T, __VA_ARGS__)
#define LK_FE_51(M, T, x, ...) M(T, x) LK_FE_50(M, T, __VA_ARGS__)
#define LK_FE_52(M, T, x, ...) M(T, x) LK_FE_51(M, T, __VA_ARGS__)
#define LK_FE_53(M, T, x, ...) M(T, x) LK_FE_52(M, T, __VA_ARGS__)
#define LK_FE_54(M, T, x, ...) M(T, x) LK_FE_53(M, T, __VA_ARGS__)
#define LK_FE_55(M, T, x, ...) M(T, x) LK_FE_54(M, T, __VA_ARGS__)
#define LK_FE_56(M, T, x, ...) M(T, x) LK_FE_55(M, T, __VA_ARGS__)
#define LK_FE_57(M, T, x, ...) M(T, x) LK_FE_56(M, T, __VA_ARGS__)
#define LK_FE_58(M, T, x, ...) M(T, x) LK_FE_57(M, T, __VA_ARGS__)
#define LK_FE_59(M, T, x, ...) M(T, x) LK_FE_58(M, T, __VA_ARGS__)
#define LK_FE_60(M, T, x, ...) M(T, x) LK_FE_59(M, T, __VA_ARGS__)
#define LK_FE_61(M, T, x, ...) M(T, x) LK_FE_60(M, T, __VA_ARGS__)
#define LK_FE_62(M, T, x, ...) M(T, x) LK_FE_61(M, T, __VA_ARGS__)
#define LK_FE_63(M, T, x, ...) M(T, x) LK_FE_62(M, T, __VA_ARGS__)
#define LK_FE_64(M, T, x, ...) M(T, x) LK_FE_63(M, T, __VA_ARGS__)
#define LK_FOR_EACH(M, T, ...) LK_CAT(LK_FE_, LK_NARG(__VA_ARGS__))(M, T, __VA_ARGS__)

// offsetof on a class with virtual functions: conditionally supported by the standard, supported
// by every compiler we build with (no virtual bases here).
#define LK_OFFSET(T, m) __builtin_offsetof(T, m)
#define LK_NO_OFFSETOF_WARNING_BEGIN \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")
#define LK_NO_OFFSETOF_WARNING_END _Pragma("GCC diagnostic pop")

#define LK_FIELD_DESC_AS(T, name, m)                                                         \
    ::lk::FieldDesc{name, ::lk::FieldTypeOf<decltype(T::m)>::type, LK_OFFSET(T, m),          \
                    ::lk::FieldTypeOf<decltype(T::m)>::aux},
#define LK_FIELD_DESC(T, m) LK_FIELD_DESC_AS(T, #m, m)
#define LK_OP_DESC(T, m) ::lk::opOf(#m, &T::m),

// Register component class T (derived directly from Component, or from another registered
// class Base whose fields and operations it inherits). The other macros name T after it.
#define LK_CLASS(T, Base) \
    [[maybe_unused]] static ::lk::ClassInfo& LK_CAT(lk_class_, T) = ::lk::registerClass<T, Base>(#T)
// Fields that scene files may set, by member name.
#define LK_FIELDS(T, ...)                                                                      \
    LK_NO_OFFSETOF_WARNING_BEGIN                                                               \
    [[maybe_unused]] static const bool LK_CAT(lk_reg_, __COUNTER__) =                          \
        ::lk::addFields(LK_CAT(lk_class_, T), {LK_FOR_EACH(LK_FIELD_DESC, T, __VA_ARGS__)});   \
    LK_NO_OFFSETOF_WARNING_END
// A field a scene file names differently from the member.
#define LK_FIELD_AS(T, name, m)                                                                \
    LK_NO_OFFSETOF_WARNING_BEGIN                                                               \
    [[maybe_unused]] static const bool LK_CAT(lk_reg_, __COUNTER__) =                          \
        ::lk::addFields(LK_CAT(lk_class_, T), {LK_FIELD_DESC_AS(T, name, m)});                 \
    LK_NO_OFFSETOF_WARNING_END
// Operations callable by name (no argument or one), by member function name.
#define LK_OPS(T, ...)                                                     \
    [[maybe_unused]] static const bool LK_CAT(lk_reg_, __COUNTER__) =      \
        ::lk::addOps(LK_CAT(lk_class_, T), {LK_FOR_EACH(LK_OP_DESC, T, __VA_ARGS__)})
// An operation under another name than its member (or an overloaded member given as Type).
#define LK_OP_AS(T, name, m)                                              \
    [[maybe_unused]] static const bool LK_CAT(lk_reg_, __COUNTER__) =     \
        ::lk::addOps(LK_CAT(lk_class_, T), {::lk::opOf(name, &T::m)})
#define LK_OP_CAST(T, name, MemberType, m)                                                        \
    [[maybe_unused]] static const bool LK_CAT(lk_reg_, __COUNTER__) = ::lk::addOps(              \
        LK_CAT(lk_class_, T),                                                                     \
        {::lk::opOf(name, static_cast<MemberType>(&T::m))})
// An operation done by a function void(T&, const lk::Arg&) (a captureless lambda will do).
#define LK_OP_FN(T, name, arity, fn)                                                              \
    [[maybe_unused]] static const bool LK_CAT(lk_reg_, __COUNTER__) = (::lk::addOp(              \
        LK_CAT(lk_class_, T), name, arity, &::lk::opFnThunk<T>,                                  \
        reinterpret_cast<::lk::AnyFn>(static_cast<void (*)(T&, const ::lk::Arg&)>(fn))), true)
// The range a number field (or each number of a vector or list field) takes from a scene file,
// narrower than the engine-wide finite +-1e6: LK_RANGE(Tween, duration, 0, 60). LK_POSITIVE
// for sizes that must be more than 0, LK_NOT_NEGATIVE for durations and the like.
#define LK_FIELD_NAME_(T, m) #m,
#define LK_RANGE(T, m, lo, hi) \
    [[maybe_unused]] static const bool LK_CAT(lk_reg_, __COUNTER__) = ::lk::limitFields(LK_CAT(lk_class_, T), {#m}, lo, hi, false)
#define LK_POSITIVE(T, ...)                                                                  \
    [[maybe_unused]] static const bool LK_CAT(lk_reg_, __COUNTER__) = ::lk::limitFields(    \
        LK_CAT(lk_class_, T), {LK_FOR_EACH(LK_FIELD_NAME_, T, __VA_ARGS__)}, 0.0f, ::lk::kMaxSceneNumber, true)
#define LK_NOT_NEGATIVE(T, ...)                                                              \
    [[maybe_unused]] static const bool LK_CAT(lk_reg_, __COUNTER__) = ::lk::limitFields(    \
        LK_CAT(lk_class_, T), {LK_FOR_EACH(LK_FIELD_NAME_, T, __VA_ARGS__)}, 0.0f, ::lk::kMaxSceneNumber, false)
// References and lists the class's code uses without checking them, so that a scene without
// them fails to load with its file and line instead of crashing at play:
//   LK_REQUIRED(Lamp, door, sound);          // object and component references, texts, lists
//   LK_REQUIRED_COUNT(Board, cells, 16);     // a list the code indexes by a fixed count
#define LK_REQUIRED(T, ...)                                                                  \
    [[maybe_unused]] static const bool LK_CAT(lk_reg_, __COUNTER__) = ::lk::requireFields(  \
        LK_CAT(lk_class_, T), {LK_FOR_EACH(LK_FIELD_NAME_, T, __VA_ARGS__)}, 0)
#define LK_REQUIRED_COUNT(T, m, n) \
    [[maybe_unused]] static const bool LK_CAT(lk_reg_, __COUNTER__) = ::lk::requireFields(LK_CAT(lk_class_, T), {#m}, n)
// The field a bare value sets in a scene-file shorthand ("audio": "whip").
#define LK_DEFAULT_FIELD(T, m) \
    [[maybe_unused]] static const bool LK_CAT(lk_reg_, __COUNTER__) = ::lk::setDefaultField(LK_CAT(lk_class_, T), #m)

}  // namespace lk
