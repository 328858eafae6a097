// The PNG reader and writer, compiled once for the platform layer. This file is built optimised in
// every configuration (CMakeLists.txt): unoptimised, writing a phone-sized screenshot or decoding
// the baked pictures takes seconds in a debug or sanitizer build.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
// Pictures are decoded on the main thread only, so the decoder's error text needs no thread-local
// storage; and the desktop module, loaded with dlopen, must have none: its TLS block is
// allocated with malloc, and the leak checker of our sanitizer build (GCC 12's) mistakes such a
// block that lands 16 bytes past a page boundary for an old glibc header, reads a range from
// it and crashes at exit ("Tracer caught signal 11"). tests/windowed.cmake checks the module.
#define STBI_NO_THREAD_LOCALS
#include <stb_image.h>

#ifndef __EMSCRIPTEN__
#include <cstdlib>
#include <zlib.h>

// The system zlib deflates a screenshot several times faster than stb's own compressor, which
// searches its hash chains exhaustively; the file is the same picture.
static unsigned char* deflateWithZlib(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound((uLong)length);
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out) return nullptr;
    if (compress2(out, &size, data, (uLong)length, Z_DEFAULT_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = (int)size;
    return out;
}
#define STBIW_ZLIB_COMPRESS deflateWithZlib
#endif

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
