/*
 * Measures resident memory through procfs and live textures by probing names, which needs a
 * current GL context.
 */
#include "support/TestResources.h"

#include <cstdio>

#include <unistd.h>

namespace testsupport {

long residentKiB() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    const bool read = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
    std::fclose(f);
    // The second field counts pages: 2560 pages of 4096 bytes give 10240 KiB.
    return read ? resident * sysconf(_SC_PAGESIZE) / 1024 : -1;
}

std::set<GLuint> liveTextureNameSet(GLuint limit) {
    std::set<GLuint> names;
    for (GLuint name = 1; name <= limit; ++name)
        if (glIsTexture(name)) names.insert(name);
    return names;
}

int liveTextureNames(GLuint limit) { return static_cast<int>(liveTextureNameSet(limit).size()); }

}
