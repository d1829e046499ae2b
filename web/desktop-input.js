// The keys and the mouse as SDL 1.2 hands them to the game on the desktop, where Emscripten's
// SDL differs: no key repeat (the game never asks SDL for it, so a held Space pauses once),
// and a button held over the canvas stays held when the pointer leaves it, its moves reaching
// the game clamped to the canvas's edges, as SDL 1.2 clamps them to its window's, and its
// release reaching the game wherever it happens.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  var canvas = Module.canvas;
  // SDL adds its listeners later, at SDL_Init and SDL_SetVideoMode: they are these.
  var receive = SDL.receiveEvent;
  SDL.receiveEvent = function(event) {
    if (event.type === 'keydown' && event.repeat) {
      event.preventDefault();
      return;
    }
    receive(event);
  };
  var handle = SDL.handleEvent;
  SDL.handleEvent = function(event) {
    handle(event);
    if (event.type.indexOf('mouse') !== 0) return;
    Browser.mouseX = Math.min(Math.max(Browser.mouseX, 0), canvas.width - 1);
    Browser.mouseY = Math.min(Math.max(Browser.mouseY, 0), canvas.height - 1);
  };
  // Captured, the pointer's moves and its release come to the canvas even outside it, and the
  // browser sends the canvas no mouseout, on which SDL would release the buttons itself.
  canvas.addEventListener('pointerdown', function(event) {
    if (event.pointerType === 'mouse') canvas.setPointerCapture(event.pointerId);
  });
});
