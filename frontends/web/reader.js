// The game for a screen reader: its sentences in a polite live region, as a log that keeps
// the last few so that a player can read back what was said, and the screen's readable rows
// in a text mirror beside the canvas, for review at any moment.
var tarnokReader = (function () {
  'use strict';
  var KEPT_SENTENCES = 30;
  var log = document.getElementById('spoken');
  var mirrorBox = document.getElementById('mirror');
  var said = [];  // every sentence of this page, for the test hook

  function say(sentence) {
    said.push(sentence);
    var line = document.createElement('p');
    line.textContent = sentence;
    log.appendChild(line);
    while (log.childNodes.length > KEPT_SENTENCES) log.removeChild(log.firstChild);
  }

  // Rows are changed in place, and only those that changed, so that a reader reviewing the
  // mirror keeps its place.
  function mirror(text) {
    var rows = text.split('\n');
    if (rows[rows.length - 1] === '') rows.pop();
    for (var i = 0; i < rows.length; i++) {
      var line = mirrorBox.children[i];
      if (!line) {
        line = document.createElement('p');
        mirrorBox.appendChild(line);
      }
      if (line.textContent !== rows[i]) line.textContent = rows[i];
    }
    while (mirrorBox.children.length > rows.length) mirrorBox.removeChild(mirrorBox.lastChild);
  }

  return { say: say, mirror: mirror, get said() { return said.slice(); } };
})();
