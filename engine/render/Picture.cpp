/*
 * Turns the picture name written in a scene into a file path and judges from the XML alone whether
 * the file is an SVG with a size. read() serves scene fields: it resolves the name against the
 * file holding the field and, only while a CheckScope lives on the same thread, opens the picture
 * and throws LoadError on a problem. problem() and size() share one inspection, so they agree on
 * what is usable.
 */
#include "engine/render/Picture.h"
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <tinyxml2.h>
#include "engine/core/Engine.h"

namespace lk::picture {

namespace {

// Kept per thread, so a CheckScope on one thread does not make loads on another open files.
thread_local bool gChecking = false;

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A length attribute ("120", "120px", "1.2e2"); percentages and other units do not give a size.
bool readLength(const char* v, float& out) {
    if (!v) return false;
    char* end = nullptr;
    float f = std::strtof(v, &end);
    if (end == v) return false;
    std::string unit(end);
    if (!unit.empty() && unit != "px") return false;
    // Written as a negation so that NaN, which strtof accepts as "nan", is refused along with zero
    // and negative lengths.
    if (!(f > 0)) return false;
    out = f;
    return true;
}

// The root <svg> of a loaded document and its size; "" or what is wrong.
std::string inspect(const std::string& path, float& w, float& h) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return "no such file";
    if (!std::filesystem::is_regular_file(path, ec)) return "not a regular file";
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLError e = doc.LoadFile(path.c_str());
    if (e == tinyxml2::XML_ERROR_FILE_COULD_NOT_BE_OPENED || e == tinyxml2::XML_ERROR_FILE_READ_ERROR)
        return "cannot be read";
    if (e != tinyxml2::XML_SUCCESS) {
        // "XML_ERROR_MISMATCHED_ELEMENT" -> "mismatched element"
        std::string name = doc.ErrorName();
        if (name.rfind("XML_ERROR_", 0) == 0) name = name.substr(10);
        for (char& c : name) c = c == '_' ? ' ' : (char)std::tolower((unsigned char)c);
        return "not well-formed XML: line " + std::to_string(doc.ErrorLineNum()) + ": " + name;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::string(root->Name()) != "svg") return "the root element is not <svg>";
    // Both lengths must parse for them to count: width="100%" falls through to the viewBox. w can
    // already be changed by then, so w and h mean something only when the result is "".
    if (readLength(root->Attribute("width"), w) && readLength(root->Attribute("height"), h)) return "";
    if (const char* vb = root->Attribute("viewBox")) {
        std::string s(vb);
        // Commas and spaces both separate the numbers: "0,0,24,12" gives w 24 and h 12.
        for (char& c : s) if (c == ',') c = ' ';
        std::istringstream in(s);
        float x, y, vw, vh;
        if (in >> x >> y >> vw >> vh && vw > 0 && vh > 0) { w = vw; h = vh; return ""; }
        return "the viewBox is not four numbers with a width and height more than 0";
    }
    return "no size: give the <svg> a width and height or a viewBox";
}

}  // namespace

std::string resolve(const std::string& written, const std::string& namingFile, std::string& err) {
    err.clear();
    // The search for ".." is a plain text match, so a name such as "a..b.svg" is refused too.
    if (written.empty() || written[0] == '/' || written.find('\\') != std::string::npos ||
        written.find("..") != std::string::npos) {
        err = "picture paths stay inside the game folder";
        return "";
    }
    if (!endsWith(written, ".svg")) {
        err = "a picture is an .svg file";
        return "";
    }
    static const std::string shared = "shared/";
    // "shared/cave.svg" becomes scenesDir() + "/art/cave.svg"; the naming file's folder plays no
    // part.
    if (written.compare(0, shared.size(), shared) == 0)
        return engine().scenesDir() + "/art/" + written.substr(shared.size());
    std::string dir = std::filesystem::path(namingFile).parent_path().string();
    return dir.empty() ? written : dir + "/" + written;
}

std::string problem(const std::string& path) {
    float w = 0, h = 0;
    return inspect(path, w, h);
}

bool size(const std::string& path, float& w, float& h) { return inspect(path, w, h).empty(); }

std::string read(const json& v, FieldCtx& ctx) {
    std::string written = readString(v, ctx);
    std::string err;
    std::string path = resolve(written, ctx.file(), err);
    if (path.empty()) ctx.fail(err);
    if (gChecking) {
        std::string what = problem(path);
        if (!what.empty()) throw LoadError(ctx.place() + "picture '" + written + "': " + what);
    }
    return path;
}

bool checking() { return gChecking; }
// Saving the former value lets scopes nest: when an inner one ends, checking stays on for the
// outer one.
CheckScope::CheckScope() : prev_(gChecking) { gChecking = true; }
CheckScope::~CheckScope() { gChecking = prev_; }

}  // namespace lk::picture
