#include "MainLoop.h"

#include <SDL_mixer.h>
#include <emscripten.h>

// The page's frames follow the desktop's pacing rule (paceFrame): after each frame the page
// asks the browser for the next one after exactly the wait the frame returned, since nothing
// may block a browser's only thread.
//
// Emscripten's schedulers do not give that wait. Its timer (EM_TIMING_SETTIMEOUT) waits its
// period less the time since the frame started, and counts from when the timer fired rather
// than from the reading the rule measures from: a late timer's lateness is lost every frame,
// and the frame that should follow a wait at once waits too. Its animation frames follow the
// screen's refresh, and software renderers give fewer of them than the game's frames.
// EM_TIMING_SETIMMEDIATE is a zero wait only. So the page keeps Emscripten's main loop (its
// frame count, its pause and its stop) and replaces its scheduler after every frame: a
// timeout for a wait, and for none a message on a channel of its own, which the browser runs
// at its next turn. A zero timeout would not do: browsers hold a timeout set from five nested
// ones to 4 ms at least. The rule seldom gives two waits running, so its own timeouts are
// seldom nested that deep.
namespace {

// The page's own clock: the monotonic one the browser's timers run on (SDL_GetTicks follows
// the wall clock, which can be set back or forth).
Uint32 pageTicks() { return static_cast<Uint32>(static_cast<unsigned long long>(emscripten_get_now())); }

// A frame starts only once the last one is drawn. A desktop frame cannot run further ahead of
// its drawing (the software renderer draws it inside the swap, a graphics driver lets it run a
// frame or two ahead at most), and the pacing rule counts the time: the next reading comes
// that much later. A browser draws in another process and never makes the page wait, and on a
// slow software renderer the frames ran seconds ahead of what the player saw. The page asks the
// browser to tell it when the frame is drawn (a fence) and, past the wait, looks again every
// millisecond or so until it is: the drawing runs in the wait, and the page's thread stays free.
//
// Module.onFramePaced, when the page sets it, is told each frame's reading before the next
// frame is asked for (the browser tests check the waits asked for against the rule).
EM_JS(void, askForNextFrame, (Uint32 reading, Uint32 wait), {
    if (Module.onFramePaced) Module.onFramePaced(reading >>> 0);
    var loop = Browser.mainLoop;
    if (!loop.nextTurn) {
        var channel = new MessageChannel();
        channel.port1.onmessage = function() { loop.nextFrame(); };
        loop.nextTurn = channel.port2;
        loop.nextFrame = function() {
            if (loop.drawn && GLctx.getSyncParameter(loop.drawn, GLctx.SYNC_STATUS) != GLctx.SIGNALED) {
                setTimeout(loop.nextFrame, 1);
                return;
            }
            GLctx.deleteSync(loop.drawn);
            loop.drawn = null;
            loop.runner();
        };
    }
    loop.drawn = GLctx.fenceSync(GLctx.SYNC_GPU_COMMANDS_COMPLETE, 0);
    GLctx.flush();
    if (wait > 0) {
        loop.scheduler = function() { setTimeout(loop.nextFrame, wait); };
        return;
    }
    loop.scheduler = function() { loop.nextTurn.postMessage(0); };
});

void step(void* frame) {
    const FrameOutcome outcome = (*static_cast<std::function<FrameOutcome()>*>(frame))();
    if (outcome.goOn) {
        askForNextFrame(outcome.pace.reference, outcome.pace.wait);
        return;
    }
    // A page cannot close its tab: the game stops, falls silent and tells the page.
    emscripten_cancel_main_loop();
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    EM_ASM(if (Module.onGameEnd) Module.onGameEnd(););
}
}

FrameClock MainLoop::clock() { return FrameClock{pageTicks}; }

void MainLoop::run(const std::function<FrameOutcome()>& frame) {
    // The first frame comes with the browser's next animation frame; each frame then asks for
    // the next. Never freed: the frames run until the page goes. `frame`'s own captures live
    // on in the caller's stack frame, which the simulated infinite loop leaves in place.
    emscripten_set_main_loop_arg(step, new std::function<FrameOutcome()>(frame), 0, 1);
}
