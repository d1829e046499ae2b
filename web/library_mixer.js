// SDL_mixer 1.2 as the game calls it, mixed by Web Audio as the desktop's SDL_mixer mixes: each
// sound decoded once from the data file into a buffer, exactly the channels the game allocates,
// each with its volume on a gain node (Safari ignores the volume a script gives a media element),
// a sound asked for on "any channel" taking the first free one or dropped when none is free, and
// the music looped sample for sample with SDL_mixer's stepped fade-in.
//
// Emscripten's own mixer plays audio elements: the data file waits on every sound's
// canplaythrough (which WebKit never fires, so the start waited for its 10 s fallback), it opens
// 32 channels whatever the game allocates, and an element's loop leaves a gap. Its Web Audio path
// (Module.noAudioDecoding) decodes with decodeAudioData but keeps the 32 channels, pans every
// sound through a panner (3 dB off for the centre) and ignores fades. Its audio context is kept
// in SDL.audioContext; here it is made inside the player's first click, touch or key, which
// browsers need before they play sound, and a context the browser holds back is asked again at
// every later one. Meanwhile the game runs silent: its sounds are dropped, its music waits.
var LibraryQuoltMixer = {
  $QuoltMixer__deps: ['$SDL', 'free', 'SDL_FreeRW'],
  // The sounds come out of the data file as bytes, not as audio elements; the events a browser
  // lets start sound, listened to for as long as the page lives.
  $QuoltMixer__postset: 'Module.noAudioDecoding = true; QuoltMixer.listen(); Module.mixer = QuoltMixer.view();',
  $QuoltMixer: {
    opened: null,  // while open, what Mix_OpenAudio asked: frequency, format, channels, chunk size
    sounds: [null],  // by handle (0 is no sound): its file and, once decoded, its buffer
    channels: [],  // its gain node and volume, and the source playing on it
    // The one music: its gain node and volume; the track asked for, and its start and fade
    // while it waits for its buffer; its source and its fade.
    music: {gain: null, volume: 128, sound: 0, loops: 0, asked: null, source: null, fade: null},

    listen: function() {
      ['mousedown', 'touchend', 'keydown'].forEach(function(type) {
        document.addEventListener(type, QuoltMixer.wake, true);
      });
    },

    // At a click, a touch or a key: the context made, or resumed if the browser holds it back.
    wake: function() {
      var context = QuoltMixer.context();
      if (!context || context.state === 'running' || context.state === 'closed') return;
      var resumed = context.resume();
      if (resumed) resumed.catch(function() {});
    },

    context: function() {
      if (!SDL.audioContext) {
        var Context = window.AudioContext || window.webkitAudioContext;
        try {
          if (Context) SDL.audioContext = new Context();
        } catch (e) {
          // Refused now, asked for again at the next click, touch or key.
        }
      }
      return SDL.audioContext;
    },

    running: function() { return !!QuoltMixer.opened && SDL.audioContext.state === 'running'; },

    fail: function(text) {
      if (SDL.errorMessage) _free(SDL.errorMessage);
      SDL.errorMessage = allocateUTF8(text);
      return -1;
    },

    gainNode: function(volume) {
      var gain = SDL.audioContext.createGain();
      gain.gain.value = volume / 128;
      gain.connect(SDL.audioContext.destination);
      return gain;
    },

    // Reads FILE's bytes from the data file and decodes them once, in the background: a sound
    // played before its buffer is in is dropped, the music waits for it.
    load: function(file) {
      if (!QuoltMixer.opened) return QuoltMixer.fail('Audio device hasn\'t been opened');
      var bytes;
      try {
        bytes = FS.readFile(file);
      } catch (e) {
        return QuoltMixer.fail('Couldn\'t open ' + file);
      }
      var id = QuoltMixer.sounds.length;
      var sound = {file: file, buffer: null};
      QuoltMixer.sounds.push(sound);
      var decoded = function(buffer) {
        if (QuoltMixer.sounds[id] !== sound) return;
        sound.buffer = buffer;
        var music = QuoltMixer.music;
        if (music.sound === id && music.asked) QuoltMixer.startMusic(music.asked.ms, music.asked.position);
      };
      var refused = function() { out('Quolt Defense INC. plays without ' + file + ': the browser cannot decode it'); };
      var decoding = SDL.audioContext.decodeAudioData(bytes.buffer, decoded, refused);
      if (decoding) decoding.catch(function() {});
      return id;
    },

    stop: function(source) {
      if (!source) return;
      source.onended = null;
      try {
        source.stop();
      } catch (e) {
        // Stopped already.
      }
    },

    halt: function(channel) {
      QuoltMixer.stop(channel.source);
      channel.source = null;
    },

    // A source of SOUND's buffer into NODE from NOW: looped LOOPS more times (-1: for ever),
    // cut at MS milliseconds when MS > 0.
    play: function(sound, node, now, loops, ms, offset) {
      var source = SDL.audioContext.createBufferSource();
      source.buffer = sound.buffer;
      source.loop = loops !== 0;
      source.connect(node);
      source.start(now, offset);
      var end = Infinity;
      if (loops > 0) end = now + (loops + 1) * sound.buffer.duration - offset;
      if (ms > 0) end = Math.min(end, now + ms / 1000);
      if (end < Infinity) source.stop(end);
      return source;
    },

    // The music asked for starts from OFFSET seconds, fading in over MS milliseconds.
    startMusic: function(ms, offset) {
      var music = QuoltMixer.music;
      var now = SDL.audioContext.currentTime;
      var source = QuoltMixer.play(QuoltMixer.sounds[music.sound], music.gain, now, music.loops, 0, offset);
      source.onended = function() {
        if (music.source !== source) return;
        music.source = null;
        music.sound = 0;
      };
      music.source = source;
      music.asked = null;
      // SDL_mixer counts its fade in steps of one audio callback (chunk frames at the mixer's
      // rate): each sets the volume to volume * step / steps, in whole volume levels, with
      // steps the fade's milliseconds over the callback's whole milliseconds.
      var step = QuoltMixer.opened.chunk / QuoltMixer.opened.frequency;
      var steps = ms > 0 ? Math.floor(ms / Math.floor(step * 1000)) : 0;
      music.fade = steps > 0 ? {start: now, step: step, steps: steps} : null;
      QuoltMixer.musicGain(now);
    },

    // The music's gain from NOW on: its volume, or while it fades in the steps to come, each
    // from the start of its callback. A volume set during the fade holds until the next step,
    // which counts with it, as in SDL_mixer.
    musicGain: function(now) {
      var music = QuoltMixer.music;
      var gain = music.gain.gain;
      var fade = music.fade;
      gain.cancelScheduledValues(now);
      if (!fade || now > fade.start) gain.setValueAtTime(music.volume / 128, now);
      if (!fade) return;
      var last = -1;
      for (var n = 1; n <= fade.steps; ++n) {
        var at = fade.start + (n - 1) * fade.step;
        var level = Math.floor(music.volume * n / fade.steps);
        if (at < now || level === last) continue;
        gain.setValueAtTime(level / 128, at);
        last = level;
      }
    },

    haltMusic: function() {
      var music = QuoltMixer.music;
      QuoltMixer.stop(music.source);
      music.source = null;
      music.sound = 0;
      music.asked = null;
      music.fade = null;
    },

    // The file whose sound BUFFER holds.
    fileOf: function(buffer) {
      for (var i = 1; i < QuoltMixer.sounds.length; ++i) {
        var sound = QuoltMixer.sounds[i];
        if (sound && sound.buffer === buffer) return sound.file;
      }
      return null;
    },

    // Read-only, for the browser tests: the audio graph as the mixer built it, each source by
    // the file its buffer holds, and a sound's handle by its file.
    view: function() {
      var gain = function(node) { return node ? node.gain.value : null; };
      var sounds = QuoltMixer.sounds;
      return {
        state: function() { return SDL.audioContext ? SDL.audioContext.state : 'none'; },
        channels: function() {
          return QuoltMixer.channels.map(function(channel) {
            return {volume: gain(channel.gain), sound: channel.source && QuoltMixer.fileOf(channel.source.buffer)};
          });
        },
        music: function() {
          var music = QuoltMixer.music;
          var source = music.source;
          if (!source) return {volume: gain(music.gain), sound: null};
          return {volume: gain(music.gain), sound: QuoltMixer.fileOf(source.buffer), loop: source.loop,
                  loopStart: source.loopStart, loopEnd: source.loopEnd};
        },
        chunk: function(file) {
          for (var i = 1; i < sounds.length; ++i) if (sounds[i] && sounds[i].file === file) return i;
          return 0;
        },
        fileOf: QuoltMixer.fileOf,
      };
    },
  },

  Mix_OpenAudio: function(frequency, format, channels, chunksize) {
    if (!QuoltMixer.context()) return QuoltMixer.fail('This browser plays no sound (it has no Web Audio)');
    QuoltMixer.opened = {frequency: frequency, format: format, channels: channels, chunk: chunksize};
    var music = QuoltMixer.music;
    if (!music.gain) music.gain = QuoltMixer.gainNode(music.volume);
    QuoltMixer.channels.forEach(function(channel) {
      if (!channel.gain) channel.gain = QuoltMixer.gainNode(channel.volume);
    });
    return 0;
  },

  Mix_CloseAudio: function() {
    QuoltMixer.channels.forEach(QuoltMixer.halt);
    QuoltMixer.haltMusic();
    QuoltMixer.opened = null;
  },

  Mix_QuerySpec: function(frequency, format, channels) {
    var opened = QuoltMixer.opened;
    if (!opened) return 0;
    if (frequency) {{{ makeSetValue('frequency', 0, 'opened.frequency', 'i32') }}};
    if (format) {{{ makeSetValue('format', 0, 'opened.format', 'i16') }}};
    if (channels) {{{ makeSetValue('channels', 0, 'opened.channels', 'i32') }}};
    return 1;
  },

  Mix_AllocateChannels: function(count) {
    var channels = QuoltMixer.channels;
    if (count < 0) return channels.length;
    channels.slice(count).forEach(function(channel) {
      QuoltMixer.halt(channel);
      if (channel.gain) channel.gain.disconnect();
    });
    channels.length = Math.min(channels.length, count);
    while (channels.length < count)
      channels.push({volume: 128, gain: QuoltMixer.opened ? QuoltMixer.gainNode(128) : null, source: null});
    return count;
  },

  Mix_Volume: function(which, volume) {
    var channels = QuoltMixer.channels;
    if (which === -1) {
      if (!channels.length) return 0;
      var sum = 0;
      for (var i = 0; i < channels.length; ++i) sum += _Mix_Volume(i, volume);
      return Math.floor(sum / channels.length);
    }
    var channel = channels[which];
    if (!channel) return 0;
    var previous = channel.volume;
    if (volume >= 0) {
      channel.volume = Math.min(volume, 128);
      if (channel.gain) channel.gain.gain.value = channel.volume / 128;
    }
    return previous;
  },

  Mix_VolumeMusic: function(volume) {
    var music = QuoltMixer.music;
    var previous = music.volume;
    if (volume < 0) return previous;
    music.volume = Math.min(volume, 128);
    if (music.gain) QuoltMixer.musicGain(SDL.audioContext.currentTime);
    return previous;
  },

  Mix_LoadWAV_RW: function(rwops, freesrc) {
    var file = SDL.rwops[rwops] ? SDL.rwops[rwops].filename : null;
    if (freesrc) _SDL_FreeRW(rwops);
    if (file === null) return 0;
    var id = QuoltMixer.load(file);
    return id < 0 ? 0 : id;
  },

  Mix_LoadMUS: function(file) {
    var id = QuoltMixer.load(UTF8ToString(file));
    return id < 0 ? 0 : id;
  },

  Mix_FreeChunk: function(id) {
    var sound = QuoltMixer.sounds[id];
    if (!sound) return;
    QuoltMixer.channels.forEach(function(channel) {
      if (channel.source && channel.source.buffer === sound.buffer) QuoltMixer.halt(channel);
    });
    QuoltMixer.sounds[id] = null;
  },

  Mix_FreeMusic: function(id) {
    if (id && QuoltMixer.music.sound === id) QuoltMixer.haltMusic();
    _Mix_FreeChunk(id);
  },
  Mix_FreeMusic__deps: ['Mix_FreeChunk'],

  // As SDL_mixer: channel -1 is the first one not playing, and with none free the sound is
  // dropped with "No free channels available"; a channel asked for is cut and plays the sound.
  Mix_PlayChannelTimed: function(which, id, loops, ticks) {
    var sound = QuoltMixer.sounds[id];
    if (!sound) return QuoltMixer.fail('Tried to play a NULL chunk');
    var channels = QuoltMixer.channels;
    if (which === -1) {
      for (which = 0; which < channels.length && channels[which].source; ++which) {}
      if (which === channels.length) return QuoltMixer.fail('No free channels available');
    }
    var channel = channels[which];
    if (!channel) return which;
    QuoltMixer.halt(channel);
    if (!QuoltMixer.running()) return QuoltMixer.fail('The browser holds the sound back until a click, a touch or a key');
    if (!sound.buffer) return QuoltMixer.fail('Still decoding ' + sound.file);
    var source = QuoltMixer.play(sound, channel.gain, SDL.audioContext.currentTime, loops, ticks, 0);
    source.onended = function() {
      if (channel.source === source) channel.source = null;
    };
    channel.source = source;
    return which;
  },

  Mix_HaltChannel: function(which) {
    if (which === -1) QuoltMixer.channels.forEach(QuoltMixer.halt);
    else if (QuoltMixer.channels[which]) QuoltMixer.halt(QuoltMixer.channels[which]);
    return 0;
  },

  // The track halts the one playing and starts from POSITION seconds, once decoded; SDL_mixer
  // plays a track once for LOOPS 0 or 1, LOOPS more times above, and for ever at -1.
  Mix_FadeInMusicPos: function(id, loops, ms, position) {
    if (!QuoltMixer.opened) return QuoltMixer.fail('Audio device hasn\'t been opened');
    var sound = QuoltMixer.sounds[id];
    if (!sound) return QuoltMixer.fail('music parameter was NULL');
    QuoltMixer.haltMusic();
    var music = QuoltMixer.music;
    music.sound = id;
    music.loops = loops === 1 ? 0 : loops;
    if (sound.buffer) QuoltMixer.startMusic(ms, position);
    else music.asked = {ms: ms, position: position};
    return 0;
  },

  Mix_PlayMusic: function(id, loops) { return _Mix_FadeInMusicPos(id, loops, 0, 0); },
  Mix_PlayMusic__deps: ['Mix_FadeInMusicPos'],

  Mix_HaltMusic: function() {
    QuoltMixer.haltMusic();
    return 0;
  },
};

// Every call needs the mixer's state.
autoAddDeps(LibraryQuoltMixer, '$QuoltMixer');
mergeInto(LibraryManager.library, LibraryQuoltMixer);
