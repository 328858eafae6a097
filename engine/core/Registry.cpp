/*
 * Holds the table of component classes with their fields and operations, and moves values between
 * scene-file JSON and component memory. Classes are registered first; the first lookup then links
 * them to their bases and builds the operation tables. setField picks a codec by field type,
 * writes into the component's slot and checks the field's range, while references are handed to
 * FieldCtx to be filled in later. remapField and missingRequired go over the same slots after
 * that, and a callback ends up as a component and an operation that invoke() can call.
 */
#include "engine/core/Registry.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace lk {

// ---------------------------------------------------------------------------------------------
// interned names

namespace {
// An id is the index of its name in the deque. A deque does not move its elements when it grows at
// the end, so a reference returned by msgName stays valid as more names are added.
struct Names {
    std::unordered_map<std::string, MsgId> ids;
    std::deque<std::string> names{std::string()};  // id 0 is no name
};
// Built on first use, so that registrations running in static initialisers of other files find it
// ready whatever their order.
Names& namesTable() {
    static Names n;
    return n;
}
}  // namespace

// Gives a name its id, adding it when it is new; the same name gets the same id again. findMsg
// does the lookup without adding, so asking about unknown names does not fill the table.
MsgId intern(std::string_view name) {
    Names& t = namesTable();
    auto it = t.ids.find(std::string(name));
    if (it != t.ids.end()) return it->second;
    MsgId id = (MsgId)t.names.size();
    t.names.emplace_back(name);
    t.ids.emplace(t.names.back(), id);
    return id;
}
MsgId findMsg(std::string_view name) {
    Names& t = namesTable();
    auto it = t.ids.find(std::string(name));
    return it == t.ids.end() ? kNoMsg : it->second;
}
const std::string& msgName(MsgId id) {
    Names& t = namesTable();
    // An id outside the table gives the empty name.
    return id < t.names.size() ? t.names[id] : t.names[0];
}

// ---------------------------------------------------------------------------------------------
// the registry

struct Registry::Impl {
    // Owns the classes. The ClassInfo objects keep their address while the map changes, so byType,
    // base links and field owners can point at them.
    std::map<std::string, std::unique_ptr<ClassInfo>> byName;
    std::map<std::type_index, ClassInfo*> byType;
    std::vector<bool> defined;  // by MsgId: some class has that operation
};

Registry& Registry::get() {
    static Registry r;
    return r;
}
Registry::Impl& Registry::impl() const {
    static Impl i;
    return i;
}

void Registry::add(std::unique_ptr<ClassInfo> c) {
    Impl& m = impl();
    // The name is the key that scene files and callbacks look up, so a second class of the same
    // name ends the program.
    if (m.byName.count(c->name)) {
        std::fprintf(stderr, "component class '%s' registered twice\n", c->name.c_str());
        std::abort();
    }
    // Taken before the move on the next line empties c. The pointer stays good, as the object
    // itself does not move.
    m.byType[c->type] = c.get();
    m.byName[c->name] = std::move(c);
    // A new class may be the base of one registered earlier, so everything is linked again at the
    // next lookup.
    linked_ = false;
}

// Rebuilds what is derived from the registrations: base pointers, operation tables and the defined
// flags. It does nothing while linked_ is set, so lookups can call it freely.
void Registry::link() const {
    Impl& m = impl();
    if (linked_) return;
    // The bases of all classes are set in a pass of their own, because the second loop follows
    // chains through classes that may come later in the map.
    for (auto& [n, c] : m.byName) {
        c->base = nullptr;
        // A base type of void means no base. A base that is not registered also leaves the pointer
        // null, and the chain ends there.
        if (c->baseType != std::type_index(typeid(void))) {
            auto it = m.byType.find(c->baseType);
            if (it != m.byType.end()) c->base = it->second;
        }
    }
    // One flag for each name known now. Ids given out later lie past the end, and anyOp takes them
    // as not defined.
    m.defined.assign(namesTable().names.size(), false);
    for (auto& [n, c] : m.byName) {
        // own operations first, then inherited ones; the first of a name wins
        auto& v = c->byId_;
        v.clear();
        for (const ClassInfo* k = c.get(); k; k = k->base)
            for (auto& o : k->ops)
                if (std::none_of(v.begin(), v.end(), [&](auto& p) { return p.first == o.id; })) v.emplace_back(o.id, &o);
        // Sorted by id for the binary search in ClassInfo::op.
        std::stable_sort(v.begin(), v.end(), [](auto& a, auto& b) { return a.first < b.first; });
        // Own operations are enough here, as inherited ones are flagged when the loop reaches the
        // class that declares them.
        for (auto& o : c->ops) m.defined[o.id] = true;
    }
    linked_ = true;
}

