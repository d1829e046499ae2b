// Playing without a mouse or a keyboard. Emscripten's SDL turns the first finger on the canvas
// into the mouse's left button (pre.js puts it where the finger is); the page's buttons Pause,
// Restart and End send the game the keys Space, R and Escape. They show on a touch screen, and
// elsewhere until a key is pressed.
(function() {
  var root = document.documentElement;
  var canvas = document.getElementById('canvas');
  var controls = document.getElementById('controls');
  var touchScreen = navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches;

  var lines = {
    touch: 'Tap a turret in the shop, then the map to place it; hold a finger down to fire. ' +
           'Pause pauses, Restart restarts, End ends the game.',
    buttons: 'Buy a turret in the shop and click the map to place it; hold the mouse button to fire. ' +
             'Space or Pause pauses, R or Restart restarts, Escape or End ends the game.',
    keys: controls.textContent.replace(/\s+/g, ' ').trim(),
  };
  function show(keyboard) {
    root.classList.toggle('touch', touchScreen);
    root.classList.toggle('keyboard', keyboard);
    controls.textContent = touchScreen ? lines.touch : keyboard ? lines.keys : lines.buttons;
  }
  show(false);
  document.addEventListener('keydown', function(event) {
    if (event.isTrusted && !root.classList.contains('keyboard')) show(true);
  }, true);

  // The same events a key sends, down and up, to where the game listens for keys.
  [['pause', ' ', 'Space', 32], ['restart', 'r', 'KeyR', 82], ['end', 'Escape', 'Escape', 27]].forEach(function(button) {
    document.getElementById(button[0]).addEventListener('click', function() {
      ['keydown', 'keyup'].forEach(function(type) {
        canvas.dispatchEvent(new KeyboardEvent(type, {
          key: button[1], code: button[2], keyCode: button[3], which: button[3], bubbles: true, cancelable: true,
        }));
      });
      canvas.focus({preventScroll: true});
    });
  });

  // A finger gives the canvas the keyboard's focus as a click does.
  canvas.addEventListener('touchstart', function() { canvas.focus({preventScroll: true}); }, {passive: true});
  // A touch the browser takes back (for a system gesture) lets go of the button as a lifted
  // finger does; SDL itself knows only lifted fingers.
  canvas.addEventListener('touchcancel', function(event) {
    if (!SDL.DOMButtons[0]) return;
    SDL.receiveEvent({type: 'touchend', changedTouches: event.changedTouches, preventDefault: function() {}});
  });
})();
