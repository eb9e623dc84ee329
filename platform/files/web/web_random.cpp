// getrandom, which Emscripten's C library declares but does not provide: the browser's
// crypto.getRandomValues through getentropy, 256 bytes at a time as getentropy allows.
#include <errno.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstddef>

extern "C" ssize_t getrandom(void* buffer, size_t length, unsigned int) {
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    while (done < length) {
        const size_t chunk = length - done < 256 ? length - done : 256;
        if (getentropy(out + done, chunk) != 0) {
            if (done > 0) break;
            errno = EIO;
            return -1;
        }
        done += chunk;
    }
    return static_cast<ssize_t>(done);
}
