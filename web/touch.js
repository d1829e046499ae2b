// Playing without a mouse or a keyboard, and the page's buttons. The first finger on the canvas
// plays as the mouse's left button; on the field it aims a little above itself, where a
// crosshair shows, so that the finger hides neither the grunt nor the turret it places. The
// buttons Pause, Restart and End send the game the keys Space, R and Escape; they show on a
// touch screen, and elsewhere until a key is pressed. The game tells the page which screen it
// shows (web/ScreenWatch.cpp): the buttons say what they do there, and a game nobody can see
// pauses.
(function() {
  var root = document.documentElement;
  var canvas = document.getElementById('canvas');
  var controls = document.getElementById('controls');
  var crosshair = document.getElementById('crosshair');
  var turn = document.getElementById('turn');
  var pause = document.getElementById('pause');
  var end = document.getElementById('end');
  var touchScreen = navigator.maxTouchPoints > 0 || matchMedia('(any-pointer: coarse)').matches;

  // How far above the finger it aims, in CSS pixels: half a fingertip (about 52 px wide, the
  // same at every screen size, since CSS pixels follow the screen's density), the crosshair's
  // 14 px ring and 20 px between them, so that the ring shows whole above the finger on a
  // phone as on a tablet.
  var AIM_ABOVE = 60;
  // Where the window ends less than that below the field (a phone held sideways), the last
  // AIM_ABOVE pixels above the window's bottom close the distance, so that a finger at the
  // bottom still reaches the field's last row.
  function above(y) { return Math.min(AIM_ABOVE, Math.max(0, window.innerHeight - 1 - y)); }
  // The panels a tap reaches exactly, in drawing pixels (x, y up, width, height): the shop,
  // the money counter, the water gauge.
  var PANELS = [[896, 412, 128, 256], [844, 668, 170, 85], [0, 0, 64, 512]];

  var lines = {
    touch: 'Tap a turret in the shop, then slide a finger where it goes: the turret is placed where the finger ' +
           'lifts. Hold a finger on the map to fire: the water goes to the crosshair just above it. ' +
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
  // Only the player's own keys: the page's buttons send theirs too.
  document.addEventListener('keydown', function(event) {
    if (event.isTrusted && !root.classList.contains('keyboard')) show(true);
  }, true);

  // What the game last said it shows: SCREENS[number], paused, placing.
  var SCREENS = ['title', 'playing', 'report', 'lost'];
  var game = {screen: null, paused: false, placing: false};
  var pausing = false;  // a pause sent that the game has not shown yet

  // The same events a key sends, down and up, to where the game listens for keys.
  function send(key) {
    ['keydown', 'keyup'].forEach(function(type) {
      canvas.dispatchEvent(new KeyboardEvent(type, {
        key: key[0], code: key[1], keyCode: key[2], which: key[2], bubbles: true, cancelable: true,
      }));
    });
  }
  var SPACE = [' ', 'Space', 32], R = ['r', 'KeyR', 82], ESCAPE = ['Escape', 'Escape', 27];

  // A button acts on a click, and on a finger lifted over it even while another finger is on
  // the game, where browsers make no click of it.
  function button(element, act) {
    element.addEventListener('click', function() {
      act();
      canvas.focus({preventScroll: true});
    });
    element.addEventListener('touchend', function(event) {
      if (!event.cancelable) return;
      event.preventDefault();
      var t = event.changedTouches[0];
      if (element.contains(document.elementFromPoint(t.clientX, t.clientY))) element.click();
    });
  }
  // End asks once: a second press within a few seconds ends the game.
  var asking = null;
  function stopAsking() {
    clearTimeout(asking);
    asking = null;
    end.classList.remove('asking');
    end.textContent = 'End';
  }
  button(pause, function() { stopAsking(); send(SPACE); });
  button(document.getElementById('restart'), function() { stopAsking(); send(R); });
  button(end, function() {
    if (asking) {
      stopAsking();
      send(ESCAPE);
      return;
    }
    end.classList.add('asking');
    end.textContent = 'End this game?';
    asking = setTimeout(stopAsking, 4000);
  });

  // Where nobody sees the game (a hidden page, or the notice to turn the device over it), a
  // game in play pauses, and stays paused until the player resumes it.
  function unseen() { return document.hidden || turn.getClientRects().length > 0; }
  function pauseUnseen() {
    if (game.screen !== 'playing' || game.paused || pausing || !unseen()) return;
    pausing = true;
    send(SPACE);
  }
  document.addEventListener('visibilitychange', pauseUnseen);
  window.addEventListener('resize', pauseUnseen);
  matchMedia('(orientation: portrait)').addEventListener('change', pauseUnseen);

  Module.onScreen = function(screen, paused, placing) {
    game = {screen: SCREENS[screen], paused: paused, placing: placing};
    pausing = false;
    root.dataset.screen = game.screen;
    root.classList.toggle('paused', paused);
    root.classList.toggle('placing', placing);
    pause.textContent = paused ? 'Resume' : 'Pause';
    pauseUnseen();
  };

  // The first finger on the canvas is the mouse's left button; later fingers are left out,
  // so that lifting one lets go of nothing. The finger aims AIM_ABOVE above itself when it
  // lands on the field of a game in play, and exactly where it is elsewhere (the shop, the
  // panels, the report, the title and lost screens). Placing a turret, the finger only moves
  // its preview, and the game gets the click where it lifts.
  var finger = null;  // {id, aims, places}
  function drawing(x, y) {
    var r = canvas.getBoundingClientRect();
    return [(x - r.left) * canvas.width / r.width, canvas.height - (y - r.top) * canvas.height / r.height];
  }
  function onPanel(x, y) {
    var d = drawing(x, y);
    return PANELS.some(function(p) { return d[0] >= p[0] && d[0] < p[0] + p[2] && d[1] >= p[1] && d[1] < p[1] + p[3]; });
  }
  // The mouse event SDL gets, at the finger or above it; the crosshair there, inside the
  // canvas as the game's mouse is.
  function mouse(type, touch) {
    var x = touch.clientX, y = touch.clientY - (finger.aims ? above(touch.clientY) : 0);
    if (finger.aims) {
      var r = canvas.getBoundingClientRect();
      crosshair.style.transform = 'translate(' + (Math.min(Math.max(x, r.left), r.right - 1) - r.left) + 'px, ' +
                                  (Math.min(Math.max(y, r.top), r.bottom - 1) - r.top) + 'px)';
      crosshair.removeAttribute('hidden');
    }
    SDL.events.push({type: type, button: 0, pageX: x, pageY: y});
  }
  function ours(event) {
    for (var i = 0; i < event.changedTouches.length; i++)
      if (finger && event.changedTouches[i].identifier === finger.id) return event.changedTouches[i];
    return null;
  }
  function touched(event) {
    var touch;
    if (event.type === 'touchstart') {
      if (finger) return;
      touch = event.changedTouches[0];
      var field = game.screen === 'playing' && !onPanel(touch.clientX, touch.clientY);
      finger = {id: touch.identifier, aims: field, places: field && game.placing};
      mouse('mousemove', touch);
      if (!finger.places) mouse('mousedown', touch);
      return;
    }
    touch = ours(event);
    if (!touch) return;
    mouse('mousemove', touch);
    if (event.type === 'touchmove') return;
    // A touch the browser takes back (for a system gesture) lets go as a lifted finger does,
    // but places nothing.
    if (finger.places && event.type === 'touchend') mouse('mousedown', touch);
    if (!finger.places || event.type === 'touchend') mouse('mouseup', touch);
    crosshair.setAttribute('hidden', '');
    finger = null;
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function() {
    // SDL listens on the canvas from SDL_SetVideoMode on, through this.
    var receive = SDL.receiveEvent;
    SDL.receiveEvent = function(event) {
      if (event.type.indexOf('touch') !== 0) return receive(event);
      if (event.cancelable) event.preventDefault();
      touched(event);
    };
  });
  // SDL listens for no touchcancel.
  canvas.addEventListener('touchcancel', function(event) { SDL.receiveEvent(event); });

  // A finger gives the canvas the keyboard's focus as a click does.
  canvas.addEventListener('touchstart', function() { canvas.focus({preventScroll: true}); }, {passive: true});
})();
