// The page's side of the game: the canvas, the keys, the sound, the saved-game list, the
// two links and the test hook. Built into tarnok.js ahead of the game (--pre-js); the game
// reaches it through the EM_JS bridges of web_browser.cpp.
var tarnokWeb = (function () {
  'use strict';
  var WIDTH = 720, HEIGHT = 400;  // the VGA text mode's pixels
  var ASPECT_HEIGHT = 540;        // the same image as a 4:3 monitor showed it
  // A tone's wait ends this early, so that the next one queues gaplessly even when a busy
  // machine wakes the game late; the game then runs at most this far ahead of the sound.
  var TONE_LEAD_MS = 100;
  var AUDIO_REST_MS = 2000;       // silence after which the audio context is suspended
  var NAME_PATTERN = tarnokSaves.NAME_PATTERN;
  var FAREWELL_KEY = 'tarnok-farewell';
  var LARGEST_UPLOAD_READ = 1024 * 1024;  // larger files are refused on their size alone
  var UPLOAD_LOOKED_AT = 32 * 1024;        // more than any saved game: all the game reads of one

  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', { alpha: false });
  var CELL_WIDTH = 9, CELL_HEIGHT = 16;
  var view = null;            // the game's image, seen in place in its memory
  var statusLine = document.getElementById('status');
  var saveList = document.getElementById('save-list');

  var sleeper = null;         // the game's current sleep: {wakeOnKey, finish}
  var audio = null;
  var queueEnd = 0;           // audio time at which the last queued tone ends
  var audioRest = null;       // the timer that suspends the context once the queue has played
  var hook = { draws: 0, cells: 0, drawn: [], lastDrawAt: 0, tones: 0, ended: null };
  var KEPT_DRAWS = 200;       // the test hook's record of the cells of each draw

  // The 4:3 picture as large as the room beside the keys allows: on a phone held upright the
  // whole width with the keys under it, held sideways the whole height with the keys beside
  // it. On a display of ordinary density whole device-pixel scales keep the steps even, where
  // they fill at least 90% of what fits; on a dense one (a phone's) uneven steps do not show,
  // and the picture fills its room.
  var WHOLE_SCALE_SHARE = 0.9;
  var DENSE = 2;  // device pixels to a CSS pixel
  // Room kept for the keys and the links: under the screen when upright, beside it when not.
  var KEYS_UNDER = 250, LINKS_UNDER = 110, KEYS_BESIDE = 300, LINKS_BESIDE = 240;
  function fitCanvas() {
    var ratio = window.devicePixelRatio || 1;
    var keysShown = document.body.classList.contains('keys-shown');
    var upright = window.innerHeight > window.innerWidth;
    document.body.classList.toggle('portrait', upright);
    document.body.classList.toggle('landscape', !upright);
    var width = window.innerWidth, height = window.innerHeight;
    if (upright) height -= keysShown ? KEYS_UNDER : LINKS_UNDER;
    else width -= keysShown ? KEYS_BESIDE : LINKS_BESIDE;
    width *= ratio;
    height *= ratio;
    var fits = Math.max(0.1, Math.min(width / WIDTH, height / ASPECT_HEIGHT));
    var scale = Math.floor(fits);
    if (ratio >= DENSE || scale < 1 || scale < fits * WHOLE_SCALE_SHARE) scale = fits;
    canvas.style.width = (WIDTH * scale / ratio) + 'px';
    canvas.style.height = (ASPECT_HEIGHT * scale / ratio) + 'px';
  }

  function setStatus(text) {
    statusLine.textContent = text;
  }

  function wake(byKey) {
    if (sleeper && (!byKey || sleeper.wakeOnKey)) sleeper.finish();
  }

  // --- Sound: square waves on one queue, as the speaker played them one after another. ---

  // Browsers start sound only after the player has done something; the first key does. A
  // running context costs the processor even in silence, so it rests between sounds.
  function allowSound() {
    if (audio !== null) return;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    audio.resume();
    restAfter(0);
  }

  function restAfter(ms) {
    clearTimeout(audioRest);
    audioRest = setTimeout(function () { audio.suspend(); }, ms + AUDIO_REST_MS);
  }

  function tone(hz, seconds) {
    hook.tones++;
    if (audio === null || audio.state === 'closed') return -1;
    if (audio.state === 'suspended') audio.resume();
    var start = Math.max(audio.currentTime, queueEnd);
    queueEnd = start + seconds;
    // What the ear cannot hear or the context cannot make is a rest of the same length.
    if (hz >= 20 && hz < audio.sampleRate / 2) {
      var oscillator = audio.createOscillator();
      var gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = hz;
      gain.gain.value = 0.15;
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start(start);
      oscillator.stop(queueEnd);
    }
    var left = (queueEnd - audio.currentTime) * 1000;
    restAfter(left);
    return Math.max(0, left - TONE_LEAD_MS);
  }

  // --- Saved games (saves.js keeps them): the list beside the screen and the two links. ---

  function showSaveList(files) {
    var names = Array.from(files.keys()).sort(function (a, b) {
      return Number(NAME_PATTERN.exec(a)[1]) - Number(NAME_PATTERN.exec(b)[1]);
    });
    var chosen = saveList.value;
    saveList.textContent = '';
    names.forEach(function (name) {
      var option = document.createElement('option');
      option.value = option.textContent = name;
      saveList.appendChild(option);
    });
    if (names.indexOf(chosen) >= 0) saveList.value = chosen;
    saveList.disabled = names.length === 0;
  }

  function download() {
    var name = saveList.value;
    if (!name) return setStatus('There is no saved game yet.');
    var bytes = tarnokSaves.read(name);
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 1000);
  }

  // The number the file's own name gives, when it is free; else the lowest free one. A saved
  // game already there is never replaced.
  function uploadName(fileName, files) {
    var own = NAME_PATTERN.exec(fileName);
    if (own && !files.has('TARNOK' + Number(own[1]) + '.DTA')) return 'TARNOK' + Number(own[1]) + '.DTA';
    for (var n = 1; n <= 99; n++) if (!files.has('TARNOK' + n + '.DTA')) return 'TARNOK' + n + '.DTA';
    return null;
  }

  // A saved game is a few hundred bytes. A file far larger is refused on its size, before a
  // byte of it is read; of the rest only as much as the game looks at goes into its memory,
  // which is given back at once, whatever the answer.
  function upload(file) {
    if (file.size > LARGEST_UPLOAD_READ) return refuseUpload(checkUpload(file.name, new Uint8Array(0), file.size));
    file.arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer);
      var report = checkUpload(file.name, bytes, file.size);
      if (report) return refuseUpload(report);
      var name = uploadName(file.name, tarnokSaves.files());
      if (name === null) return setStatus('All 99 saved-game numbers are taken; delete one first.');
      tarnokSaves.write(name, bytes);
      setStatus(file.name + ' is now ' + name + '.');
    }, function (error) {
      setStatus(file.name + ' could not be read: ' + error + '.');
    });
  }

  function refuseUpload(report) {
    setStatus(report + '; it was not taken.');
  }

  function checkUpload(fileName, bytes, size) {
    var looked = bytes.subarray(0, Math.min(bytes.length, UPLOAD_LOOKED_AT));
    var pointer = Module._malloc(Math.max(1, looked.length));
    var name = newString(fileName);
    try {
      HEAPU8.set(looked, pointer);
      return UTF8ToString(Module._tarnok_check_upload(name, pointer, looked.length, size));
    } finally {
      Module._free(pointer);
      Module._free(name);
    }
  }

  // --- Keys. ---

  function newString(text) {
    var size = lengthBytesUTF8(text) + 1;
    var pointer = Module._malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  }

  // A key for the game, as KeyboardEvent.code and .key and the modifiers as bits (1 Shift,
  // 2 Ctrl, 4 Alt, 8 Meta): from a keydown, the key bar or the name field. True when the
  // game took it.
  function sendKey(codeText, keyText, modifiers) {
    allowSound();
    if (!Module.calledRun || hook.ended !== null) return false;
    // Called directly: ccall takes any call made while the game sleeps for one that went to
    // sleep itself, and answers with a promise.
    var code = newString(codeText), key = newString(keyText);
    var taken = Module._tarnok_key(code, key, modifiers);
    Module._free(code);
    Module._free(key);
    if (taken === 1) wake(true);
    return taken === 1;
  }

  // A keydown; the browser's own action is prevented for the keys the game takes.
  function onKey(event) {
    var modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) |
                    (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0);
    var taken = sendKey(event.code, event.key, modifiers);
    if (taken) event.preventDefault();
    return taken;
  }

  // Closing or reloading the tab: the game is told, as a terminal's hang-up tells it, and runs
  // on to its save within this same task; the save is stored before the page goes.
  function onLeave() {
    if (!Module.calledRun || hook.ended !== null) return;
    tarnokSaves.leave();
    Module._tarnok_hang_up();
    wake(false);
  }

  // A page the browser kept while the player was elsewhere comes back with its game gone
  // (leaving saved it): a fresh page starts the game again and says where the game went.
  function onReturn(event) {
    if (event.persisted && hook.ended !== null) location.reload();
  }

  canvas.addEventListener('keydown', onKey);
  window.addEventListener('pagehide', onLeave);
  window.addEventListener('pageshow', onReturn);
  window.addEventListener('resize', fitCanvas);
  document.getElementById('download').addEventListener('click', function (event) {
    event.preventDefault();
    download();
  });
  var chooser = document.getElementById('upload-file');
  document.getElementById('upload').addEventListener('click', function (event) {
    event.preventDefault();
    chooser.click();
  });
  chooser.addEventListener('change', function () {
    if (chooser.files.length > 0) upload(chooser.files[0]);
    chooser.value = '';
  });
  tarnokSaves.listen(setStatus, showSaveList);
  fitCanvas();
  canvas.focus();
  try {
    var farewell = sessionStorage.getItem(FAREWELL_KEY);
    if (farewell) {
      sessionStorage.removeItem(FAREWELL_KEY);
      setStatus('Your last game was not finished: ' + farewell + '.');
    }
  } catch (e) { /* no session storage: nothing to tell */ }

  // For tests: the screen as text, the tones asked for, the frames drawn.
  window.tarnok = {
    screenText: function () {
      return Module.calledRun ? UTF8ToString(Module._tarnok_screen_text()) : '';
    },
    get tonesPlayed() { return hook.tones; },
    get draws() { return hook.draws; },
    // Cells drawn in all, and in each of the last draws.
    get cellsDrawn() { return hook.cells; },
    get drawnCells() { return hook.drawn.slice(); },
    // The key places the game named, and its sentences.
    places: [],
    get sentences() { return tarnokReader.said; },
    get lastDrawAt() { return hook.lastDrawAt; },
    get ended() { return hook.ended; },
    canvasPixels: function () {
      return Array.from(context.getImageData(0, 0, WIDTH, HEIGHT).data);
    },
  };

  return {
    // Copies only the runs of cells given (row, first and last column, three numbers each)
    // from the game's image to the canvas: the image is read where the game keeps it.
    drawCells: function (pointer, spans, cells) {
      if (view === null || view.data.buffer !== HEAPU8.buffer) {
        view = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pointer, WIDTH * HEIGHT * 4),
                             WIDTH, HEIGHT);
      }
      for (var i = 0; i + 2 < spans.length; i += 3) {
        var row = spans[i], first = spans[i + 1], last = spans[i + 2];
        context.putImageData(view, 0, 0, first * CELL_WIDTH, row * CELL_HEIGHT,
                             (last - first + 1) * CELL_WIDTH, CELL_HEIGHT);
      }
      hook.draws++;
      hook.cells += cells;
      hook.drawn.push(cells);
      if (hook.drawn.length > KEPT_DRAWS) hook.drawn.shift();
      hook.lastDrawAt = performance.now();
    },
    sendKey: sendKey,
    keyEvent: onKey,
    // The coach: asked for (true when the game took the choice) and whether it is on.
    setCoach: function (on) {
      return Module.calledRun && hook.ended === null && Module._tarnok_set_coach(on ? 1 : 0) === 1;
    },
    coachOn: function () {
      return Module.calledRun && hook.ended === null && Module._tarnok_coach_on() === 1;
    },
    thrownFaceAt: function (row, column) {
      return Module.calledRun && hook.ended === null ? Module._tarnok_thrown_face_at(row, column) : 0;
    },
    // Resolves at the timer, at a key when wakeOnKey, or when the tab is closing. Files the
    // game wrote or deleted before it waits are stored first.
    sleep: function (ms, wakeOnKey) {
      tarnokSaves.persist();
      return new Promise(function (resolve) {
        var timer = ms >= 0 ? setTimeout(finish, ms) : null;
        function finish() {
          if (timer !== null) clearTimeout(timer);
          sleeper = null;
          resolve();
        }
        sleeper = { wakeOnKey: wakeOnKey, finish: finish };
      });
    },
    tone: tone,
    mountSaves: tarnokSaves.mount,
    gameEnded: function (status, farewell) {
      hook.ended = status;
      tarnokSaves.persist();
      if (farewell) {
        // Told on the page the tab opens next, when it is a reload.
        try { sessionStorage.setItem(FAREWELL_KEY, farewell); } catch (e) { /* private mode */ }
        return;
      }
      setStatus(status === 0 ? 'The game has ended. Reload the page to play again.'
                             : 'The game has stopped. Reload the page to start it again.');
    },
  };
})();