const ClassInfo* Registry::find(const std::string& name) const {
    link();
    auto& m = impl();
    auto it = m.byName.find(name);
    return it == m.byName.end() ? nullptr : it->second.get();
}
const ClassInfo* Registry::find(std::type_index t) const {
    link();
    auto& m = impl();
    auto it = m.byType.find(t);
    return it == m.byType.end() ? nullptr : it->second;
}
std::vector<std::string> Registry::names() const {
    std::vector<std::string> v;
    // Comes out in alphabetical order, the order of the map, and needs no linking.
    for (auto& [n, c] : impl().byName) v.push_back(n);
    return v;
}
bool Registry::anyOp(MsgId id) const {
    link();
    auto& d = impl().defined;
    return id != kNoMsg && id < d.size() && d[id];
}
bool Registry::anyOp(const std::string& name) const { return anyOp(findMsg(name)); }

ClassInfo& addClass(const ClassDesc& d) {
    auto c = std::make_unique<ClassInfo>();
    c->name = d.name;
    c->type = d.type;
    c->baseType = d.baseType;
    c->make = d.make;
    c->copy = d.copy;
    c->self = d.self;
    c->hooks = d.hooks;
    return addClass(std::move(c));
}
ClassInfo& addClass(std::unique_ptr<ClassInfo> c) {
    ClassInfo& r = *c;
    // r was bound before the move and still refers to the same object, now owned by the registry.
    Registry::get().add(std::move(c));
    return r;
}
bool addFields(ClassInfo& c, std::initializer_list<FieldDesc> fields) {
    for (auto& f : fields) {
        FieldInfo fi;
        fi.name = f.name;
        fi.type = f.type;
        fi.offset = (std::uint32_t)f.offset;
        fi.aux = f.aux;
        fi.owner = &c;
        c.fields.push_back(fi);
    }
    return true;
}
// Stores the reader with its type erased, along with the adapter that knows the class and casts it
// back. No offset is set, so a custom field has no usable slot and is handled apart from the
// others.
void addCustomField(ClassInfo& c, const char* name, AnyFn fn, void (*adapt)(AnyFn, Component*, const json&, FieldCtx&)) {
    FieldInfo fi;
    fi.name = name;
    fi.type = FieldType::Custom;
    fi.custom = fn;
    fi.adapt = reinterpret_cast<AnyFn>(adapt);
    fi.owner = &c;
    c.fields.push_back(fi);
}
bool addOps(ClassInfo& c, std::initializer_list<OpDesc> ops) {
    for (auto& o : ops) {
        addOp(c, o.name, o.arity, o.fn);
        // addOp has just appended this operation, so back() is its record.
        std::memcpy(c.ops.back().member, o.member, sizeof o.member);
    }
    return true;
}
void addOp(ClassInfo& c, const char* name, int arity, OpFn fn, AnyFn data) {
    OpInfo oi;
    oi.name = name;
    oi.id = intern(name);
    oi.arity = arity;
    oi.fn = fn;
    oi.data = data;
    // operation records are pointed at (callbacks, delayed calls): only ever appended before
    // the registry is first linked, i.e. at start-up
    c.ops.push_back(oi);
    // The linked tables point into c.ops, whose elements may have moved with the push_back, so
    // they must be rebuilt before the next use.
    Registry::get().relink();
}
bool setDefaultField(ClassInfo& c, const char* name) {
    c.defaultField = name;
    return true;
}
// Narrows the range that setField checks after reading. It looks only at the class's own fields,
// so it must come after addFields and cannot name an inherited field; an unknown name ends the
// program.
bool limitFields(ClassInfo& c, std::initializer_list<const char*> names, float lo, float hi, bool loOpen) {
    for (const char* n : names) {
        auto it = std::find_if(c.fields.begin(), c.fields.end(), [&](const FieldInfo& f) { return std::strcmp(f.name, n) == 0; });
        if (it == c.fields.end()) {
            std::fprintf(stderr, "range given for '%s.%s', which is not one of its registered fields\n", c.name.c_str(), n);
            std::abort();
        }
        it->lo = lo;
        it->hi = hi;
        it->loOpen = loOpen;
    }
    return true;
}
// Marks fields that a scene must fill in, for missingRequired to check. Only types with a
// recognisable empty state qualify: references, texts, callbacks and lists. A number or a bool has
// a value in any case, so nothing could tell it was left out. A count of 0 accepts a list of any
// length but empty.
bool requireFields(ClassInfo& c, std::initializer_list<const char*> names, std::uint32_t count) {
    for (const char* n : names) {
        auto it = std::find_if(c.fields.begin(), c.fields.end(), [&](const FieldInfo& f) { return std::strcmp(f.name, n) == 0; });
        // The first reason that applies is reported. The tests against ListBool rely on the list
        // types coming after the plain ones in FieldType.
        const char* why = nullptr;
        if (it == c.fields.end()) why = "is not one of its registered fields";
        else if (it->type == FieldType::Custom) why = "is read by the class's own code";
        else if (it->type < FieldType::ListBool && it->type != FieldType::Object && it->type != FieldType::ComponentRef &&
                 it->type != FieldType::String && it->type != FieldType::Callback)
            why = "always has a value";
        else if (count && it->type < FieldType::ListBool) why = "is not a list";
        if (why) {
            std::fprintf(stderr, "required: '%s.%s' %s\n", c.name.c_str(), n, why);
            std::abort();
        }
        it->required = true;
        it->count = count;
    }
    return true;
}

