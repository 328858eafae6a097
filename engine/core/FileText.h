#pragma once
// Reading the game's own small text files (scenes, hints, the store) with the checks every one
// of them needs: only a regular file is read, never more than a cap, and a FIFO never blocks.
#include <cstddef>
#include <string>
#include <string_view>

namespace lk {

struct FileText {
    enum Status { Ok, Missing, NotRegular, TooBig, Error };
    Status status = Error;
    std::string text;
    std::string error;  // what went wrong, naming the path; empty when Ok
};

// The whole of a regular file of at most `maxBytes`. A FIFO, a device, a socket or a directory
// is NotRegular and is never read from; a bigger file is TooBig after reading maxBytes + 1.
FileText readRegularFile(const std::string& path, std::size_t maxBytes);

// Offending text as an error message quotes it: at most `max` bytes, cut on a character
// boundary, "..." when cut, control characters shown as spaces.
std::string shortQuote(std::string_view text, std::size_t max = 80);

// Where the first NUL byte sits (a line number, 1-based), or 0 when there is none. The JSON
// reader stops at a NUL as at the end of the text, so whatever follows would be lost silently.
int lineOfNul(std::string_view text);

}  // namespace lk
