#pragma once
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Types.h"

namespace lk {

enum class TextAlign { Left, Center, Right };

// How tall a block of text is when drawn (canvas units), wrapped at wrapWidth (0: no wrapping);
// a negative result means the layout could not be made. The display layer installs its font's
// own layout, so that a measure matches what is drawn; without one an estimate stands in.
using TextHeightFn = float (*)(const std::string& text, float fontSize, float wrapWidth);
void setTextHeightMeasure(TextHeightFn f);
bool hasTextHeightMeasure();

// UI text label (drawn on the canvas).
class Text : public Component {
public:
    std::string text;
    float fontSize = 28;
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    Vec2 box{300, 60};  // wrapping box in canvas units
    void setText(const std::string& t) { text = t; }
    // Height the text needs when wrapped to the box width: the display layer's font layout
    // when there is one, else an estimate that needs no font (an average glyph is about half
    // the font size wide).
    float preferredHeight() const;
    float estimatedHeight() const;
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
