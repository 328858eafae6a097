#pragma once
// Pictures: SVG files that sprites and canvas images name. The engine only resolves and (when
// validating) checks them; the desktop layer rasterises them at the window's pixel size, so a
// headless run never opens one.
//
// A picture is written relative to the folder of the scene file that names it
// ("art/camel.svg" in scenes/004/Level004.json is scenes/004/art/camel.svg), or as
// "shared/NAME.svg" for the one shared art folder, scenes/art/.
#include <string>
#include "engine/core/Fields.h"

namespace lk::picture {

// The file a picture name written in `namingFile` stands for, or "" with `err` set when the
// name leaves the game folder or is not an SVG.
std::string resolve(const std::string& written, const std::string& namingFile, std::string& err);
// What keeps the file from being a usable SVG (missing, unreadable, not well-formed XML, no
// <svg> root, no size), or "" when it is one. Reads the XML; never rasterises.
std::string problem(const std::string& path);
// Its size in SVG user units from width/height or the viewBox; false when it has neither.
bool size(const std::string& path, float& w, float& h);

// A picture field's value: resolved against the file it is written in; while checking, a
// missing or malformed file is a load error "file:line: object 'path': picture 'x.svg': what".
std::string read(const json& v, FieldCtx& ctx);

// While one lives, scene loading checks every picture it meets (validation does this; a
// normal load does not touch the files).
bool checking();
class CheckScope {
public:
    CheckScope();
    ~CheckScope();
    CheckScope(const CheckScope&) = delete;
    CheckScope& operator=(const CheckScope&) = delete;
private:
    bool prev_;
};

}  // namespace lk::picture
