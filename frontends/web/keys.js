// The page's keys for a player without a keyboard: the key bar, which offers the keys of the
// place the game names (tarnokKeys.place), the name field that brings up the device's own
// keyboard at a name prompt, and taps on the thrown dice. Every key sent is the key a PC
// keyboard would send, through the same table as a keydown (tarnokWeb.sendKey).
var tarnokKeys = (function () {
  'use strict';
  // A key: its label, the keys it sends (KeyboardEvent.code and .key of each), and its name
  // for a screen reader.
  function key(label, code, keyName, spoken) {
    return { label: label, sends: [[code, keyName]], spoken: spoken || label };
  }
  var ENTER = key('Enter', 'Enter', 'Enter');
  var ESC = key('Esc', 'Escape', 'Escape', 'Escape');
  // In a field Backspace only moves left, as on the PC: taking back the last character is
  // Backspace, then Delete.
  var DELETE = { label: '\u232B', sends: [['Backspace', 'Backspace'], ['Delete', 'Delete']],
                 spoken: 'Delete' };
  function digit(n, label) {
    return key(label || String(n), 'Digit' + n, String(n));
  }
  function letter(label, character) {
    return key(label, 'Key' + character.toUpperCase(), character);
  }

  // The keys of each place, row by row, as the game names the places.
  var PLACES = {
    None: [],
    Continue: [[key('Continue', 'Enter', 'Enter')]],
    Enter: [[ENTER]],
    Title: [[key('Begin', 'Enter', 'Enter'), key('Menu (Esc)', 'Escape', 'Escape', 'Menu')]],
    Number: [[1, 2, 3, 4, 5].map(function (n) { return digit(n); }),
             [6, 7, 8, 9, 0].map(function (n) { return digit(n); }),
             [DELETE, ENTER, ESC]],
    Name: [[DELETE, ENTER, key('Menu (Esc)', 'Escape', 'Escape', 'Menu')]],
    Turn: [[1, 2, 3, 4, 5, 6].map(function (n) { return digit(n); }),
           [letter('Roll', 'r'), letter('Stand', 's'), letter('Totals', 't'),
            key('Menu', 'Escape', 'Escape')]],
    Totals: [[key('Up', 'ArrowUp', 'ArrowUp'), key('Down', 'ArrowDown', 'ArrowDown'),
              key('Back', 'Enter', 'Enter'), key('Menu', 'Escape', 'Escape')]],
    Menu: [[digit(1, '1 Quit'), digit(2, '2 Save'), digit(3, '3 Load'), ESC]],
    Winner: [[key('Play again', 'Enter', 'Enter'), key('Quit', 'Escape', 'Escape')]],
    YesNo: [[letter('Yes', 'y'), letter('No', 'n')]],
    Help: [[key('Page up', 'PageUp', 'PageUp'), key('Page down', 'PageDown', 'PageDown'),
            key('Back', 'Escape', 'Escape')]],
  };

  // Help opens wherever the game waits for a key; the hint at a turn with the coach on.
  var HELP = key('Help', 'F1', 'F1');
  var HINT = letter('Hint', 'h');
  var COACH_KEY = 'tarnok-coach';

  var bar = document.getElementById('keys');
  var coachToggle = document.getElementById('coach-toggle');
  var coachNote = document.getElementById('coach-note');
  var coachWish = false;
  var toggle = document.getElementById('keys-toggle');
  var nameBox = document.getElementById('name-box');
  var field = document.getElementById('name-field');
  var canvas = document.getElementById('screen');
  var current = 'None';
  var typed = '';  // what the name field held after its last input

  function send(code, keyName) {
    endsEntry(keyName);
    return tarnokWeb.sendKey(code, keyName, 0);
  }

  // Enter and Esc end a name's entry: the next name prompt starts with an empty field.
  function endsEntry(keyName) {
    if (keyName === 'Enter' || keyName === 'Escape') field.value = typed = '';
  }

  function sendAll(k) {
    k.sends.forEach(function (one) { send(one[0], one[1]); });
  }

  // The bar's delete key at a name takes the field's last character back too.
  function pressed(k) {
    if (k === DELETE && current === 'Name') field.value = typed = Array.from(typed).slice(0, -1).join('');
    sendAll(k);
  }

  function keysOf(place) {
    var rows = (PLACES.hasOwnProperty(place) ? PLACES[place] : [[ENTER, ESC]]).map(function (row) {
      return row.slice();
    });
    if (rows.length === 0 || place === 'Help') return rows;
    if (place === 'Turn' && tarnokWeb.coachOn()) rows[rows.length - 1].push(HINT);
    rows[rows.length - 1].push(HELP);
    return rows;
  }

  function show(place) {
    var rows = keysOf(place);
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
        button.addEventListener('click', function () { pressed(k); });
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
    applyCoach();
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
    var now = Array.from(field.value), before = Array.from(typed);
    var same = 0;
    while (same < now.length && same < before.length && now[same] === before[same]) same++;
    for (var i = before.length; i > same; i--) sendAll(DELETE);
    now.slice(same).forEach(function (character) { send('', character); });
    typed = field.value;
  }

  // A real keyboard at the field: characters and Backspace come through onInput, as from a
  // phone's keyboard, so that the field and the game's field stay alike; the other named
  // keys (Enter, Esc, the cursor keys) go to the game as from the screen.
  function onFieldKey(event) {
    if (event.isComposing || event.key === 'Unidentified' || event.key === 'Process') return;
    if (event.key === 'Backspace' && !event.ctrlKey && !event.altKey && !event.metaKey) return;
    if (Array.from(event.key).length === 1 && !event.ctrlKey && !event.altKey && !event.metaKey)
      return;
    endsEntry(event.key);
    tarnokWeb.keyEvent(event);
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

  // The coach as the player last chose it. The game takes the choice only before a game is
  // set up; until then the toggle says that it waits.
  function applyCoach() {
    var taken = tarnokWeb.setCoach(coachWish);
    coachToggle.setAttribute('aria-pressed', coachWish ? 'true' : 'false');
    coachNote.textContent = taken ? '' : (coachWish ? 'The coach joins from the next game.'
                                                   : 'The coach leaves after this game.');
  }

  function setCoachWish(on) {
    coachWish = on;
    try { localStorage.setItem(COACH_KEY, on ? '1' : '0'); } catch (e) { /* not kept */ }
    applyCoach();
    show(current);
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
  [bar, toggle, coachToggle].forEach(function (element) {
    element.addEventListener('mousedown', function (event) { event.preventDefault(); });
  });
  toggle.addEventListener('click', function () {
    setShown(!document.body.classList.contains('keys-shown'));
  });
  field.addEventListener('input', onInput);
  field.addEventListener('keydown', onFieldKey);
  canvas.addEventListener('click', onTap);
  canvas.addEventListener('keydown', function (event) { endsEntry(event.key); }, true);
  coachToggle.addEventListener('click', function () { setCoachWish(!coachWish); });
  try { coachWish = localStorage.getItem(COACH_KEY) === '1'; } catch (e) { /* none kept */ }
  coachToggle.setAttribute('aria-pressed', coachWish ? 'true' : 'false');
  document.body.classList.toggle('touch', touch);
  setShown(touch);
  show(current);

  return { place: place, get current() { return current; } };
})();
