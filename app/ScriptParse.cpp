/*
 * Parses the text of an input script into a list of commands and a list of error messages.
 * parseScript cuts the text into lines and strips comments, tokenize splits a line into words that
 * remember whether they were quoted, and parseLine reads those words through a LineParser cursor
 * to fill one Command. Any step may throw a LineError, which parseScript catches for that line
 * alone, so a script with several mistakes reports them together. Nothing is executed here, and
 * names of scenes and objects are not checked for existence.
 */
#include "app/ScriptRunner.h"
#include "engine/core/FileText.h"
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

// Input scripts, text to commands: no engine needed.

namespace lk {

namespace script {

// Points are written with the stream's default six significant digits, so this suits messages
// better than exact comparison.
std::string Target::text() const {
    if (!isPoint) return object;
    std::ostringstream s;
    s << world.x << " " << world.y;
    return s.str();
}

// ---------------------------------------------------------------------------------------------
// parsing

namespace {

// Offending words are quoted short: a script line may be any length.
std::string q(const std::string& s) { return shortQuote(s); }

struct Token {
    std::string s;
    // Quoting changes meaning, not just spacing: a quoted word is never taken as a number or as a
    // keyword such as "to".
    bool quoted = false;
    size_t end = 0;  // offset just past the token in the line
};

struct LineError {
    std::string what;
};

// A quote opens a name only at the start of a word, and quoted text has no escapes, so a name
// cannot contain a double quote itself. An empty pair of quotes still yields a token, which object
// later refuses with its own message.
std::vector<Token> tokenize(const std::string& line) {
    std::vector<Token> out;
    size_t i = 0, n = line.size();
    while (i < n) {
        while (i < n && std::isspace((unsigned char)line[i])) ++i;
        if (i >= n) break;
        Token t;
        if (line[i] == '"') {
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) throw LineError{"unterminated quoted name"};
            t.s = line.substr(i + 1, close - i - 1);
            t.quoted = true;
            i = close + 1;
            // Without this check "Door"2 would quietly split into two tokens.
            if (i < n && !std::isspace((unsigned char)line[i])) throw LineError{"text right after a closing quote"};
        } else {
            size_t start = i;
            while (i < n && !std::isspace((unsigned char)line[i])) ++i;
            t.s = line.substr(start, i - start);
        }
        t.end = i;
        out.push_back(t);
    }
    return out;
}

// Succeeds only if the whole word is a finite number; "nan", "inf" and "3px" fail. On failure out
// is not written, so callers must test the result before using it.
bool asNumber(const Token& t, float& out) {
    if (t.quoted || t.s.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(t.s.c_str(), &end);
    if (!end || *end || !std::isfinite(v)) return false;
    out = (float)v;
    return true;
}

bool asInt(const Token& t, long& out) {
    if (t.quoted || t.s.empty()) return false;
    char* end = nullptr;
    // On overflow strtol returns the nearest limit of long instead of failing, so the range checks
    // in the callers are what turn such a number down. "1.5" stops at the dot and is refused.
    long v = std::strtol(t.s.c_str(), &end, 10);
    if (!end || *end) return false;
    out = v;
    return true;
}

class LineParser {
public:
    // The line is held by reference because rest needs the original text, so it must outlive the
    // parser and a temporary must not be passed.
    LineParser(const std::string& line, std::vector<Token> toks) : line_(line), t_(std::move(toks)) {}

    bool more() const { return i_ < t_.size(); }
    // Does no bounds check: call more or left first.
    const Token& peek(size_t k = 0) const { return t_[i_ + k]; }
    size_t left() const { return t_.size() - i_; }
    // The returned reference points into t_, which is not changed after construction, so it stays
    // valid while the parser lives. The argument names the missing piece in the error message.
    const Token& next(const char* what) {
        if (!more()) throw LineError{std::string("missing ") + what};
        return t_[i_++];
    }
    void word(const char* w) {
        if (!more() || peek().quoted || peek().s != w)
            throw LineError{std::string("expected '") + w + "'" + (more() ? " instead of '" + q(peek().s) + "'" : "")};
        ++i_;
    }
    float number(const char* what) {
        const Token& t = next(what);
        float v;
        if (!asNumber(t, v)) throw LineError{std::string(what) + " must be a number, not '" + q(t.s) + "'"};
        return v;
    }
    std::string object(const char* what = "object") {
        const Token& t = next(what);
        // A bare @ is refused, while a quoted one passes as a plain name.
        if (!t.quoted && t.s == "@") throw LineError{"'@' needs a class name"};
        if (t.s.empty()) throw LineError{std::string("empty ") + what + " name"};
        return t.s;
    }
    // An object, or a world point "X Y" (two unquoted numbers).
    Target target(const char* what = "object") {
        Target tg;
        float x, y;
        // Two numbers in a row are read as a point before a name is considered. So "move 3 20"
        // goes to the point (3, 20), while move "3" 20 goes to the object named 3 in 20 steps.
        if (left() >= 2 && asNumber(peek(), x) && asNumber(peek(1), y)) {
            i_ += 2;
            tg.isPoint = true;
            tg.world = Vec2(x, y);
        } else {
            tg.object = object(what);
        }
        return tg;
    }
    // The word is consumed only after it has passed both checks; when none is left the default is
    // returned without checking it against minSteps.
    int optSteps(int def, int minSteps) {
        if (!more()) return def;
        long v;
        if (!asInt(peek(), v)) throw LineError{"STEPS must be a whole number of frames, not '" + q(peek().s) + "'"};
        if (v < minSteps || v > 100000) throw LineError{"STEPS must be between " + std::to_string(minSteps) + " and 100000"};
        ++i_;
        return (int)v;
    }
    float seconds(const char* what = "SECONDS") {
        float s = number(what);
        if (s < 0 || s > 86400) throw LineError{std::string(what) + " must be between 0 and 86400"};
        return s;
    }
    // Cuts from the original line instead of joining tokens, so spacing and quotes inside the text
    // survive: after "expect text Label", the words "Two  parts" keep both blanks. It does not
    // move the cursor, so done would still complain afterwards.
    std::string rest() const {  // the remainder of the line after the current token
        size_t from = i_ == 0 ? 0 : t_[i_ - 1].end;
        while (from < line_.size() && std::isspace((unsigned char)line_[from])) ++from;
        size_t to = line_.size();
        while (to > from && std::isspace((unsigned char)line_[to - 1])) --to;
        return line_.substr(from, to - from);
    }
    void done() {
        if (more()) throw LineError{"unexpected '" + q(peek().s) + "' at the end of the line"};
    }

private:
    const std::string& line_;
    std::vector<Token> t_;
    size_t i_ = 0;
};

// Names are lower case and the set is built once, on first use. parseLine lowers a key and maps
// its aliases before looking here.
const std::set<std::string>& knownKeys() {
    static const std::set<std::string> k = [] {
        std::set<std::string> s{"escape", "left", "right", "up", "down", "ctrl", "shift", "alt",
                                "space", "return", "enter", "tab", "backspace", "delete"};
        for (char c = 'a'; c <= 'z'; ++c) s.insert(std::string(1, c));
        for (char c = '0'; c <= '9'; ++c) s.insert(std::string(1, c));
        for (int f = 1; f <= 12; ++f) {
            std::string name(1, 'f');  // appended, not "f" + ...: GCC 12 misreads that as an overflow
            name += std::to_string(f);
            s.insert(std::move(name));
        }
        return s;
    }();
    return k;
}

// The y axis points up, as in world coordinates, so "down" is -1.
Vec2 directionOf(const std::string& d) {
    if (d == "left") return {-1, 0};
    if (d == "right") return {1, 0};
    if (d == "up") return {0, 1};
    if (d == "down") return {0, -1};
    throw LineError{"direction must be left, right, up or down, not '" + q(d) + "'"};
}

// finger N press|move|release ...
void parsePointer(LineParser& p, Command& c, const std::string& verb) {
    if (verb == "press") {
        c.op = Op::Press;
        c.a = p.target();
    } else if (verb == "release") {
        c.op = Op::Release;
    } else if (verb == "move") {
        c.op = Op::Move;
        c.a = p.target();
        // 0 steps on a finger: place it without a frame of its own, so several fingers can
        // move in the same frame (the next command that runs frames carries it).
        c.steps = p.optSteps(10, c.explicitFinger ? 0 : 1);
    } else {
        throw LineError{"finger commands are press, move or release, not '" + q(verb) + "'"};
    }
}

Command parseLine(LineParser& p) {
    // Fields a command does not mention keep the defaults of Command; an omitted PIXELS or key
    // duration stays at its default.
    Command c;
    const Token& head = p.next("command");
    std::string cmd = head.s;
    if (cmd == "scene") {
        c.op = Op::Scene;
        c.name = p.object("scene");
    } else if (cmd == "seed") {
        // A walkthrough whose level draws from the generator names its seed, so it plays the
        // same whatever ran before it in the process.
        c.op = Op::Seed;
        const Token& t = p.next("seed");
        // Digits are checked by hand because strtoull accepts a minus sign and wraps the value.
        // Twenty characters is the length of the largest 64-bit number, but 99999999999999999999
        // has twenty as well, so the ERANGE test is still needed.
        bool digits = !t.quoted && !t.s.empty() && t.s.size() <= 20 &&
                      std::all_of(t.s.begin(), t.s.end(), [](unsigned char ch) { return std::isdigit(ch); });
        // strtoull sets errno on overflow but does not clear it on success, so a stale value would
        // reject a good seed.
        errno = 0;
        unsigned long long v = digits ? std::strtoull(t.s.c_str(), nullptr, 10) : 0;
        if (!digits || errno == ERANGE)
            throw LineError{"seed must be a whole number from 0 to 18446744073709551615, not '" + q(t.s) + "'"};
        c.seed = v;
    } else if (cmd == "tap" || cmd == "click") {
        c.op = cmd == "tap" ? Op::Tap : Op::Click;
        c.a = p.target();
    } else if (cmd == "press" || cmd == "release" || cmd == "move") {
        parsePointer(p, c, cmd);
    } else if (cmd == "finger") {
        long n;
        const Token& t = p.next("finger number");
        if (!asInt(t, n) || n < 0 || n > 9) throw LineError{"finger number must be 0 to 9, not '" + q(t.s) + "'"};
        c.finger = (int)n;
        // Has to be set before parsePointer runs, because that is where it decides whether a move
        // may take 0 steps.
        c.explicitFinger = true;
        parsePointer(p, c, p.next("press, move or release").s);
    } else if (cmd == "drag") {
        c.op = Op::Drag;
        c.a = p.target();
        // The word "to" separates two targets that may each be one or two tokens long, as in "drag
        // 1 2 to Slot 5", where 5 is then the number of steps.
        p.word("to");
        c.b = p.target("destination");
        c.steps = p.optSteps(10, 1);
    } else if (cmd == "swipe") {
        c.op = Op::Swipe;
        c.a = p.target();
        c.dir = directionOf(p.next("direction").s);
        if (p.more()) {
            c.pixels = p.number("PIXELS");
            if (c.pixels <= 0 || c.pixels > 10000) throw LineError{"PIXELS must be between 0 and 10000"};
        }
    } else if (cmd == "wheel") {
        // the mouse over TARGET, its wheel turned NOTCHES (negative: towards the user, down)
        c.op = Op::Wheel;
        c.a = p.target();
        c.pixels = p.number("NOTCHES");
        if (c.pixels == 0 || std::fabs(c.pixels) > 1000) throw LineError{"NOTCHES must be between -1000 and 1000, not 0"};
    } else if (cmd == "use") {
        c.op = Op::Use;
        c.name = p.object("item");
        p.word("on");
        c.b = p.target();
    } else if (cmd == "tilt") {
        c.op = Op::Tilt;
        c.dir.x = p.number("X");
        c.dir.y = p.number("Y");
        if (std::fabs(c.dir.x) > 16 || std::fabs(c.dir.y) > 16) throw LineError{"tilt is at most 16 g on an axis"};
        c.seconds = p.seconds();
    } else if (cmd == "shake") {
        c.op = Op::Shake;
    } else if (cmd == "key") {
        c.op = Op::Key;
        std::string combo = p.next("key").s;
        std::stringstream ss(combo);
        std::string k;
        // "Ctrl+T" gives ctrl and t, in that order. An empty piece in the middle, as in "ctrl++t",
        // is not a known key and fails in the loop.
        while (std::getline(ss, k, '+')) {
            std::transform(k.begin(), k.end(), k.begin(), [](unsigned char ch) { return (char)std::tolower(ch); });
            if (k == "back") k = "escape";
            if (k == "control") k = "ctrl";
            if (!knownKeys().count(k)) throw LineError{"unknown key '" + q(k) + "' in '" + q(combo) + "'"};
            c.keys.push_back(k);
        }
        // getline yields no empty piece after a final '+', so "ctrl+" would pass as ctrl without
        // the second test. The test for no keys comes first because back must not be called on an
        // empty string.
        if (c.keys.empty() || combo.back() == '+') throw LineError{"bad key combination '" + q(combo) + "'"};
        if (p.more()) c.seconds = p.seconds();
    } else if (cmd == "wait") {
        c.op = Op::Wait;
        c.seconds = p.seconds();
    } else if (cmd == "expect") {
        std::string what = p.next("what to expect").s;
        if (what == "open") c.op = Op::ExpectOpen;
        else if (what == "scene") { c.op = Op::ExpectScene; c.name = p.object("scene"); }
        else if (what == "active" || what == "inactive" || what == "drawn" || what == "hidden") {
            c.op = what == "active" ? Op::ExpectActive : what == "inactive" ? Op::ExpectInactive
                 : what == "drawn" ? Op::ExpectDrawn : Op::ExpectHidden;
            // Sets the name directly instead of calling target, since a point cannot be active or
            // drawn: "expect active 1 2" takes 1 as the name and then fails on the 2.
            c.a.object = p.object();
        } else if (what == "pref") {
            c.op = Op::ExpectPref;
            c.name = p.object("preference key");
            long v;
            const Token& t = p.next("VALUE");
            // The limits are tested while the value is still a long, before the cast to int could
            // cut it.
            if (!asInt(t, v) || v < INT32_MIN || v > INT32_MAX) throw LineError{"VALUE must be a whole number, not '" + q(t.s) + "'"};
            c.value = (int)v;
        } else if (what == "text") {
            c.op = Op::ExpectText;
            c.a.object = p.object();
            c.text = p.rest();
            // Returns ahead of done, which would report the words of the expected text as left
            // over.
            return c;  // the rest of the line is the text
        } else {
            throw LineError{"unknown expectation '" + q(what) +
                            "' (open, scene, active, inactive, drawn, hidden, pref, text)"};
        }
    } else {
        throw LineError{"unknown command '" + q(cmd) + "'"};
    }
    p.done();
    return c;
}

}  // namespace

// Both lists can be filled at once: good lines give commands even when others fail, so a caller
// should check errors before playing anything.
ParseResult parseScript(const std::string& text, const std::string& fileName) {
    ParseResult r;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // '#' starts a comment, except inside a quoted name
        bool q = false;
        for (size_t i = 0; i < line.size(); ++i) {
            // Each quote flips the state, so in tap "Box #2" # note the first '#' is kept and the
            // second ends the line.
            if (line[i] == '"') q = !q;
            else if (line[i] == '#' && !q) { line.resize(i); break; }
        }
        try {
            auto toks = tokenize(line);
            if (toks.empty()) continue;
            LineParser p(line, std::move(toks));
            Command c = parseLine(p);
            c.line = n;
            r.commands.push_back(std::move(c));
        } catch (const LineError& e) {
            r.errors.push_back(fileName + ":" + std::to_string(n) + ": " + e.what);
        }
    }
    return r;
}

}  // namespace script

}  // namespace lk
