#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

enum class TextAlign { Left, Center, Right };

// UI text label (drawn on the canvas).
class Text : public Component {
public:
    std::string text;
    float fontSize = 28;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    Vec2 box{300, 60};  // wrapping box in canvas units
    void setText(const std::string& t) { text = t; }
    // Height the text needs when wrapped to the box width (a measure that does not need a
    // font: an average glyph is about half the font size wide).
    float preferredHeight() const;
};

// Text label placed in the world (3D text).
class TextMesh : public Component {
public:
    std::string text;
    float characterSize = 0.3f;  // world units of a line
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    int sortingOrder = 0;
    void setText(const std::string& t) { text = t; }
};

}  // namespace lk
