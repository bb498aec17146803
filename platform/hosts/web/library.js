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
    keys: [],          // packed key events waiting for the program to poll them
    waiter: null,      // wakes a web_wait_events early when a key arrives
    boxOpen: false,
    nextFrameAt: 0,    // the earliest animation frame the next flip may show on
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

    onKey: function(event) {
      var down = event.type === 'keydown';
      if (down) SeaWeb.startAudio();
      if (SeaWeb.boxOpen && SeaWeb.dialogKeys[event.code]) return;
      var vk = SeaWeb.virtualKey(event.code);
      if (!vk) return;
      // F5 would reload the page and F12 open the developer tools: the game has them instead. With
      // Ctrl or the system key held the browser's own shortcuts (Ctrl+R, Ctrl+F, ...) still work.
      if (!event.ctrlKey && !event.metaKey) event.preventDefault();
      if (SeaWeb.boxOpen) return;
      SeaWeb.keys.push(vk | (down ? 0x100 : 0) | (event.altKey ? 0x200 : 0) | (event.repeat ? 0x400 : 0));
      if (SeaWeb.waiter) SeaWeb.waiter();
    },

    // Waits for the next animation frame, or a short timer where the page gets none (a hidden tab).
    nextFrame: function(callback) {
      var done = false;
      var finish = function(time) {
        if (done) return;
        done = true;
        callback(typeof time === 'number' ? time : performance.now());
      };
      if (!document.hidden) requestAnimationFrame(finish);
      setTimeout(finish, document.hidden ? 16 : 100);
    },

    // The display runs at 60 frames a second whatever the screen's rate: on a faster screen some
    // animation frames pass without a flip.
    pacedFrame: function(callback) {
      var period = 1000 / 60;
      SeaWeb.nextFrame(function wait(time) {
        if (time + 2 < SeaWeb.nextFrameAt) {
          SeaWeb.nextFrame(wait);
          return;
        }
        SeaWeb.nextFrameAt = time - SeaWeb.nextFrameAt > period ? time + period : SeaWeb.nextFrameAt + period;
        // The next frame is made at a random point of its frame time (2 ms kept for the making),
        // and still shown at the next animation frame. Made at once, every frame would read the
        // clock at the same few phases where the browser's frames keep time with its clock, and
        // the scene's clock-based random sound effects would never come in most page loads.
        setTimeout(callback, Math.random() * (period - 2));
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

    // Keeps about a tenth of a second queued in the worklet (the script-node fallback pulls itself).
    pump: function() {
      var audio = SeaWeb.audio;
      if (!audio || !audio.worklet || audio.context.state !== 'running') return;
      var played = Math.floor((audio.context.currentTime - audio.start) * audio.rate);
      if (audio.sent < played) audio.sent = played;  // an underrun: what was missed is gone
      var wanted = Math.floor(audio.rate / 10) - (audio.sent - played);
      if (wanted < 256) return;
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
      audio.context.resume().then(function() {
        audio.start = audio.context.currentTime;
        audio.sent = 0;
      });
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
        audio.timer = setInterval(SeaWeb.pump, 10);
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
    }
    Module.seaStats = SeaWeb.stats;
    return 1;
  },

  web_close_canvas__deps: ['$SeaWeb'],
  web_close_canvas: function() {
    SeaWeb.canvas = null;
    SeaWeb.context = null;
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

  web_take_key__deps: ['$SeaWeb'],
  web_take_key: function() {
    return SeaWeb.keys.length ? SeaWeb.keys.shift() : -1;
  },

  // The calls that wait run again when the program resumes (that is how Asyncify rewinds), so
  // everything they do happens inside handleSleep's callback, which runs only the first time.
  web_present__deps: ['$SeaWeb'],
  web_present: function(rgba, width, height) {
    return Asyncify.handleSleep(function(wakeUp) {
      var stats = SeaWeb.stats;
      if (SeaWeb.context) {
        var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
        SeaWeb.context.putImageData(new ImageData(bytes, width, height), 0, 0);
        if (stats.frames++ === 0) stats.firstFrameMs = performance.now();
      }
      SeaWeb.pump();
      SeaWeb.pacedFrame(wakeUp);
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

  web_program_ended__deps: ['$SeaWeb'],
  web_program_ended: function(code) {
    SeaWeb.stats.exitCode = code;
    var line = SeaWeb.element('ended');
    if (line) {
      line.textContent = 'The program has ended (exit code ' + code + '). Reload the page to play again.';
      line.hidden = false;
    }
  },
});
