#include "engine/text/Text.h"
#include <algorithm>
#include <cmath>

namespace {
lk::TextHeightFn measureFn = nullptr;
}

void lk::setTextHeightMeasure(TextHeightFn f) { measureFn = f; }
bool lk::hasTextHeightMeasure() { return measureFn != nullptr; }

float lk::Text::preferredHeight() const {
    if (measureFn && !text.empty()) {
        float h = measureFn(text, fontSize, box.x);
        if (h >= 0) return h;
    }
    return estimatedHeight();
}

float lk::Text::estimatedHeight() const {
    // Words wrapped greedily at an average glyph of 0.6 em (wide enough for the system sans
    // faces, Cyrillic included, to err on the tall side) and a line of 7/6 em.
    const float glyph = fontSize * 0.6f, width = std::max(box.x, glyph);
    int lines = 0;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        int n = 1;
        float line = 0;  // width used on the current line
        size_t w0 = 0;
        while (w0 <= para.size()) {
            size_t sp = para.find(' ', w0);
            if (sp == std::string::npos) sp = para.size();
            size_t glyphs = 0;
            for (size_t i = w0; i < sp; ++i) if (((unsigned char)para[i] & 0xC0) != 0x80) ++glyphs;  // UTF-8 code points
            float word = glyphs * glyph;
            float with = line > 0 ? line + glyph + word : word;
            if (with > width && line > 0) {
                ++n;
                line = word;
            } else {
                line = with;
            }
            // a word longer than the line breaks inside itself
            while (line > width) { ++n; line -= width; }
            w0 = sp + 1;
        }
        lines += n;
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines * std::ceil(fontSize * 7.0f / 6.0f);
}
#include "engine/core/Registry.h"
#include "engine/scene/SceneLoader.h"

LK_ENUM_NAMES(lk::TextAlign, {"left", 0}, {"center", 1}, {"right", 2})

using lk::Text;
using lk::TextMesh;
LK_CLASS(Text, lk::Component);
LK_FIELDS(Text, text, fontSize, color, align, box);
// canvas units: the screen is 800 tall, and the text is drawn from a font of its size
LK_RANGE(Text, fontSize, 1, 800);
LK_POSITIVE(Text, box);
LK_DEFAULT_FIELD(Text, text);
LK_OPS(Text, setText);
LK_CLASS(TextMesh, lk::Component);
LK_FIELDS(TextMesh, text, characterSize, color, align, sortingOrder);
LK_RANGE(TextMesh, characterSize, 0.001f, 10);
LK_DEFAULT_FIELD(TextMesh, text);
LK_OPS(TextMesh, setText);
static lk::ShorthandRegistrar textShort("text", [](const nlohmann::json& v) {
    return std::make_pair(std::string("Text"), v.is_object() ? v : nlohmann::json{{"text", v}});
});
static lk::ShorthandRegistrar text3dShort("label3d", [](const nlohmann::json& v) {
    return std::make_pair(std::string("TextMesh"), v.is_object() ? v : nlohmann::json{{"text", v}});
});