namespace {

// Number of entries of a list field and, for references, the first null one (or -1).
std::pair<std::size_t, long> listState(const FieldInfo& f, const void* slot) {
    // Returns a 0-based index; missingRequired adds 1 for its message.
    auto firstNull = [](const auto& v) -> long {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!v[i]) return (long)i;
        return -1;
    };
    switch (f.type) {
        case FieldType::ListBool: return {static_cast<const std::vector<bool>*>(slot)->size(), -1};
        case FieldType::ListInt: return {static_cast<const std::vector<int>*>(slot)->size(), -1};
        case FieldType::ListFloat: return {static_cast<const std::vector<float>*>(slot)->size(), -1};
        case FieldType::ListString: return {static_cast<const std::vector<std::string>*>(slot)->size(), -1};
        case FieldType::ListVec2: return {static_cast<const std::vector<Vec2>*>(slot)->size(), -1};
        case FieldType::ListVec3: return {static_cast<const std::vector<Vec3>*>(slot)->size(), -1};
        case FieldType::ListColor: return {static_cast<const std::vector<Color>*>(slot)->size(), -1};
        case FieldType::ListObject: {
            auto& v = *static_cast<const std::vector<SceneObject*>*>(slot);
            return {v.size(), firstNull(v)};
        }
        // An entry counts as null when it has no component, whatever texts it holds.
        case FieldType::ListCallback: {
            auto& v = *static_cast<const CallbackList*>(slot);
            for (std::size_t i = 0; i < v.size(); ++i)
                if (!v[i].component) return {v.size(), (long)i};
            return {v.size(), -1};
        }
        case FieldType::ListComponentRef: {
            // The element type is known only where the field was registered, so size, element
            // address and pointer are reached through the functions stored in aux.
            auto& k = *static_cast<const CompRefOps*>(f.aux);
            std::size_t n = k.size(slot);
            for (std::size_t i = 0; i < n; ++i)
                if (!k.read(k.at(const_cast<void*>(slot), i))) return {n, (long)i};
            return {n, -1};
        }
        case FieldType::ListEnum: return {static_cast<const EnumInfo*>(f.aux)->listSize(slot), -1};
        default: return {0, -1};
    }
}

}  // namespace

// Returns an empty text when the field is filled in, otherwise the words that say what is missing.
// Callback and reference targets are assigned by deferred functions, so this gives a true answer
// only after those have run.
std::string missingRequired(const FieldInfo& f, Component* c) {
    if (!f.required) return "";
    const void* slot = f.slot(c);
    switch (f.type) {
        case FieldType::Object: return *static_cast<SceneObject* const*>(slot) ? "" : "required";
        case FieldType::ComponentRef: return static_cast<const CompRefOps*>(f.aux)->read(slot) ? "" : "required";
        case FieldType::String: return static_cast<const std::string*>(slot)->empty() ? "required" : "";
        case FieldType::Callback: return static_cast<const Callback*>(slot)->component ? "" : "required";
        default: break;
    }
    // The plain types have returned above, so from here on the field is a list.
    auto [n, null] = listState(f, slot);
    // An empty list is reported before the count is compared. With a count of 3, no entries give
    // "required, 3 entries" and two give "3 entries are required (found 2)".
    if (n == 0) return f.count ? "required, " + std::to_string(f.count) + " entries" : "required";
    if (f.count && n != f.count)
        return std::to_string(f.count) + " entries are required (found " + std::to_string(n) + ")";
    // Reached when the length is right. Only the first null is named: index 1 gives "entry 2 is
    // required (found none)".
    if (null >= 0) return "entry " + std::to_string(null + 1) + " is required (found none)";
    return "";
}

void Registry::relink() { linked_ = false; }

// The offset is measured from the object of the class that declared the field, which for an
// inherited field is a base of the component's class. owner->self turns the component pointer into
// that address first.
void* FieldInfo::slot(Component* c) const { return static_cast<char*>(owner->self(c)) + offset; }

