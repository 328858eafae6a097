#pragma once
#include <string>
#include <vector>
#include <functional>

namespace lk::log {

// Information log: stderr, plus a file when one is opened. Lines can also be captured (tests).
void info(const std::string& line);
void warn(const std::string& line);
void error(const std::string& line);
bool openFile(const std::string& path);
void setQuiet(bool quiet);  // keep lines off stderr (headless verification runs)
// Every line goes to the sink too, when set (tests read the log this way).
void setSink(std::function<void(const std::string&)> sink);
// Convenience for tests: the lines written since the last clear.
const std::vector<std::string>& captured();
void clearCaptured();
void setCapture(bool on);

}  // namespace lk::log
