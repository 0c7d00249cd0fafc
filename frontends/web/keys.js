// The page's keys for a player without a keyboard: the key bar, which offers the keys of the
// place the game names (tarnokKeys.place), the name field that brings up the device's own
// keyboard at a name prompt, and taps on the thrown dice. Every key sent is the key a PC
// keyboard would send, through the same table as a keydown (tarnokWeb.sendKey).
var tarnokKeys = (function () {
  'use strict';
  // A key: its label, KeyboardEvent.code and .key, and its name for a screen reader.
  function key(label, code, keyName, spoken) {
    return { label: label, code: code, key: keyName, spoken: spoken || label };
  }
  var ENTER = key('Enter', 'Enter', 'Enter');
  var ESC = key('Esc', 'Escape', 'Escape', 'Escape');
  var DELETE = key('\u232B', 'Backspace', 'Backspace', 'Delete');
  function digit(n, label) {
    return key(label || String(n), 'Digit' + n, String(n), label ? undefined : String(n));
  }
  function letter(label, character) {
    return key(label, 'Key' + character.toUpperCase(), character);
  }

  // The keys of each place, row by row.
  var PLACES = {
    None: [],
    Continue: [[key('Continue', 'Enter', 'Enter')]],
    Enter: [[ENTER]],
    Title: [[key('Begin', 'Enter', 'Enter'), key('Menu (Esc)', 'Escape', 'Escape', 'Menu')]],
    Number: [[1, 2, 3, 4, 5].map(function (n) { return digit(n); }),
             [6, 7, 8, 9, 0].map(function (n) { return digit(n); }),
             [DELETE, ENTER, ESC]],
    Name: [[DELETE, ENTER]],
    Turn: [[1, 2, 3, 4, 5, 6].map(function (n) { return digit(n); }),
           [letter('Roll', 'r'), letter('Stand', 's'), letter('Totals', 't'),
            key('Menu', 'Escape', 'Escape')]],
    Totals: [[key('Up', 'ArrowUp', 'ArrowUp'), key('Down', 'ArrowDown', 'ArrowDown'),
              key('Back', 'Escape', 'Escape')]],
    Menu: [[digit(1, '1 Quit'), digit(2, '2 Save'), digit(3, '3 Load'), ESC]],
    Winner: [[key('Play again', 'Enter', 'Enter'), key('Quit', 'Escape', 'Escape')]],
    YesNo: [[letter('Yes', 'y'), letter('No', 'n')]],
    Help: [[key('Page up', 'PageUp', 'PageUp'), key('Page down', 'PageDown', 'PageDown'),
            key('Back', 'Escape', 'Escape')]],
  };

  var bar = document.getElementById('keys');
  var toggle = document.getElementById('keys-toggle');
  var nameBox = document.getElementById('name-box');
  var field = document.getElementById('name-field');
  var canvas = document.getElementById('screen');
  var current = 'None';
  var typed = '';  // what the name field held after its last input

  function send(code, keyName) {
    return tarnokWeb.sendKey(code, keyName, 0);
  }

  function show(place) {
    var rows = PLACES.hasOwnProperty(place) ? PLACES[place] : [[ENTER, ESC]];
    bar.textContent = '';
    bar.setAttribute('data-place', place);
    rows.forEach(function (row) {
      var line = document.createElement('div');
      line.className = 'keyrow';
      row.forEach(function (k) {
        var button = document.createElement('button');
        button.type = 'button';
        button.textContent = k.label;
        if (k.spoken !== k.label) button.setAttribute('aria-label', k.spoken);
        button.addEventListener('click', function () { send(k.code, k.key); });
        line.appendChild(button);
      });
      bar.appendChild(line);
    });
  }

  // At a name prompt the field comes up and takes the focus, so that a phone shows its
  // keyboard; elsewhere it goes, and the keys go to the screen again.
  function place(name) {
    var wasName = current === 'Name';
    current = name;
    show(name);
    if (name === 'Name') {
      nameBox.hidden = false;
      field.value = typed = '';
      field.focus({ preventScroll: true });
    } else if (wasName) {
      var hadFocus = document.activeElement === field;
      nameBox.hidden = true;
      if (hadFocus) canvas.focus({ preventScroll: true });
    }
    window.tarnok && window.tarnok.places.push(name);
  }

  // What the field's text gained or lost since the last input goes to the game as the keys
  // that type and delete it: a soft keyboard may compose or correct whole words at once.
  function onInput() {
    var now = field.value;
    var same = 0;
    while (same < now.length && same < typed.length && now[same] === typed[same]) same++;
    for (var i = typed.length; i > same; i--) send('Backspace', 'Backspace');
    Array.from(now.slice(same)).forEach(function (character) { send('', character); });
    typed = now;
  }

  // A real keyboard at the field: its named keys (Enter, Backspace, the cursor keys) go to
  // the game as from the screen; characters come through onInput. Backspace also deletes
  // in the field, so that the two stay alike.
  function onFieldKey(event) {
    if (event.isComposing || event.key === 'Unidentified' || event.key === 'Process') return;
    if (Array.from(event.key).length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey)
      return;
    if (tarnokWeb.keyEvent(event) && event.key === 'Backspace') {
      field.value = typed = Array.from(typed).slice(0, -1).join('');
    }
  }

  // A tap on the roll area at the turn prompt sets aside the tapped die's face, as its
  // digit key does.
  function onTap(event) {
    if (current !== 'Turn') return;
    var box = canvas.getBoundingClientRect();
    var column = Math.floor((event.clientX - box.left) / box.width * 80) + 1;
    var row = Math.floor((event.clientY - box.top) / box.height * 25) + 1;
    var face = tarnokWeb.thrownFaceAt(row, column);
    if (face > 0) send('Digit' + face, String(face));
  }

  // On a touch screen the bar shows from the start; elsewhere the toggle shows it.
  function setShown(shown) {
    document.body.classList.toggle('keys-shown', shown);
    toggle.setAttribute('aria-pressed', shown ? 'true' : 'false');
    window.dispatchEvent(new Event('resize'));
  }

  var touch = (window.matchMedia && matchMedia('(pointer: coarse)').matches) ||
              navigator.maxTouchPoints > 0;
  // Buttons leave the focus where it was (the screen, the name field), so that a keyboard
  // goes on working and a phone's keyboard stays up.
  bar.addEventListener('mousedown', function (event) { event.preventDefault(); });
  toggle.addEventListener('click', function () {
    setShown(!document.body.classList.contains('keys-shown'));
  });
  field.addEventListener('input', onInput);
  field.addEventListener('keydown', onFieldKey);
  canvas.addEventListener('click', onTap);
  setShown(touch);
  show(current);

  return { place: place, get current() { return current; } };
})();