// Goes from the class towards its bases, so a field declared again in a subclass hides the
// inherited one.
const FieldInfo* ClassInfo::field(const std::string& n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& f : c->fields)
            if (n == f.name) return &f;
    return nullptr;
}
// The binary search needs byId_ filled and sorted, hence the link check first. Inherited
// operations are already in that table, so the base chain is not walked here.
const OpInfo* ClassInfo::op(MsgId id) const {
    Registry::get().ensureLinked();
    auto it = std::lower_bound(byId_.begin(), byId_.end(), id, [](auto& p, MsgId i) { return p.first < i; });
    return it != byId_.end() && it->first == id ? it->second : nullptr;
}
const OpInfo* ClassInfo::op(const std::string& n) const {
    MsgId id = findMsg(n);
    // A name that was never interned belongs to no operation.
    return id == kNoMsg ? nullptr : op(id);
}
// True for the class itself as well as for its bases.
bool ClassInfo::isA(const std::string& cn) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c->name == cn) return true;
    return false;
}
std::vector<std::string> ClassInfo::fieldNames() const {
    std::vector<std::string> v;
    // Own fields first, then those of each base in turn. A name declared in both appears twice.
    for (const ClassInfo* c = this; c; c = c->base)
        for (auto& f : c->fields) v.push_back(f.name);
    return v;
}

// ---------------------------------------------------------------------------------------------
// arguments

