#ifndef TESTSUPPORT_TESTRESOURCES_H
#define TESTSUPPORT_TESTRESOURCES_H

#include <set>

#include <GL/gl.h>

// What a long run holds on to, read the same way by the tests and the benchmarks.
namespace testsupport {

// The process's resident memory in KiB, from /proc/self/statm; -1 when it cannot be read.
long residentKiB();

// The texture names alive in the current context (names 1..limit probed with glIsTexture).
std::set<GLuint> liveTextureNameSet(GLuint limit = 4096);

// How many there are.
int liveTextureNames(GLuint limit = 4096);

}

#endif
