#include "engine/text/Text.h"
#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"

LK_ENUM_NAMES(lk::TextAlign, {"left", 0}, {"center", 1}, {"right", 2})

using lk::Text;
using lk::TextMesh;
LK_COMPONENT(Text, lk::Component) {
    c.field("text", &Text::text).field("fontSize", &Text::fontSize).field("color", &Text::color)
        .field("align", &Text::align).field("box", &Text::box).defaultField("text")
        .op("setText", &Text::setText);
}
LK_COMPONENT(TextMesh, lk::Component) {
    c.field("text", &TextMesh::text).field("characterSize", &TextMesh::characterSize)
        .field("color", &TextMesh::color).field("align", &TextMesh::align)
        .field("sortingOrder", &TextMesh::sortingOrder).defaultField("text")
        .op("setText", &TextMesh::setText);
}
static lk::ShorthandRegistrar textShort("text", [](const nlohmann::json& v) {
    return std::make_pair(std::string("Text"), v.is_object() ? v : nlohmann::json{{"text", v}});
});
static lk::ShorthandRegistrar text3dShort("label3d", [](const nlohmann::json& v) {
    return std::make_pair(std::string("TextMesh"), v.is_object() ? v : nlohmann::json{{"text", v}});
});