bool argBool(const Arg& a) {
    // The arg functions convert what an operation was given to the type it takes. A kind with no
    // conversion gives a neutral value instead of an error; here a float or a text gives false.
    if (auto* b = std::get_if<bool>(&a)) return *b;
    if (auto* i = std::get_if<int>(&a)) return *i != 0;
    return false;
}
int argInt(const Arg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    // The fraction is dropped: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&a)) return (int)*f;
    if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
    return 0;
}
int argEnum(const Arg& a) {
    if (auto* i = std::get_if<int>(&a)) return *i;
    return 0;
}
float argFloat(const Arg& a) {
    if (auto* f = std::get_if<float>(&a)) return *f;
    if (auto* i = std::get_if<int>(&a)) return (float)*i;
    return 0.0f;
}
std::string argString(const Arg& a) {
    if (auto* s = std::get_if<std::string>(&a)) return *s;
    // An object stands for its name, and a null one for the empty text. Floats, bools and vectors
    // are not turned into text.
    if (auto* o = std::get_if<SceneObject*>(&a)) return *o ? (*o)->name : std::string();
    if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
    return {};
}
Vec2 argVec2(const Arg& a) {
    if (auto* v = std::get_if<Vec2>(&a)) return *v;
    // Drops z; argVec3 goes the other way and sets z to 0.
    if (auto* v = std::get_if<Vec3>(&a)) return Vec2(*v);
    return Vec2{};
}
Vec3 argVec3(const Arg& a) {
    if (auto* v = std::get_if<Vec3>(&a)) return *v;
    if (auto* v = std::get_if<Vec2>(&a)) return Vec3(*v, 0);
    return Vec3{};
}
Color argColor(const Arg& a) {
    if (auto* c = std::get_if<Color>(&a)) return *c;
    return Color{};
}
SceneObject* argObject(const Arg& a) {
    if (auto* o = std::get_if<SceneObject*>(&a)) return *o;
    return nullptr;
}
Component* argComponent(const Arg& a) {
    if (auto* c = std::get_if<Component*>(&a)) return *c;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// field codecs

namespace {
std::string shortNumber(double v) {
    char b[40];
    // %g keeps messages short: 0.5 stays "0.5" and 1000000 becomes "1e+06", the form the range
    // message of sceneNumber uses.
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}
}  // namespace

// One number of a scene file: finite and within the engine-wide magnitude, so nothing built
// from it (a body's position, a shape's size) overflows on the way.
double sceneNumber(const json& v, FieldCtx& ctx) {
    // fail() does not return, here and in the other codecs, so the lines after a failed check can
    // rely on it having passed.
    if (!v.is_number()) ctx.fail("expected a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kMaxSceneNumber)
        ctx.fail(shortNumber(d) + " is out of range (numbers in a scene file are from -1e+06 to 1e+06)");
    return d;
}

bool readBool(const json& v, FieldCtx& ctx) {
    if (v.is_boolean()) return v.get<bool>();
    // Whole numbers are accepted too: 0 is false, others are true.
    if (v.is_number_integer()) return v.get<int>() != 0;
    ctx.fail("expected true or false");
    return false;
}
int readInt(const json& v, FieldCtx& ctx) {
    if (!v.is_number_integer()) ctx.fail("expected an integer");
    // The JSON library keeps a number as unsigned or signed 64 bits, and each kind is compared in
    // its own type. 3000000000 is held as unsigned, exceeds 2147483647 and is refused here instead
    // of wrapping to a negative number in get<int>.
    bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= (std::uint64_t)INT32_MAX
                                       : v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
    if (!fits) ctx.fail(v.dump() + " is out of range (a whole number from -2147483648 to 2147483647)");
    return v.get<int>();
}
float readFloat(const json& v, FieldCtx& ctx) { return (float)sceneNumber(v, ctx); }
std::string readString(const json& v, FieldCtx& ctx) {
    if (!v.is_string()) ctx.fail("expected a text");
    return v.get<std::string>();
}
Vec2 readVec2(const json& v, FieldCtx& ctx) {
    // Follows the rules of parseVec: [3, 4] gives (3, 4) and a single 5 gives (5, 5). A third
    // number is accepted and checked, then dropped.
    Vec3 t = parseVec(v, ctx, 2, Vec3(0));
    return Vec2(t.x, t.y);
}

Vec2 readSize(const json& v, FieldCtx& ctx) {
    Vec2 s = readVec2(v, ctx);
    if (!(s.x > 0 && s.y > 0)) ctx.fail("a size is more than 0 each way (found " + shortNumber(s.x) + " by " + shortNumber(s.y) + ")");
    return s;
}

namespace {

// Writes exactly as many bytes as the enumeration occupies. Four bytes written to a one-byte
// enumeration would overwrite the three bytes that follow it in the component.
void writeEnum(void* slot, int size, int value) {
    switch (size) {
        case 1: { std::int8_t x = (std::int8_t)value; std::memcpy(slot, &x, 1); break; }
        case 2: { std::int16_t x = (std::int16_t)value; std::memcpy(slot, &x, 2); break; }
        case 8: { std::int64_t x = value; std::memcpy(slot, &x, 8); break; }
        default: { std::int32_t x = value; std::memcpy(slot, &x, 4); break; }
    }
}

void setEnum(void* slot, const EnumInfo& e, const json& v, FieldCtx& ctx) {
    // A number is written as it stands; the table of names serves texts only.
    if (v.is_number_integer()) { writeEnum(slot, e.size, v.get<int>()); return; }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        for (int i = 0; i < e.count; ++i)
            if (s == e.names[i].name) { writeEnum(slot, e.size, e.names[i].value); return; }
        std::string known;
        // Collects the accepted names, separated by commas, for the error message.
        for (int i = 0; i < e.count; ++i) known += (known.empty() ? "" : ", ") + std::string(e.names[i].name);
        ctx.fail("unknown value '" + s + "'" + (known.empty() ? "" : " (one of: " + known + ")"));
    }
    ctx.fail("expected an enumeration name or number");
}

void setObject(SceneObject*& m, const json& v, FieldCtx& ctx) {
    // null clears the reference at once, with nothing left to resolve.
    if (v.is_null()) { m = nullptr; return; }
    if (!v.is_string()) ctx.fail("expected an object path");
    // The function runs after this one has returned and holds a reference to the slot, so the slot
    // must stay where it is until then.
    ctx.deferObject(v, [&m](SceneObject* o) { m = o; });
}

void setComponentRef(void* slot, const CompRefOps& ops, const json& v, FieldCtx& ctx) {
    if (v.is_null()) { ops.write(slot, nullptr); return; }
    if (!v.is_string()) ctx.fail("expected the path of an object");
    // What the deferred function needs is captured as pointers and a copy of the path, since the
    // parameters are gone when it runs. The context and the slot must both outlive it.
    FieldCtx* c = &ctx;
    std::string p = v.get<std::string>();
    const CompRefOps* k = &ops;
    ctx.deferObject(v, [slot, k, c, p](SceneObject* o) {
        Component* found = k->find(o);
        k->write(slot, found);
        if (!found) c->fail("object '" + p + "' has no component of the required kind");
    });
}

void setCallback(Callback& m, const json& v, FieldCtx& ctx);
void remapCallback(Callback& m, const Remap& r) {
    m.target = r.object(m.target);
    m.component = r.component(m.component);
    // An argument that names an object is a reference as well, and must follow the copy like the
    // target does.
    if (auto* o = std::get_if<SceneObject*>(&m.arg)) m.arg = r.object(*o);
}

// One element of a list, or a plain field.
void setOne(FieldType t, const void* aux, void* slot, const json& v, FieldCtx& ctx) {
    // aux matters only to ComponentRef and Enum, which need the functions or names given at
    // registration. List and custom types are taken care of in setValue and do not reach the
    // default.
    switch (t) {
        case FieldType::Bool: *static_cast<bool*>(slot) = readBool(v, ctx); return;
        case FieldType::Int: *static_cast<int*>(slot) = readInt(v, ctx); return;
        case FieldType::Float: *static_cast<float*>(slot) = readFloat(v, ctx); return;
        case FieldType::String: *static_cast<std::string*>(slot) = readString(v, ctx); return;
        case FieldType::Vec2: *static_cast<Vec2*>(slot) = readVec2(v, ctx); return;
        case FieldType::Vec3: *static_cast<Vec3*>(slot) = parseVec(v, ctx, 2, Vec3(0)); return;
        case FieldType::Color: *static_cast<Color*>(slot) = parseColor(v, ctx); return;
        case FieldType::Object: setObject(*static_cast<SceneObject**>(slot), v, ctx); return;
        case FieldType::ComponentRef: setComponentRef(slot, *static_cast<const CompRefOps*>(aux), v, ctx); return;
        case FieldType::Enum: setEnum(slot, *static_cast<const EnumInfo*>(aux), v, ctx); return;
        case FieldType::Callback: setCallback(*static_cast<Callback*>(slot), v, ctx); return;
        default: ctx.fail("internal: no codec for this field");
    }
}

template <class M> void setList(std::vector<M>& m, FieldType t, const json& v, FieldCtx& ctx) {
    if (!v.is_array()) ctx.fail("expected a list");
    // Emptied before the resize, so that no element keeps a value from an earlier read.
    m.clear();
    m.resize(v.size());  // sized first: deferred references point at stable elements
    for (size_t i = 0; i < v.size(); ++i) setOne(t, nullptr, &m[i], v[i], ctx);
}

// A list whose element type only the registration knew: sized first, like the others.
void setListVia(void* list, void (*resize)(void*, std::size_t), void* (*at)(void*, std::size_t), FieldType t,
                const void* aux, const json& v, FieldCtx& ctx) {
    if (!v.is_array()) ctx.fail("expected a list");
    // Shrinking to 0 first drops the old elements, so the ones made next start fresh.
    resize(list, 0);
    resize(list, v.size());
    for (size_t i = 0; i < v.size(); ++i) setOne(t, aux, at(list, i), v[i], ctx);
}

}  // namespace

std::vector<Vec2> readVec2List(const json& v, FieldCtx& ctx) {
    std::vector<Vec2> out;
    setList(out, FieldType::Vec2, v, ctx);
    return out;
}

namespace {

// A field still at the widest bounds has no range of its own, and setField then skips the check.
bool narrowed(const FieldInfo& f) { return f.lo != -kMaxSceneNumber || f.hi != kMaxSceneNumber || f.loOpen; }

void checkLimit(const FieldInfo& f, double v, FieldCtx& ctx) {
    // With loOpen the lower bound itself is refused: for lo 0, a value of 0 fails when open and
    // passes when not. The upper bound is always allowed.
    if (f.loOpen ? !(v > f.lo) : v < f.lo)
        ctx.fail(shortNumber(v) + " must be " + (f.loOpen ? "more than " + shortNumber(f.lo) : shortNumber(f.lo) + " or more"));
    if (v > f.hi) ctx.fail(shortNumber(v) + " must be " + shortNumber(f.hi) + " or less");
}

// The field's own range, on the value just read (every number of a vector or a list).
void checkLimits(const FieldInfo& f, const void* slot, FieldCtx& ctx) {
    // Serves lists of numbers and lists of vectors alike: a plain number is checked directly, a
    // vector one component at a time. Single vectors are wrapped in a list of one below to share
    // it.
    auto each = [&](const auto& list) {
        for (auto& x : list) {
            if constexpr (std::is_arithmetic_v<std::decay_t<decltype(x)>>) checkLimit(f, x, ctx);
            else for (int i = 0; i < x.length(); ++i) checkLimit(f, x[i], ctx);
        }
    };
    switch (f.type) {
        case FieldType::Int: checkLimit(f, *static_cast<const int*>(slot), ctx); return;
        case FieldType::Float: checkLimit(f, *static_cast<const float*>(slot), ctx); return;
        case FieldType::Vec2: each(std::vector<Vec2>{*static_cast<const Vec2*>(slot)}); return;
        case FieldType::Vec3: each(std::vector<Vec3>{*static_cast<const Vec3*>(slot)}); return;
        case FieldType::ListInt: each(*static_cast<const std::vector<int>*>(slot)); return;
        case FieldType::ListFloat: each(*static_cast<const std::vector<float>*>(slot)); return;
        case FieldType::ListVec2: each(*static_cast<const std::vector<Vec2>*>(slot)); return;
        case FieldType::ListVec3: each(*static_cast<const std::vector<Vec3>*>(slot)); return;
        default: return;
    }
}

void setValue(const FieldInfo& f, Component* c, const json& v, FieldCtx& ctx);

}  // namespace

void setField(const FieldInfo& f, Component* c, const json& v, FieldCtx& ctx) {
    // The value is written first and then checked where it lies, so the limit applies to the
    // number as stored, after conversion to float. A custom field is left out because its slot
    // means nothing.
    setValue(f, c, v, ctx);
    if (f.type != FieldType::Custom && narrowed(f)) checkLimits(f, f.slot(c), ctx);
}

namespace {

void setValue(const FieldInfo& f, Component* c, const json& v, FieldCtx& ctx) {
    if (f.type == FieldType::Custom) {
        // Cast back to the exact type addCustomField was given, as a function pointer may only be
        // called through its own type.
        reinterpret_cast<void (*)(AnyFn, Component*, const json&, FieldCtx&)>(f.adapt)(f.custom, c, v, ctx);
        return;
    }
    void* slot = f.slot(c);
    switch (f.type) {
        // A vector<bool> packs its entries into bits, so there is no address of an element to hand
        // to setOne; the entries are appended instead.
        case FieldType::ListBool: {
            auto& m = *static_cast<std::vector<bool>*>(slot);
            if (!v.is_array()) ctx.fail("expected a list");
            m.clear();
            for (auto& e : v) m.push_back(readBool(e, ctx));
            return;
        }
        case FieldType::ListInt: setList(*static_cast<std::vector<int>*>(slot), FieldType::Int, v, ctx); return;
        case FieldType::ListFloat: setList(*static_cast<std::vector<float>*>(slot), FieldType::Float, v, ctx); return;
        case FieldType::ListString: setList(*static_cast<std::vector<std::string>*>(slot), FieldType::String, v, ctx); return;
        case FieldType::ListVec2: setList(*static_cast<std::vector<Vec2>*>(slot), FieldType::Vec2, v, ctx); return;
        case FieldType::ListVec3: setList(*static_cast<std::vector<Vec3>*>(slot), FieldType::Vec3, v, ctx); return;
        case FieldType::ListColor: setList(*static_cast<std::vector<Color>*>(slot), FieldType::Color, v, ctx); return;
        case FieldType::ListObject: setList(*static_cast<std::vector<SceneObject*>*>(slot), FieldType::Object, v, ctx); return;
        case FieldType::ListCallback: setList(*static_cast<CallbackList*>(slot), FieldType::Callback, v, ctx); return;
        case FieldType::ListComponentRef: {
            auto& k = *static_cast<const CompRefOps*>(f.aux);
            setListVia(slot, k.resize, k.at, FieldType::ComponentRef, f.aux, v, ctx);
            return;
        }
        case FieldType::ListEnum: {
            auto& e = *static_cast<const EnumInfo*>(f.aux);
            // The registration supplied the resize and element functions, since the enumeration's
            // own type is not known here.
            setListVia(slot, e.listResize, e.listAt, FieldType::Enum, f.aux, v, ctx);
            return;
        }
        default: setOne(f.type, f.aux, slot, v, ctx);
    }
}

}  // namespace

// Meant for a copied component, whose fields still hold the references of the original. The two
// functions in r decide what each reference becomes; this code only finds the references, by field
// type, and stores the answers.
void remapField(const FieldInfo& f, Component* c, const Remap& r) {
    switch (f.type) {
        case FieldType::Object: {
            auto& m = *static_cast<SceneObject**>(f.slot(c));
            m = r.object(m);
            return;
        }
        case FieldType::ListObject:
            for (auto& m : *static_cast<std::vector<SceneObject*>*>(f.slot(c))) m = r.object(m);
            return;
        case FieldType::ComponentRef: {
            auto& k = *static_cast<const CompRefOps*>(f.aux);
            void* slot = f.slot(c);
            // The pointer's real type is known only to the registration, so it is read and written
            // through the stored functions instead of a cast here.
            k.write(slot, r.component(k.read(slot)));
            return;
        }
        case FieldType::ListComponentRef: {
            auto& k = *static_cast<const CompRefOps*>(f.aux);
            void* list = f.slot(c);
            for (std::size_t i = 0, n = k.size(list); i < n; ++i) {
                void* slot = k.at(list, i);
                k.write(slot, r.component(k.read(slot)));
            }
            return;
        }
        case FieldType::Callback: remapCallback(*static_cast<Callback*>(f.slot(c)), r); return;
        case FieldType::ListCallback:
            for (auto& m : *static_cast<CallbackList*>(f.slot(c))) remapCallback(m, r);
            return;
        default: return;  // values: nothing to rewrite
    }
}

// ---------------------------------------------------------------------------------------------
static int hexv(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    // -1 marks a character that is not a hex digit, and parseColor tests for it.
    return -1;
}

Color parseColor(const json& v, FieldCtx& ctx) {
    Color c;
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() == 7 || s.size() == 9) {
            if (s[0] == '#') {
                // Alpha starts at 1 and stays there when only three components are given.
                float comp[4] = {1, 1, 1, 1};
                bool ok = true;
                // Takes two digits per component. "#ff8000" gives 255/255 = 1, 128/255 = about 0.5
                // and 0, with alpha 1.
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
            // Numbers in a list are used as written and not divided by 255, unlike the hex form.
            comp[i] = readFloat(v[i], ctx);
        }
        return Color{comp[0], comp[1], comp[2], comp[3]};
    }
    ctx.fail("expected a colour (#rrggbb, #rrggbbaa or [r, g, b, a])");
    return c;
}

