// The OpenGL 1.x and SDL 1.2 calls the game makes that Emscripten lacks or gets wrong, the GL
// ones written over WebGL 2. Where a call is only extended, Emscripten's own keeps running
// under a second name.
var QuoltGL = {};
['glBegin', 'glTexImage2D', 'glGetIntegerv', 'glGetFloatv'].forEach(function(name) {
  ['', '__deps', '__sig'].forEach(function(suffix) {
    if (LibraryManager.library[name + suffix] !== undefined)
      QuoltGL[name + 'Emulated' + suffix] = LibraryManager.library[name + suffix];
  });
  QuoltGL[name + '__deps'] = [name + 'Emulated', '$QuoltTextures'];
});

Object.assign(QuoltGL, {
  // The size of each level of each texture, kept at upload: WebGL cannot be asked for it.
  $QuoltTextures: {
    bound: function() { return GLctx.getParameter(GLctx.TEXTURE_BINDING_2D); },
    record: function(level, width, height) {
      var texture = QuoltTextures.bound();
      if (!texture) return;
      texture.quoltLevels = texture.quoltLevels || [];
      texture.quoltLevels[level] = [width, height];
    },
  },

  glVertex2d__deps: ['glVertex2f'],
  glVertex2d: function(x, y) { _glVertex2f(x, y); },
  glTexCoord2d__deps: ['glTexCoord2f'],
  glTexCoord2d: function(s, t) { _glTexCoord2f(s, t); },

  // WebGL draws no polygons; a fan from the first vertex fills the convex ones the game draws.
  glBegin: function(mode) { _glBeginEmulated(mode == 0x9 /* GL_POLYGON */ ? 0x6 /* GL_TRIANGLE_FAN */ : mode); },

  glTexImage2D: function(target, level, internalFormat, width, height, border, format, type, pixels) {
    // A texture made blank is one to copy the frame into. Desktop OpenGL copies a frame without
    // alpha into RGBA as opaque; WebGL refuses that, and wants an RGB texture, which reads as
    // opaque just the same.
    if (!pixels && !GLctx.getContextAttributes().alpha && format == 0x1908 /* GL_RGBA */ &&
        (internalFormat == 0x1908 || internalFormat == 0x8058 /* GL_RGBA8 */)) {
      internalFormat = internalFormat == 0x8058 ? 0x8051 /* GL_RGB8 */ : 0x1907 /* GL_RGB */;
      format = 0x1907;
    }
    while (GLctx.getError() != 0) {}
    _glTexImage2DEmulated(target, level, internalFormat, width, height, border, format, type, pixels);
    var error = GLctx.getError();
    if (error == 0) QuoltTextures.record(level, width, height);
    else GL.recordError(error);
  },

  gluBuild2DMipmaps__deps: ['glTexImage2D', '$QuoltTextures'],
  gluBuild2DMipmaps: function(target, internalFormat, width, height, format, type, pixels) {
    _glTexImage2D(target, 0, internalFormat, width, height, 0, format, type, pixels);
    GLctx.generateMipmap(target);
    for (var level = 1; width > 1 || height > 1; ++level) {
      width = Math.max(1, width >> 1);
      height = Math.max(1, height >> 1);
      QuoltTextures.record(level, width, height);
    }
    return 0;
  },

  glGetTexLevelParameteriv__deps: ['$QuoltTextures'],
  glGetTexLevelParameteriv: function(target, level, pname, params) {
    var texture = QuoltTextures.bound();
    var size = texture && texture.quoltLevels && texture.quoltLevels[level];
    var value = 0;
    if (size && pname == 0x1000 /* GL_TEXTURE_WIDTH */) value = size[0];
    if (size && pname == 0x1001 /* GL_TEXTURE_HEIGHT */) value = size[1];
    HEAP32[params >> 2] = value;
  },

  // Read back through a framebuffer that shows the level.
  glGetTexImage__deps: ['$QuoltTextures'],
  glGetTexImage: function(target, level, format, type, pixels) {
    var texture = QuoltTextures.bound();
    var size = texture && texture.quoltLevels && texture.quoltLevels[level];
    if (!size || format != 0x1908 /* GL_RGBA */ || type != 0x1401 /* GL_UNSIGNED_BYTE */) return;
    var previous = GLctx.getParameter(GLctx.FRAMEBUFFER_BINDING);
    var framebuffer = GLctx.createFramebuffer();
    GLctx.bindFramebuffer(GLctx.FRAMEBUFFER, framebuffer);
    GLctx.framebufferTexture2D(GLctx.FRAMEBUFFER, GLctx.COLOR_ATTACHMENT0, target, texture, level);
    GLctx.readPixels(0, 0, size[0], size[1], format, type, HEAPU8, pixels);
    GLctx.bindFramebuffer(GLctx.FRAMEBUFFER, previous);
    GLctx.deleteFramebuffer(framebuffer);
  },

  // The page always renders: there is no feedback or selection mode.
  glGetIntegerv: function(pname, params) {
    if (pname == 0x0C40 /* GL_RENDER_MODE */) HEAP32[params >> 2] = 0x1C00 /* GL_RENDER */;
    else _glGetIntegervEmulated(pname, params);
  },

  glGetFloatv: function(pname, params) {
    if (pname == 0x0B00 /* GL_CURRENT_COLOR */) HEAPF32.set(GLImmediate.clientColor, params >> 2);
    else _glGetFloatvEmulated(pname, params);
  },

  // The game asks for the matrices only.
  glGetDoublev__deps: ['glGetFloatv'],
  glGetDoublev: function(pname, params) {
    if (pname != 0x0BA6 && pname != 0x0BA7 && pname != 0x0BA8 /* modelview, projection, texture */) {
      GL.recordError(0x0500 /* GL_INVALID_ENUM */);
      return;
    }
    var top = stackSave();
    var values = stackAlloc(16 * 4);
    _glGetFloatv(pname, values);
    for (var i = 0; i < 16; ++i) HEAPF64[(params >> 3) + i] = HEAPF32[(values >> 2) + i];
    stackRestore(top);
  },

  // The state the game changes between a push and its pop: the blend, dither and texture
  // switches, the bound texture and its environment mode. Whatever the mask, all of it is kept.
  $QuoltAttribStack: [],
  glPushAttrib__deps: ['$QuoltAttribStack', 'glIsEnabled', 'glGetTexEnviv'],
  glPushAttrib: function(mask) {
    var top = stackSave();
    var mode = stackAlloc(4);
    _glGetTexEnviv(0x2300 /* GL_TEXTURE_ENV */, 0x2200 /* GL_TEXTURE_ENV_MODE */, mode);
    QuoltAttribStack.push({
      blend: _glIsEnabled(0x0BE2 /* GL_BLEND */),
      dither: _glIsEnabled(0x0BD0 /* GL_DITHER */),
      texturing: _glIsEnabled(0x0DE1 /* GL_TEXTURE_2D */),
      texture: GLctx.getParameter(GLctx.TEXTURE_BINDING_2D),
      mode: HEAP32[mode >> 2],
    });
    stackRestore(top);
  },

  glPopAttrib__deps: ['$QuoltAttribStack', 'glEnable', 'glDisable', 'glTexEnvi'],
  glPopAttrib: function() {
    var kept = QuoltAttribStack.pop();
    if (!kept) return;
    (kept.blend ? _glEnable : _glDisable)(0x0BE2);
    (kept.dither ? _glEnable : _glDisable)(0x0BD0);
    (kept.texturing ? _glEnable : _glDisable)(0x0DE1);
    GLctx.bindTexture(GLctx.TEXTURE_2D, kept.texture);
    _glTexEnvi(0x2300, 0x2200, kept.mode);
  },

  // The pixel-store settings, for packing and unpacking.
  $QuoltClientAttribStack: [],
  $QuoltPixelStore: [0x0D05, 0x0D02, 0x0D03, 0x0D04, 0x0CF5, 0x0CF2, 0x0CF3, 0x0CF4],
  glPushClientAttrib__deps: ['$QuoltClientAttribStack', '$QuoltPixelStore'],
  glPushClientAttrib: function(mask) {
    QuoltClientAttribStack.push(QuoltPixelStore.map(function(pname) { return GLctx.getParameter(pname); }));
  },

  glPopClientAttrib__deps: ['$QuoltClientAttribStack', '$QuoltPixelStore', 'glPixelStorei'],
  glPopClientAttrib: function() {
    var kept = QuoltClientAttribStack.pop();
    if (!kept) return;
    QuoltPixelStore.forEach(function(pname, i) { _glPixelStorei(pname, kept[i]); });
  },
});

mergeInto(LibraryManager.library, QuoltGL);

mergeInto(LibraryManager.library, {
  // Emscripten's streams are numbers, and freeing the last one would hand out 0 next: a null
  // stream to the game. Number 0 stays taken.
  SDL_FreeRW: function(rwopsID) {
    SDL.rwops[rwopsID] = null;
    while (SDL.rwops.length > 1 && SDL.rwops[SDL.rwops.length - 1] === null) SDL.rwops.pop();
  },
});
