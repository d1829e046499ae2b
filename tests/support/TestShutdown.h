#ifndef TESTSUPPORT_TESTSHUTDOWN_H
#define TESTSUPPORT_TESTSHUTDOWN_H

// How every program that opens the test window or the mixer ends: as the game ends.
namespace testsupport {

// Halts the channels and the music, frees the game's sounds, closes the mixer as many times
// as it was opened and shuts SDL down, window included; does nothing once SDL is down. Left
// open, the audio thread goes on mixing while the exiting process unloads the libraries it
// calls into, and now and then crashes there after every test has passed.
void shutDownSdl();

// Registers shutDownSdl to run at exit, once per process, for the ways out that never return
// from main; the programs' main calls it before returning.
void shutDownSdlAtExit();

}

#endif