Vec3 parseVec(const json& v, FieldCtx& ctx, int minN, Vec3 def) {
    // A single number fills x and y, and z too only if one number would be enough. With minN 2, a
    // 5 becomes (5, 5, def.z).
    if (v.is_number()) { float f = readFloat(v, ctx); return Vec3(f, f, minN <= 1 ? f : def.z); }
    if (!v.is_array() || (int)v.size() < minN || v.size() > 3) ctx.fail("expected a list of " + std::to_string(minN) + " to 3 numbers");
    // Components the list leaves out keep their default: [1, 2] with a default of 0 gives (1, 2,
    // 0).
    Vec3 r = def;
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) ctx.fail("vector components must be numbers");
        r[(int)i] = readFloat(v[i], ctx);
    }
    return r;
}

Component* findComponentOf(SceneObject* o, const std::type_info& t) {
    if (!o) return nullptr;
    // a field typed as any component takes the object's first one
    if (std::type_index(t) == std::type_index(typeid(Component)))
        return o->components().empty() ? nullptr : o->components().front().get();
    // The first match in component order wins. The lookup uses the component's actual class and
    // goes up through its bases, so a field typed as a base class accepts a subclass; a component
    // of an unregistered class matches nothing.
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
    // Tested before is_number, which is also true for integers and would turn 3 into a float.
    if (v.is_number_integer()) return v.get<int>();
    if (v.is_number()) return v.get<float>();
    if (v.is_string()) return v.get<std::string>();
    if (v.is_array() && v.size() == 2 && numbers(v)) return Vec2(v[0].get<float>(), v[1].get<float>());
    if (v.is_array() && v.size() == 3 && numbers(v)) return Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    // The empty argument, for null and for anything else that fits no argument type; setCallback
    // tells the two apart.
    return {};
}

