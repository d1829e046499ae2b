// SDL_mixer's music and sounds as the desktop's SDL_mixer plays them, where Emscripten's falls
// short: its music resumed a track where it was last stopped and ignored fade-ins, and a play()
// the browser refused (its autoplay policy) rejected a promise nobody caught, which the page
// reports as a failure. Here a track starts from the position asked, a fade-in ramps it up
// from silence, and a refused or failed sound leaves the game running silent, as a sound that
// fails does on the desktop; the music refused is asked for again at the player's next click
// or key, which browsers let start sound.
mergeInto(LibraryManager.library, {
  Mix_PlayMusicEmulated: LibraryManager.library.Mix_PlayMusic,
  Mix_PlayMusicEmulated__deps: LibraryManager.library.Mix_PlayMusic__deps,

  $QuoltMusic__postset: 'QuoltMusic.guardPlays();',
  $QuoltMusic: {
    fade: null,  // the track fading in: its element, its start (s) and its length (ms)
    timer: 0,
    refused: null,  // the track whose play() the browser refused

    // Starts track `id` at `position` seconds through Emscripten's own play (which sets the
    // loops and the volume), fading in over `ms`.
    start: function(id, loops, ms, position) {
      var info = SDL.audios[id];
      if (!info) return -1;
      // Halted, not merely replaced, as SDL_mixer halts the track playing.
      if (SDL.music.audio) SDL.music.audio.pause();
      if (info.audio) info.audio.currentTime = position;
      clearInterval(QuoltMusic.timer);
      QuoltMusic.fade = null;
      _Mix_PlayMusicEmulated(id, loops);
      var audio = SDL.music.audio;
      if (ms > 0 && audio && info.audio) {
        QuoltMusic.fade = {audio: audio, from: position, ms: ms};
        // As often as SDL_mixer mixes its 1024-sample buffers at 44.1 kHz.
        QuoltMusic.timer = setInterval(QuoltMusic.ramp, 23);
        QuoltMusic.ramp();
      }
      return 0;
    },

    // SDL_mixer's linear fade, over what has been played: a track the browser holds back
    // stays silent until it plays. It ends with the track's full volume, or with the track.
    ramp: function() {
      var fade = QuoltMusic.fade;
      var share = 1;
      if (SDL.music.audio === fade.audio) {
        share = Math.min(1, Math.max(0, (fade.audio.currentTime - fade.from) * 1000 / fade.ms));
        fade.audio.volume = SDL.music.volume * share;
      }
      if (share < 1) return;
      clearInterval(QuoltMusic.timer);
      QuoltMusic.fade = null;
    },

    guardPlays: function() {
      var play = HTMLMediaElement.prototype.play;
      HTMLMediaElement.prototype.play = function() {
        var audio = this;
        var playing = play.call(audio);
        playing.catch(function() {
          if (SDL.music.audio === audio) QuoltMusic.refused = audio;
        });
        return playing;
      };
      ['mousedown', 'touchend', 'keydown'].forEach(function(type) {
        document.addEventListener(type, QuoltMusic.retry, true);
      });
    },

    retry: function() {
      var audio = QuoltMusic.refused;
      QuoltMusic.refused = null;
      if (audio && SDL.music.audio === audio && audio.paused) audio.play();
    },
  },

  Mix_PlayMusic__deps: ['$QuoltMusic', 'Mix_PlayMusicEmulated'],
  Mix_PlayMusic__sig: 'iii',
  Mix_PlayMusic: function(id, loops) { return QuoltMusic.start(id, loops, 0, 0); },

  Mix_FadeInMusicPos__deps: ['$QuoltMusic', 'Mix_PlayMusicEmulated'],
  Mix_FadeInMusicPos__sig: 'iiiid',
  Mix_FadeInMusicPos: function(id, loops, ms, position) { return QuoltMusic.start(id, loops, ms, position); },

  // Emscripten's mixer cannot say whether it is open (its Mix_QuerySpec throws). Its
  // Mix_OpenAudio always opens, making the page's audio context, and records the format asked.
  Mix_QuerySpec: function(frequency, format, channels) {
    if (!SDL.audioContext) return 0;
    if (frequency) {{{ makeSetValue('frequency', 0, 'SDL.mixerFrequency', 'i32') }}};
    if (format) {{{ makeSetValue('format', 0, 'SDL.mixerFormat', 'i16') }}};
    if (channels) {{{ makeSetValue('channels', 0, 'SDL.mixerNumChannels', 'i32') }}};
    return 1;
  },
});
