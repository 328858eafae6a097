/*
 * Passes each log line to stderr, an open file, the capture list and the sink, each of them
 * switched on or off on its own. The state is shared by the whole program. The level prefix goes
 * to stderr and the file, while the capture list and the sink get the bare line.
 */
#include "engine/core/Log.h"
#include <cstdio>

namespace lk::log {
namespace {
FILE* g_file = nullptr;
bool g_quiet = false;
bool g_capture = false;
std::vector<std::string> g_lines;
std::function<void(const std::string&)> g_sink;

void write(const char* level, const std::string& line) {
    if (!g_quiet) std::fprintf(stderr, "%s%s\n", level, line.c_str());
    if (g_file) {
        std::fprintf(g_file, "%s%s\n", level, line.c_str());
        // Flushed per line, so the file already holds the last lines if the program crashes.
        std::fflush(g_file);
    }
    if (g_capture) g_lines.push_back(line);
    if (g_sink) g_sink(line);
}
}  // namespace

void info(const std::string& line) { write("", line); }
void warn(const std::string& line) { write("warning: ", line); }
void error(const std::string& line) { write("error: ", line); }
bool openFile(const std::string& path) {
    // If the new file cannot be opened, g_file is left null and file logging stops.
    if (g_file) std::fclose(g_file);
    g_file = std::fopen(path.c_str(), "a");
    return g_file != nullptr;
}
void setQuiet(bool quiet) { g_quiet = quiet; }
void setSink(std::function<void(const std::string&)> sink) { g_sink = std::move(sink); }
const std::vector<std::string>& captured() { return g_lines; }
void clearCaptured() { g_lines.clear(); }
void setCapture(bool on) { g_capture = on; if (!on) g_lines.clear(); }
}  // namespace lk::log
