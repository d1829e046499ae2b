// The page around the game: the loading bar, the cover whose first click or key starts the
// game (browsers play no sound before one), the canvas kept at 4:3 inside the window, full
// screen, the end of the game and its Play again, and every failure told in #status rather
// than left as a black canvas.
(function() {
  var canvas = document.getElementById('canvas');
  var cover = document.getElementById('cover');
  var status = document.getElementById('status');
  var bar = document.getElementById('bar');
  var fill = document.getElementById('fill');
  var stage = document.getElementById('stage');
  var play = document.getElementById('play');
  var failed = false;

  function say(text) {
    if (failed) return;
    status.className = '';
    status.textContent = text;
  }

  function fail(text) {
    if (failed) return;
    say(text);
    failed = true;
    status.className = 'error';
    bar.hidden = true;
    // Over the canvas too, where the player looks.
    cover.className = 'error';
    cover.firstElementChild.textContent = text;
    cover.hidden = false;
  }

  function megabytes(bytes) { return (bytes / 1048576).toFixed(1); }

  // The data file's loader waits in Module.preRun too: these callbacks join it.
  Module.preRun = Module.preRun || [];
  Module.canvas = canvas;
  // ?ground-copy=on or off overrides the build's choice, to measure both.
  var copy = /[?&]ground-copy=(on|off)\b/.exec(location.search);
  if (copy) Module.groundCopy = copy[1] === 'on';
  // Keys reach the game while the canvas has the focus, so Space and R never scroll the page.
  Module.keyboardListeningElement = canvas;

  // Emscripten reports the download as "Downloading data... (done/total)".
  Module.setStatus = function(text) {
    var progress = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
    if (progress) {
      var done = Number(progress[1]), total = Number(progress[2]);
      bar.hidden = done >= total;
      fill.style.width = (total ? 100 * done / total : 0) + '%';
      say(done < total ? 'Loading ' + megabytes(done) + ' of ' + megabytes(total) + ' MB' : cover.hidden ? '' : 'Ready');
    } else if (!text) {
      bar.hidden = true;
      say('');
    }
  };

  // The game's own reasons not to start (web/PlatformStartUp.cpp) cover the canvas too.
  Module.onRefusal = fail;

  // The code knows its own data file by its SHA-256 (web/stamp-data.py): a data file of
  // another build, met while a new build goes up on the server, is refused rather than
  // unpacked at the wrong offsets. Plain HTTP on the network has no digest to check it with.
  Module.checkData = function(data, id) {
    if (!window.crypto || !crypto.subtle) return;
    addRunDependency('data-check');
    crypto.subtle.digest('SHA-256', data).then(function(digest) {
      var hex = Array.from(new Uint8Array(digest), function(b) { return b.toString(16).padStart(2, '0'); }).join('');
      if (hex.slice(0, 32) === id.replace(/-/g, '')) removeRunDependency('data-check');
      else fail('This page and its pictures and sounds come from two versions of the game. Reload to play the new version.');
    });
  };

  Module.onAbort = function(what) {
    fail('The game stopped with an error (' + what + '). Reload the page to try again.');
  };
  window.addEventListener('error', function(event) {
    var what = event.message || 'unknown';
    if (/quolt-defense\.data/.test(what))
      fail('The game\'s pictures and sounds could not be loaded (' + what + '). Reload the page to try again.');
    else
      fail('The game stopped with an error (' + what + '). Reload the page to try again.');
  });
  window.addEventListener('unhandledrejection', function(event) {
    fail('The game could not load (' + event.reason + '). Reload the page to try again.');
  });
  canvas.addEventListener('webglcontextlost', function(event) {
    event.preventDefault();
    fail('The browser took the game\'s graphics away (WebGL context lost). Reload the page to play again.');
  });

  // Escape: a page cannot close its tab, so the game stops and hands the keyboard back. Where
  // Escape reaches the game in full screen, the page leaves it, or the player would be left
  // with the last frame and no word below it.
  // The keys' buttons give way to one that plays again, which an installed app, without the
  // browser's own reload, needs.
  Module.onGameEnd = function() {
    ['keydown', 'keyup', 'keypress'].forEach(function(type) { canvas.removeEventListener(type, SDL.receiveEvent); });
    say('Thanks for playing: reload to play again');
    document.documentElement.dataset.screen = 'ended';
    if (document.fullscreenElement) document.exitFullscreen().catch(function() {});
  };
  document.getElementById('again').addEventListener('click', function() { location.reload(); });

  // The largest 4:3 size that fits the room the page's layout leaves the game, in whole CSS
  // pixels.
  function fit() {
    var full = document.fullscreenElement === stage;
    var frame = full ? 0 : stage.offsetWidth - stage.clientWidth;
    var width = Math.max(320, (full ? window.innerWidth : play.clientWidth) - frame);
    var height = Math.max(240, (full ? window.innerHeight : play.clientHeight) - frame);
    var scale = Math.min(width / 1024, height / 768);
    canvas.style.width = Math.floor(1024 * scale) + 'px';
    canvas.style.height = Math.floor(768 * scale) + 'px';
  }
  window.addEventListener('resize', fit);
  document.addEventListener('fullscreenchange', fit);
  // The room changes with the page's lettering too, once its font has loaded.
  new ResizeObserver(fit).observe(play);
  fit();
  // Opening the game's window sets the canvas back to its own size.
  Module.postRun = Module.postRun || [];
  Module.postRun.push(fit);

  // While the keys' buttons show, full screen keeps them at hand: it takes the whole page.
  document.getElementById('fullscreen').addEventListener('click', function() {
    var target = getComputedStyle(document.getElementById('pause')).visibility === 'visible' ? document.documentElement : stage;
    if (target.requestFullscreen) target.requestFullscreen().then(function() { canvas.focus(); }, function() {});
  });
  canvas.addEventListener('mousedown', function() { canvas.focus(); });
  // The right button plays nothing, and opens no browser menu over the game.
  stage.addEventListener('contextmenu', function(event) { event.preventDefault(); });

  // Opened from the disk, the page may not load its code or its data: reloading cannot mend that.
  if (location.protocol === 'file:') {
    fail('Quolt Defense INC. must be served by a web server: opened from a file, the browser does not let it ' +
         'load its data. Run scripts/web --serve and open the address it prints, or put this folder on any ' +
         'static web server.');
    Module.preRun.push(function() { addRunDependency('served'); });
    return;
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('Quolt Defense INC. needs WebGL 2, which this browser does not offer or has turned off.');
    Module.preRun.push(function() { addRunDependency('webgl2'); });
    return;
  }

  // The game starts once the data is in and the player has clicked or pressed a key, whichever
  // comes first: the cover notes a click or key that came before this script (shell.html).
  var started = false;
  var held = false;  // the game's start waits for the cover
  function start(event) {
    if (started || failed) return;
    started = true;
    if (event) event.preventDefault();
    cover.hidden = true;
    canvas.focus();
    if (bar.hidden) say('');
    if (held) removeRunDependency('cover');
  }
  cover.addEventListener('click', start);
  cover.addEventListener('keydown', start);
  if ('asked' in cover.dataset) start();
  else cover.focus();
  Module.preRun.push(function() {
    if (started) return;
    held = true;
    addRunDependency('cover');
  });

  // Browser.calculateMouseEvent scales by canvas width / box width, a rounded ratio that can
  // put a pointer exactly on a pixel's edge one pixel short; multiplying first is exact there.
  // The mouse events SDL makes of touches are no browser events: they carry the finger's
  // clientX and clientY as pageX and pageY (the same while the page is not scrolled).
  Module.preRun.push(function() {
    var calculate = Browser.calculateMouseEvent;
    Browser.calculateMouseEvent = function(event) {
      calculate(event);
      if (Browser.pointerLock || event.type.indexOf('touch') === 0) return;
      var rect = canvas.getBoundingClientRect();
      var x = 'clientX' in event ? event.clientX : event.pageX;
      var y = 'clientY' in event ? event.clientY : event.pageY;
      Browser.mouseX = (x - rect.left) * canvas.width / rect.width;
      Browser.mouseY = (y - rect.top) * canvas.height / rect.height;
    };
  });
})();