// "object:Class.operation" or "object:Class.operation(arg)"
namespace {
// Works in two steps. The text is taken apart now and its class and operation names are checked,
// so a misspelt name fails with this value; the object is looked up later, when the file's objects
// exist.
void setCallback(Callback& m, const json& v, FieldCtx& ctx) {
    if (!v.is_string()) ctx.fail("a callback entry is a text \"object:Class.operation(arg)\"");
    std::string s = v.get<std::string>();
    m.text = s;
    // Searches backwards from the first '(', so a colon inside the argument is not taken for the
    // separator. Without a '(' the whole text is searched.
    size_t colon = s.rfind(':', s.find('('));
    // Starts at the colon, so dots in the object path do not count. In "a/b:Door.open(2)" the
    // colon is at 3 and the dot at 8, which gives path "a/b", class "Door" and the rest "open(2)".
    size_t dot = s.find('.', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || dot == std::string::npos) ctx.fail("bad callback '" + s + "' (expected object:Class.operation)");
    std::string path = s.substr(0, colon);
    m.cls = s.substr(colon + 1, dot - colon - 1);
    std::string rest = s.substr(dot + 1);
    size_t paren = rest.find('(');
    if (paren != std::string::npos) {
        if (rest.back() != ')') ctx.fail("bad callback '" + s + "': missing ')'");
        // What lies between the brackets: for "open(2)", paren is 4 and the length 7, so one
        // character is taken from position 5.
        std::string a = rest.substr(paren + 1, rest.size() - paren - 2);
        m.op = rest.substr(0, paren);
        // Empty brackets mean the same as none: no argument.
        if (a.empty()) m.arg = {};
        else {
            // The last parameter turns exceptions off, so a text that is not JSON comes back as
            // discarded and is handled as a bare word.
            json parsed = json::parse(a, nullptr, false);
            if (parsed.is_discarded()) {
                // bare words are texts or object paths; the operation's type decides later
                m.arg = a;
            } else {
                // Called only for its range check; the results here and in the loop below are not
                // kept.
                if (parsed.is_number()) readFloat(parsed, ctx);
                if (parsed.is_array())
                    for (auto& x : parsed)
                        if (x.is_number()) readFloat(x, ctx);
                m.arg = jsonToArg(parsed);
                // jsonToArg gives an empty argument for JSON it cannot hold, such as a list of
                // texts. That is an error unless null was written.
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
    // The deferred function keeps pointers to the callback and the context, so the callback must
    // not move before it runs. This is why setList sizes its list before reading the entries.
    FieldCtx* c = &ctx;
    Callback* mp = &m;
    ctx.deferObject(json(path), [mp, c](SceneObject* o) {
        mp->target = o;
        Component* comp = o->getByClass(mp->cls);
        if (!comp) c->fail("callback '" + mp->text + "': object '" + o->path() + "' has no " + mp->cls);
        mp->component = comp;
        // the operation of the component's own class: a subclass may define it anew
        mp->fn = comp->cls()->op(mp->op);
        // A text argument naming an object becomes a reference when the operation wants one.
        if (auto* t = std::get_if<std::string>(&mp->arg)) {
            // tryResolve gives none without an error, so a word that names no object stays a text.
            if (SceneObject* ref = c->tryResolve(*t)) mp->arg = ref;
        }
    });
}

}  // namespace

void Callback::invoke() const {
    // A callback without a component does nothing.
    if (!component) return;
    const OpInfo* f = fn;
    // Looked up by name on each call, as this const method does not store the result. An unknown
    // name leaves f null and nothing is called.
    if (!f && component->cls()) f = component->cls()->op(op);  // a callback built in code
    if (f) f->call(component, arg);
}

}  // namespace lk
