// library.js -- the browser side of the web host (web_host.cpp): the canvas, the keyboard, frame
// pacing, the modal dialog and Web Audio. The calls that wait suspend the program through Asyncify
// and wake it from a browser callback; the page (index.html) owns the elements they use.
//
// Module.seaStats holds figures the page and its test read: frames presented, when the first one
// was drawn, the boxes shown, the exit code, and the audio output's counts.

mergeInto(LibraryManager.library, {
  $SeaWeb: {
    canvas: null,
    context: null,
    frameView: null,   // {buffer, rgba, image}: the last frame's ImageData, a view into the heap
    keys: [],          // packed key events waiting for the program to poll them
    mouse: [],         // [action, x, y, held, wheel] mouse events waiting likewise
    text: [],          // typed text waiting likewise, while the program takes it
    takesText: false,
    buttons: 0,        // the buttons pressed on the picture and not yet released (MK_* bits)
    swallowReturnUp: false,  // the Return of an Alt+Enter is the page's, up as well as down
    lastPresentAt: 0,  // when the last frame was drawn
    waiter: null,      // wakes a web_wait_events early when a key arrives
    boxOpen: false,
    audio: null,       // {context, node, rate, sent, start, worklet} while open
    stats: {frames: 0, firstFrameMs: -1, boxes: [], exitCode: null,
            audioState: 'none', audioMixedNonZero: 0, audioPlayed: 0, audioPlayedNonZero: 0,
            audioKind: 'none'},

    // Keys that stay with a dialog while it is up: they answer it, as on a real box.
    dialogKeys: {Enter: 1, NumpadEnter: 1, Escape: 1, Space: 1, Tab: 1},

    element: function(id) {
      return document.getElementById(id);
    },

    virtualKey: function(code) {
      if (typeof _WebVirtualKey !== 'function') return 0;
      // The name lives on the program's stack only for this call.
      var top = stackSave();
      var name = stackAlloc(32);
      stringToUTF8(code || '', name, 32);
      var vk = _WebVirtualKey(name);
      stackRestore(top);
      return vk;
    },

    // Print Screen, or Ctrl+Shift+P where the desktop keeps that key: the screen as a PNG; Scroll
    // Lock, or Ctrl+Shift+G: a GIF of the screen begins or ends. Some systems send Print Screen's
    // release alone, which then takes the picture.
    pictureKey: function(event) {
      var chord = event.ctrlKey && event.shiftKey && !event.altKey;
      var print = event.code === 'PrintScreen', shot = print || (chord && event.code === 'KeyP');
      var gif = event.code === 'ScrollLock' || (chord && event.code === 'KeyG');
      if (!shot && !gif) return false;
      event.preventDefault();
      var down = event.type === 'keydown', first = down && !event.repeat;
      if (gif) {
        if (first && typeof _WebGifToggle === 'function' && _WebGifToggle())
          console.log(SeaWeb.gameName() + ': capturing the screen; press Scroll Lock again to save it');
        return true;
      }
      if (first) SeaWeb.printDown = print;
      if ((first || (!down && print && !SeaWeb.printDown)) && typeof _WebScreenshot === 'function')
        _WebScreenshot();
      if (!down && print) SeaWeb.printDown = false;
      return true;
    },

    // The game's name as a word, from the page's title: "sea-scroll".
    gameName: function() {
      return (document.title || 'sea-scroll').toLowerCase().replace(/[^a-z0-9]+/g, '-');
    },

    onKey: function(event) {
      var down = event.type === 'keydown';
      if (down) SeaWeb.startAudio();
      if (SeaWeb.pictureKey(event)) return;
      if (SeaWeb.boxOpen && SeaWeb.dialogKeys[event.code]) return;
      // Alt+Enter is the page's own, down and up: it switches full screen, as on the desktop.
      var isReturn = event.code === 'Enter' || event.code === 'NumpadEnter';
      if (isReturn && (event.altKey || (!down && SeaWeb.swallowReturnUp))) {
        event.preventDefault();
        SeaWeb.swallowReturnUp = down;
        if (down && !event.repeat && Module.seaToggleFullscreen) Module.seaToggleFullscreen();
        return;
      }
      if (down && SeaWeb.soundKey(event)) return;
      if (event.code === 'F6' || event.code === 'F7' || event.code === 'F8') {
        event.preventDefault();
        return;
      }
      // A printable character typed goes to the program as text too, after its key.
      var typed = down && SeaWeb.takesText && event.key && event.key.length <= 2 && !event.ctrlKey &&
                  !event.metaKey && !event.altKey && event.key.codePointAt(0) >= 32;
      var vk = SeaWeb.virtualKey(event.code);
      if (!vk) {
        if (typed && !SeaWeb.boxOpen) SeaWeb.postText(event.key);
        return;
      }
      // F5 would reload the page and F12 open the developer tools: the game has them instead. With
      // Ctrl or the system key held the browser's own shortcuts (Ctrl+R, Ctrl+F, ...) still work.
      if (!event.ctrlKey && !event.metaKey) event.preventDefault();
      if (SeaWeb.boxOpen) return;
      SeaWeb.postKey(vk, down, event.altKey, event.repeat);
      if (typed) SeaWeb.postText(event.key);
    },

    postText: function(text) {
      if (SeaWeb.text.length < 256) SeaWeb.text.push(text);
      if (SeaWeb.waiter) SeaWeb.waiter();
    },

    // ---- the sound's keys, the page's own as on the desktop: F6 quieter, F7 louder, F8 mute. The
    // program changes its mixer and says so; the page keeps the choice in its storage.
    settingsKey: function() {
      return (document.title || 'game') + ' settings';
    },

    soundKey: function(event) {
      var which = {F6: 1, F7: 2, F8: 3}[event.code];
      if (!which || typeof _WebSoundKey !== 'function') return false;
      event.preventDefault();
      if (which === 3 && event.repeat) return true;
      SeaWeb.keepSound(_WebSoundKey(which));
      return true;
    },

    keepSound: function(state) {
      try {
        localStorage.setItem(SeaWeb.settingsKey(), JSON.stringify({volume: state & 0xFF, muted: !!(state & 0x100)}));
      } catch (e) {
        console.log('the page cannot keep its settings: ' + e);
      }
    },

    restoreSound: function() {
      if (typeof _WebSetSound !== 'function') return;
      try {
        var kept = JSON.parse(localStorage.getItem(SeaWeb.settingsKey()) || 'null');
        if (kept && typeof kept.volume === 'number') _WebSetSound(kept.volume | 0, kept.muted ? 1 : 0);
      } catch (e) {
        // A page without storage, or one that holds something else under the name, keeps the defaults.
      }
    },

    // ---- the mouse, in the picture's pixels: the canvas is shown scaled to fit its box (object-fit:
    // contain), so the point is read back through that fit.
    framePoint: function(event) {
      var canvas = SeaWeb.canvas;
      var box = canvas.getBoundingClientRect();
      var scale = Math.min(box.width / canvas.width, box.height / canvas.height);
      if (!(scale > 0)) return null;
      var left = box.left + (box.width - canvas.width * scale) / 2;
      var top = box.top + (box.height - canvas.height * scale) / 2;
      var x = Math.floor((event.clientX - left) / scale), y = Math.floor((event.clientY - top) / scale);
      var inside = x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
      x = Math.max(0, Math.min(canvas.width - 1, x));
      y = Math.max(0, Math.min(canvas.height - 1, y));
      return {x: x, y: y, inside: inside};
    },

    heldKeys: function(event) {
      return (event.shiftKey ? 0x04 : 0) | (event.ctrlKey ? 0x08 : 0);
    },

    postMouse: function(action, point, event, wheel) {
      SeaWeb.mouse.push([action, point.x, point.y, SeaWeb.buttons | SeaWeb.heldKeys(event), wheel]);
      if (SeaWeb.mouse.length > 4096) SeaWeb.mouse.shift();
      if (action !== 0 && SeaWeb.waiter) SeaWeb.waiter();
    },

    // Over the bars the picture hears nothing, unless a button pressed on it is still held.
    onMouse: function(event) {
      if (!SeaWeb.canvas || SeaWeb.boxOpen) return;
      var point = SeaWeb.framePoint(event);
      if (!point) return;
      var bits = {0: 0x01, 1: 0x10, 2: 0x02}[event.button];
      // Actions as services.h numbers them: move, then down and up for left, right and middle.
      var base = {1: 1, 2: 3, 16: 5}[bits];
      if (event.type === 'pointermove') {
        if (point.inside || SeaWeb.buttons) SeaWeb.postMouse(0, point, event, 0);
      } else if (event.type === 'pointerdown' && bits && point.inside) {
        SeaWeb.buttons |= bits;
        if (SeaWeb.canvas.setPointerCapture) SeaWeb.canvas.setPointerCapture(event.pointerId);
        SeaWeb.postMouse(base, point, event, 0);
      } else if (event.type === 'pointerup' && bits && (SeaWeb.buttons & bits)) {
        SeaWeb.buttons &= ~bits;
        SeaWeb.postMouse(base + 1, point, event, 0);
      }
    },

    onWheel: function(event) {
      if (!SeaWeb.canvas || SeaWeb.boxOpen) return;
      var point = SeaWeb.framePoint(event);
      if (!point || !point.inside || !event.deltaY) return;
      event.preventDefault();
      SeaWeb.postMouse(7, point, event, event.deltaY < 0 ? 120 : -120);
    },

    // A key event for the program to poll, from the keyboard, the page's buttons or a gamepad.
    postKey: function(vk, down, alt, repeat) {
      SeaWeb.keys.push(vk | (down ? 0x100 : 0) | (alt ? 0x200 : 0) | (repeat ? 0x400 : 0));
      if (SeaWeb.waiter) SeaWeb.waiter();
    },

    // The scene runs while frames keep coming; the title and a pause show none.
    sceneRunning: function() {
      return SeaWeb.lastPresentAt > 0 && performance.now() - SeaWeb.lastPresentAt < 250;
    },

    // ---- gamepads (the Gamepad API's standard mapping), looked at every 16 ms while any is
    // connected: the D-pad and the left stick are the arrows, A is F1, Start is F5 while the scene
    // runs and F1 with F4 otherwise, Back is Escape and answers a box as Enter does.
    pads: {},          // by index: {held: {vk: true}, start: [vk...]}
    padHolders: {},    // vk: how many gamepads hold it down
    padTimer: 0,

    padHold: function(pad, vk, down) {
      if (!!pad.held[vk] === down) return;
      pad.held[vk] = down;
      var before = SeaWeb.padHolders[vk] || 0;
      SeaWeb.padHolders[vk] = before + (down ? 1 : -1);
      if ((before === 0) !== (SeaWeb.padHolders[vk] === 0)) SeaWeb.postKey(vk, down, false, false);
    },

    padRelease: function(index) {
      var pad = SeaWeb.pads[index];
      if (!pad) return;
      for (var vk in pad.held) SeaWeb.padHold(pad, +vk, false);
      delete SeaWeb.pads[index];
    },

    pollPads: function() {
      var list = navigator.getGamepads ? navigator.getGamepads() : [];
      var seen = {};
      for (var i = 0; i < list.length; i++) {
        var gamepad = list[i];
        if (!gamepad || !gamepad.connected) continue;
        seen[gamepad.index] = true;
        var pad = SeaWeb.pads[gamepad.index] || (SeaWeb.pads[gamepad.index] = {held: {}, start: null, back: false});
        var pressed = function(n) { return !!(gamepad.buttons[n] && gamepad.buttons[n].pressed); };
        var axis = function(n) { return gamepad.axes[n] || 0; };
        var deadZone = 0.5;
        if (SeaWeb.boxOpen) {
          // Back answers the box; nothing else reaches the program while it is up.
          if (pressed(8) && !pad.back) {
            var dialog = SeaWeb.element('box');
            if (dialog && dialog.open) dialog.close();
          }
          pad.back = pressed(8);
          continue;
        }
        SeaWeb.padHold(pad, 0x25, pressed(14) || axis(0) < -deadZone);  // left
        SeaWeb.padHold(pad, 0x27, pressed(15) || axis(0) > deadZone);   // right
        SeaWeb.padHold(pad, 0x26, pressed(12) || axis(1) < -deadZone);  // up
        SeaWeb.padHold(pad, 0x28, pressed(13) || axis(1) > deadZone);   // down
        SeaWeb.padHold(pad, 0x70, pressed(0));                          // A: F1
        SeaWeb.padHold(pad, 0x1B, pressed(8));                          // Back: Escape
        pad.back = pressed(8);
        if (pressed(9) && !pad.start) {
          // F1 only starts from the title and F4 only resumes, so together they do whichever is due.
          pad.start = SeaWeb.sceneRunning() ? [0x74] : [0x70, 0x73];
          pad.start.forEach(function(vk) { SeaWeb.padHold(pad, vk, true); });
        } else if (!pressed(9) && pad.start) {
          pad.start.forEach(function(vk) { SeaWeb.padHold(pad, vk, false); });
          pad.start = null;
        }
      }
      // Unplugged: whatever it held is let go.
      for (var index in SeaWeb.pads) if (!seen[index]) SeaWeb.padRelease(index);
    },

    watchPads: function() {
      var start = function() {
        if (!SeaWeb.padTimer) SeaWeb.padTimer = setInterval(SeaWeb.pollPads, 16);
      };
      window.addEventListener('gamepadconnected', function(event) {
        SeaWeb.startAudio();
        start();
      });
      window.addEventListener('gamepaddisconnected', SeaWeb.pollPads);
      var list = navigator.getGamepads ? navigator.getGamepads() : [];
      for (var i = 0; i < list.length; i++) if (list[i]) start();
    },

    // Waits for the next animation frame, or a short timer where the page gets none (a hidden tab).
    // A frame that does not come within a tenth of a second (the tab hidden meanwhile) is let go by
    // one watch over every wait, rather than by a timer set and cleared for each frame.
    frameWaits: [],    // {callback, since, frame} for each wait that its animation frame ends
    frameWatch: 0,     // the watch's timer while any wait is pending
    frameWaitLimit: 100,

    nextFrame: function(callback) {
      if (document.hidden) {
        setTimeout(function() { callback(performance.now()); }, 16);
        return;
      }
      var wait = {callback: callback, since: performance.now(), frame: 0};
      wait.frame = requestAnimationFrame(function(time) { SeaWeb.endFrameWait(wait, time); });
      SeaWeb.frameWaits.push(wait);
      if (!SeaWeb.frameWatch) SeaWeb.frameWatch = setTimeout(SeaWeb.watchFrames, SeaWeb.frameWaitLimit);
    },

    endFrameWait: function(wait, time) {
      var index = SeaWeb.frameWaits.indexOf(wait);
      if (index < 0) return;
      SeaWeb.frameWaits.splice(index, 1);
      wait.callback(time);
    },

    // Ends the waits that have lasted the limit, and looks again when the oldest left will have.
    watchFrames: function() {
      SeaWeb.frameWatch = 0;
      var now = performance.now();
      SeaWeb.frameWaits.filter(function(wait) { return now - wait.since >= SeaWeb.frameWaitLimit; })
          .forEach(function(wait) {
            cancelAnimationFrame(wait.frame);
            SeaWeb.endFrameWait(wait, now);
          });
      if (SeaWeb.frameWaits.length && !SeaWeb.frameWatch)
        SeaWeb.frameWatch = setTimeout(SeaWeb.watchFrames,
                                       SeaWeb.frameWaits[0].since + SeaWeb.frameWaitLimit - now);
    },

    // The program's pacer (pacing.h, the same C++ as the SDL host's) decides when each frame is
    // shown and when the next is started; here that is only fitted to the browser's own frames:
    // callback gets the time of the first animation frame at the deadline (2 ms early counts as
    // on it), so that on a faster screen some animation frames pass without a flip.
    pacedFrame: function(showAt, callback) {
      SeaWeb.nextFrame(function wait(time) {
        if (time + 2 < showAt) {
          SeaWeb.nextFrame(wait);
          return;
        }
        callback(time);
      });
    },

    // ---- audio: the program's mixer fills a short queue ahead of what the output has played.
    workletSource: [
      'class SeaOutput extends AudioWorkletProcessor {',
      '  constructor() {',
      '    super();',
      '    this.chunks = []; this.offset = 0; this.played = 0; this.nonZero = 0; this.reported = 0;',
      '    this.port.onmessage = (e) => this.chunks.push(e.data);',
      '  }',
      '  process(inputs, outputs) {',
      '    const left = outputs[0][0], right = outputs[0][1] || left;',
      '    for (let i = 0; i < left.length; i++) {',
      '      const chunk = this.chunks[0];',
      '      if (!chunk) { left[i] = right[i] = 0; continue; }',
      '      left[i] = chunk[this.offset]; right[i] = chunk[this.offset + 1];',
      '      if (left[i] !== 0 || right[i] !== 0) this.nonZero++;',
      '      this.offset += 2;',
      '      if (this.offset >= chunk.length) { this.chunks.shift(); this.offset = 0; }',
      '    }',
      '    this.played += left.length;',
      '    if (this.played - this.reported >= 4096) {',
      '      this.reported = this.played;',
      '      this.port.postMessage({played: this.played, nonZero: this.nonZero});',
      '    }',
      '    return true;',
      '  }',
      '}',
      'registerProcessor("sea-output", SeaOutput);'].join('\n'),

    // Mixes frames stereo frames from the program into a new Float32Array, interleaved.
    mix: function(frames) {
      var pointer = _WebMix(frames) >> 1;
      var samples = new Float32Array(frames * 2);
      var nonZero = 0;
      for (var i = 0; i < frames * 2; i++) {
        var sample = HEAP16[pointer + i];
        if (sample !== 0) nonZero++;
        samples[i] = sample / 32768;
      }
      SeaWeb.stats.audioMixedNonZero += nonZero;
      return samples;
    },

    // Keeps about a tenth of a second queued in the worklet, topped up a fiftieth of a second or more
    // at a time so that each message carries a few frames of sound (the script-node fallback pulls
    // itself).
    pump: function() {
      var audio = SeaWeb.audio;
      if (!audio || !audio.worklet || audio.context.state !== 'running') return;
      var played = Math.floor((audio.context.currentTime - audio.start) * audio.rate);
      if (audio.sent < played) audio.sent = played;  // an underrun: what was missed is gone
      var wanted = Math.floor(audio.rate / 10) - (audio.sent - played);
      if (wanted < audio.rate / 50) return;
      var samples = SeaWeb.mix(wanted);
      audio.node.port.postMessage(samples, [samples.buffer]);
      audio.sent += wanted;
    },

    // Browsers start sound only after a user gesture; the first key press or click does it.
    startAudio: function() {
      var audio = SeaWeb.audio;
      if (!audio || audio.started) return;
      audio.started = true;
      var hint = SeaWeb.element('sound-hint');
      if (hint) hint.hidden = true;
      // A program that ends before the browser lets its sound start closes the context meanwhile.
      audio.context.resume().then(function() {
        audio.start = audio.context.currentTime;
        audio.sent = 0;
      }, function() {});
    },

    connectWorklet: function(audio) {
      var url = URL.createObjectURL(new Blob([SeaWeb.workletSource], {type: 'application/javascript'}));
      audio.context.audioWorklet.addModule(url).then(function() {
        if (SeaWeb.audio !== audio) return;
        audio.node = new AudioWorkletNode(audio.context, 'sea-output',
                                          {numberOfInputs: 0, outputChannelCount: [2]});
        audio.node.port.onmessage = function(e) {
          SeaWeb.stats.audioPlayed = e.data.played;
          SeaWeb.stats.audioPlayedNonZero = e.data.nonZero;
        };
        audio.node.connect(audio.context.destination);
        audio.worklet = true;
        audio.timer = setInterval(SeaWeb.pump, 20);
        SeaWeb.stats.audioKind = 'worklet';
      }, function() {
        if (SeaWeb.audio === audio) SeaWeb.connectScriptNode(audio);
      });
    },

    // Where there is no AudioWorklet (an insecure page), the older script node pulls on the page.
    connectScriptNode: function(audio) {
      var node = audio.context.createScriptProcessor(2048, 0, 2);
      node.onaudioprocess = function(e) {
        var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
        var samples = SeaWeb.mix(left.length);
        var nonZero = 0;
        for (var i = 0; i < left.length; i++) {
          left[i] = samples[2 * i];
          right[i] = samples[2 * i + 1];
          if (left[i] !== 0 || right[i] !== 0) nonZero++;
        }
        SeaWeb.stats.audioPlayed += left.length;
        SeaWeb.stats.audioPlayedNonZero += nonZero;
      };
      node.connect(audio.context.destination);
      audio.node = node;
      SeaWeb.stats.audioKind = 'script';
    },
  },

  web_open_canvas__deps: ['$SeaWeb'],
  web_open_canvas: function(width, height) {
    var canvas = SeaWeb.element('screen');
    if (!canvas || !canvas.getContext) return 0;
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d', {alpha: false});
    if (!context) return 0;
    context.fillStyle = '#000';
    context.fillRect(0, 0, width, height);
    SeaWeb.canvas = canvas;
    SeaWeb.context = context;
    if (!SeaWeb.listening) {
      SeaWeb.listening = true;
      window.addEventListener('keydown', SeaWeb.onKey);
      window.addEventListener('keyup', SeaWeb.onKey);
      window.addEventListener('pointerdown', SeaWeb.startAudio);
      canvas.addEventListener('pointermove', SeaWeb.onMouse);
      canvas.addEventListener('pointerdown', SeaWeb.onMouse);
      canvas.addEventListener('pointerup', SeaWeb.onMouse);
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
      canvas.addEventListener('wheel', SeaWeb.onWheel, {passive: false});
      SeaWeb.watchPads();
      SeaWeb.restoreSound();
    }
    Module.seaStats = SeaWeb.stats;
    // The page's on-screen buttons press keys as the keyboard does.
    Module.seaPostKey = function(vk, down) {
      SeaWeb.startAudio();
      if (!SeaWeb.boxOpen) SeaWeb.postKey(vk, down, false, false);
    };
    Module.seaSceneRunning = SeaWeb.sceneRunning;
    return 1;
  },

  web_close_canvas__deps: ['$SeaWeb'],
  web_close_canvas: function() {
    SeaWeb.canvas = null;
    SeaWeb.context = null;
    SeaWeb.frameView = null;
  },

  web_screen_size: function(width, height) {
    HEAP32[width >> 2] = screen.width || 640;
    HEAP32[height >> 2] = screen.height || 480;
  },

  web_has_focus: function() {
    return document.hasFocus() ? 1 : 0;
  },

  web_page_shown: function() {
    return document.hidden ? 0 : 1;
  },

  web_set_cursor__deps: ['$SeaWeb'],
  web_set_cursor: function(visible) {
    var canvas = SeaWeb.element('screen');
    if (canvas) canvas.style.cursor = visible ? '' : 'none';
  },

  web_download__deps: ['$SeaWeb'],
  web_download: function(bytes, length, kind, frames, hundredths, note) {
    var data = HEAPU8.slice(bytes, bytes + length);
    var now = new Date(), two = function(n) { return (n < 10 ? '0' : '') + n; };
    var game = SeaWeb.gameName(), gif = kind === 1;
    var name = game + '-' + now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + '-' +
               two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds()) + (gif ? '.gif' : '.png');
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], {type: gif ? 'image/gif' : 'image/png'}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    console.log(game + ': ' + UTF8ToString(note) + (gif ? 'saved ' + frames + ' frames (' + (hundredths / 100).toFixed(2) +
                ' seconds) as ' : 'saved the screen as ') + name);
  },

  web_take_key__deps: ['$SeaWeb'],
  web_take_key: function() {
    return SeaWeb.keys.length ? SeaWeb.keys.shift() : -1;
  },

  web_take_mouse__deps: ['$SeaWeb'],
  web_take_mouse: function(out) {
    var event = SeaWeb.mouse.shift();
    if (!event) return 0;
    for (var i = 0; i < 5; i++) HEAP32[(out >> 2) + i] = event[i];
    return 1;
  },

  web_take_text__deps: ['$SeaWeb'],
  web_take_text: function(out, size) {
    var text = SeaWeb.text.shift();
    if (text === undefined) return 0;
    stringToUTF8(text, out, size);
    return 1;
  },

  web_take_text_input__deps: ['$SeaWeb'],
  web_take_text_input: function(take) {
    SeaWeb.takesText = !!take;
    if (!take) SeaWeb.text.length = 0;
  },

  // The calls that wait run again when the program resumes (that is how Asyncify rewinds), so
  // everything they do happens inside handleSleep's callback, which runs only the first time.
  web_present__deps: ['$SeaWeb'],
  web_present: function(rgba, width, height, showAt, startAfter) {
    return Asyncify.handleSleep(function(wakeUp) {
      SeaWeb.pump();
      SeaWeb.pacedFrame(showAt, function(time) {
        var stats = SeaWeb.stats;
        // The program waits meanwhile, so its frame is still there. The ImageData is a view of it
        // in the heap, made again only when the frame moved or the heap grew (the page's sound
        // may have grown it, which leaves an old view empty).
        if (SeaWeb.context) {
          var view = SeaWeb.frameView;
          if (!view || view.buffer !== HEAPU8.buffer || view.rgba !== rgba || view.image.width !== width ||
              view.image.height !== height) {
            var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
            view = SeaWeb.frameView = {buffer: HEAPU8.buffer, rgba: rgba, image: new ImageData(bytes, width, height)};
          }
          SeaWeb.context.putImageData(view.image, 0, 0);
          if (stats.frames++ === 0) stats.firstFrameMs = performance.now();
          SeaWeb.lastPresentAt = performance.now();
        }
        setTimeout(wakeUp, Math.max(0, time + startAfter - performance.now()), time);
      });
    });
  },

  web_give_turn__deps: ['$SeaWeb'],
  web_give_turn: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      SeaWeb.nextFrame(function() {
        SeaWeb.pump();
        wakeUp();
      });
    });
  },

  web_wait_events__deps: ['$SeaWeb'],
  web_wait_events: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      var timer = setTimeout(function() {
        SeaWeb.waiter = null;
        wakeUp();
      }, 10);
      SeaWeb.waiter = function() {
        clearTimeout(timer);
        SeaWeb.waiter = null;
        wakeUp();
      };
    });
  },

  web_message_box__deps: ['$SeaWeb'],
  web_message_box: function(text, title, type) {
    return Asyncify.handleSleep(function(wakeUp) {
      text = UTF8ToString(text);
      title = UTF8ToString(title);
      SeaWeb.stats.boxes.push({title: title, text: text, type: type});
      var dialog = SeaWeb.element('box');
      if (!dialog || typeof dialog.showModal !== 'function') {
        setTimeout(wakeUp, 0, 1);  // IDOK: nowhere to show it, and the line went to the console
        return;
      }
      SeaWeb.element('box-title').textContent = title;
      SeaWeb.element('box-text').textContent = text;
      // A held key repeating must not answer a box that it did not see open.
      var ignoreRepeats = function(event) {
        if (event.repeat) event.preventDefault();
      };
      dialog.addEventListener('keydown', ignoreRepeats);
      dialog.addEventListener('close', function closed() {
        dialog.removeEventListener('close', closed);
        dialog.removeEventListener('keydown', ignoreRepeats);
        SeaWeb.boxOpen = false;
        if (SeaWeb.canvas) SeaWeb.canvas.focus();
        wakeUp(1);  // IDOK: the box has one button, and Escape answers it too
      });
      SeaWeb.boxOpen = true;
      SeaWeb.keys.length = 0;
      dialog.showModal();
      var ok = SeaWeb.element('box-ok');
      if (ok) ok.focus();
    });
  },

  web_open_audio__deps: ['$SeaWeb'],
  web_open_audio: function() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try {
      context = new Context();
    } catch (e) {
      return 0;
    }
    var audio = {context: context, rate: context.sampleRate, sent: 0, start: 0, started: false,
                 worklet: false, node: null, timer: 0};
    SeaWeb.audio = audio;
    SeaWeb.stats.audioState = context.state;
    context.onstatechange = function() {
      SeaWeb.stats.audioState = context.state;
    };
    if (context.audioWorklet && typeof AudioWorkletNode === 'function')
      SeaWeb.connectWorklet(audio);
    else
      SeaWeb.connectScriptNode(audio);
    if (context.state === 'running') {
      audio.started = true;
      var hint = SeaWeb.element('sound-hint');
      if (hint) hint.hidden = true;
    }
    return audio.rate | 0;
  },

  web_close_audio__deps: ['$SeaWeb'],
  web_close_audio: function() {
    var audio = SeaWeb.audio;
    if (!audio) return;
    SeaWeb.audio = null;
    if (audio.timer) clearInterval(audio.timer);
    if (audio.node) audio.node.disconnect();
    audio.context.close();
  },

  // The program's title, from its record: the page's title.
  web_set_title: function(title) {
    document.title = UTF8ToString(title);
  },

  web_program_ended__deps: ['$SeaWeb'],
  web_program_ended: function(code) {
    SeaWeb.stats.exitCode = code;
    if (SeaWeb.padTimer) clearInterval(SeaWeb.padTimer);
    SeaWeb.padTimer = 0;
    if (Module.seaProgramEnded) Module.seaProgramEnded(code);
  },
});
