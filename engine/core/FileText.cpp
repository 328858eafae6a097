/*
 * Reads a whole regular file under a byte cap and reports the outcome as a status with a message,
 * and prepares pieces of text for error messages. readRegularFile opens first and then checks the
 * open descriptor, so the check and the read concern the same file. The functions share no state.
 */
#include "engine/core/FileText.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lk {

namespace {

const char* kindOf(mode_t m) {
    if (S_ISDIR(m)) return "a directory";
    if (S_ISFIFO(m)) return "a FIFO";
    if (S_ISCHR(m)) return "a character device";
    if (S_ISBLK(m)) return "a block device";
    if (S_ISSOCK(m)) return "a socket";
    return "not a regular file";
}

}  // namespace

FileText readRegularFile(const std::string& path, std::size_t maxBytes) {
    FileText r;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // An absent file has its own status, so a caller can tell it from one that exists but
        // cannot be read.
        r.status = errno == ENOENT ? FileText::Missing : FileText::Error;
        r.error = "cannot read " + path + ": " + std::strerror(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The status is left at its default, Error.
        r.error = "cannot read " + path + ": " + std::strerror(errno);
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = FileText::NotRegular;
        r.error = path + " is " + kindOf(st.st_mode) + ", not a regular file";
        ::close(fd);
        return r;
    }
    // The size is read, not trusted from fstat: a file may grow while we read it.
    std::string text;
    // The reported size is only a hint for the reservation, held to the cap so that a huge file
    // reserves no more than maxBytes + 1.
    text.reserve(std::min<std::size_t>(std::size_t(st.st_size), maxBytes) + 1);
    char buf[65536];
    for (;;) {
        // Allows one byte past the cap. With a cap of 100 and 100 bytes read, want is 1: end of
        // file means the text fits, another byte means TooBig.
        std::size_t want = std::min(sizeof buf, maxBytes + 1 - text.size());
        ssize_t n = ::read(fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = "cannot read " + path + ": " + std::strerror(errno);
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        text.append(buf, std::size_t(n));
        if (text.size() > maxBytes) {
            ::close(fd);
            r.status = FileText::TooBig;
            r.error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
            return r;
        }
    }
    ::close(fd);
    r.status = FileText::Ok;
    r.text = std::move(text);
    return r;
}

std::string shortQuote(std::string_view text, std::size_t max) {
    bool cut = text.size() > max;
    // When cut, n is below text.size(), so text[n] exists. With max 4 and the five bytes of
    // "abcé", text[4] is the second byte of é, n drops to 3 and the result is "abc...". The dots
    // come on top of max.
    std::size_t n = std::min(text.size(), max);
    // back off to the start of a UTF-8 sequence so the quote stays valid text
    if (cut)
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    std::string out(text.substr(0, n));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    if (cut) out += "...";
    return out;
}

int lineOfNul(std::string_view text) {
    auto at = text.find('\0');
    if (at == std::string_view::npos) return 0;
    return 1 + int(std::count(text.begin(), text.begin() + long(at), '\n'));
}

}  // namespace lk
