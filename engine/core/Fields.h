#pragma once
// The scene-file side of the registry: reading field values from JSON, rewriting references
// when an object tree is copied, and fields read by a class's own code. Used by the scene
// loader and the engine's own components; game code registers through Registry.h alone.
#include <functional>
#include <nlohmann/json.hpp>
#include "engine/core/Registry.h"

namespace lk {

using json = nlohmann::json;

// Everything a field setter needs while a scene is being built.
class FieldCtx {
public:
    virtual ~FieldCtx() = default;
    // Resolve an object path ("a/b") after all objects of the file exist.
    virtual void deferObject(const json& path, std::function<void(SceneObject*)> assign) = 0;
    // An object of the file being built, by path, or none (no error).
    virtual SceneObject* tryResolve(const std::string& path) = 0;
    [[noreturn]] virtual void fail(const std::string& what) = 0;
    // The scene file the value was written in, and "file:line: object 'path': " for messages
    // about the object rather than one field (a picture it names).
    virtual std::string file() const { return {}; }
    virtual std::string place() const { return {}; }
};

// Rewrites references when an object tree is copied (references into the copied tree
// point at the copy afterwards).
struct Remap {
    std::function<SceneObject*(SceneObject*)> object;
    std::function<Component*(Component*)> component;
};

// The codecs, one per field type (FieldType), compiled here once.
void setField(const FieldInfo& f, Component* c, const json& v, FieldCtx& ctx);
void remapField(const FieldInfo& f, Component* c, const Remap& r);

// One number: finite and within kMaxSceneNumber, or a load error.
double sceneNumber(const json& v, FieldCtx& ctx);
// Readers for custom fields; each fails with the message its field type gives, and every
// number they read is a sceneNumber.
bool readBool(const json& v, FieldCtx& ctx);
int readInt(const json& v, FieldCtx& ctx);
float readFloat(const json& v, FieldCtx& ctx);
std::string readString(const json& v, FieldCtx& ctx);
Vec2 readVec2(const json& v, FieldCtx& ctx);
Vec2 readSize(const json& v, FieldCtx& ctx);  // a Vec2 more than 0 each way
std::vector<Vec2> readVec2List(const json& v, FieldCtx& ctx);

Color parseColor(const json& v, FieldCtx& ctx);
Vec3 parseVec(const json& v, FieldCtx& ctx, int minN, Vec3 def);
Component* findComponentOf(SceneObject* o, const std::type_info& t);
Arg jsonToArg(const json& v);

template <class T> void customAdapt(AnyFn f, Component* c, const json& v, FieldCtx& ctx) {
    reinterpret_cast<void (*)(T&, const json&, FieldCtx&)>(f)(*static_cast<T*>(c), v, ctx);
}
void addCustomField(ClassInfo& c, const char* name, AnyFn fn,
                    void (*adapt)(AnyFn, Component*, const json&, FieldCtx&));

// A field read by the class's own code (a shape definition, a setter with side effects):
//   LK_CUSTOM_FIELD(Sprite, "rect", [](Sprite& s, const json& v, FieldCtx& ctx) { ... });
#define LK_CUSTOM_FIELD(T, name, fn)                                                                \
    [[maybe_unused]] static const bool LK_CAT(lk_reg_, __COUNTER__) = (::lk::addCustomField(       \
        LK_CAT(lk_class_, T), name,                                                                 \
        reinterpret_cast<::lk::AnyFn>(static_cast<void (*)(T&, const ::lk::json&, ::lk::FieldCtx&)>(fn)), \
        &::lk::customAdapt<T>), true)

}  // namespace lk
