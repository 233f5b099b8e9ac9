// The best run on the page: a download of the kept one (the item "zirhli-yol/best-run" of the
// page's localStorage, a recording any build of the same game plays: zirhli --watch FILE,
// zirhli-sim --timeline FILE), and a recording to watch in the game, by file choice or by drop.
(function () {
  "use strict";
  var item = "zirhli-yol/best-run";
  var bar = document.createElement("div");
  bar.id = "best-run";
  bar.innerHTML =
    '<button id="best-run-save" type="button" title="En iyi koşuyu indir" aria-label="En iyi koşuyu indir" hidden>' +
    '<svg viewBox="0 0 24 24" width="24" height="24" aria-hidden="true"><path d="M12 3v12M6 10l6 6 6-6M4 21h16" ' +
    'fill="none" stroke="#fff" stroke-width="2.5" stroke-linecap="round"/></svg></button>' +
    '<button id="best-run-open" type="button" title="Bir koşu dosyası izle" aria-label="Bir koşu dosyası izle">' +
    '<svg viewBox="0 0 24 24" width="24" height="24" aria-hidden="true"><path d="M3 7h7l2 2h9v11H3zM3 7V4h6" ' +
    'fill="none" stroke="#fff" stroke-width="2.5" stroke-linejoin="round"/></svg></button>' +
    '<input id="best-run-file" type="file" accept=".tl,text/plain" hidden>' +
    '<p id="best-run-note" role="status" hidden></p>';
  var style = document.createElement("style");
  style.textContent =
    // Beside the gauges, clear of the game's controls; upright, under them. The note takes no
    // touches: the controls under it answer while it shows.
    "#best-run { position: fixed; left: calc(25% - 52px); top: max(8px, env(safe-area-inset-top)); display: flex; gap: 8px; }" +
    "@media (orientation: portrait) { #best-run { left: max(8px, env(safe-area-inset-left)); top: calc(max(8px, env(safe-area-inset-top)) + 84px); } }" +
    "#best-run button { width: 48px; height: 48px; border: 0; border-radius: 10px; padding: 0;" +
    " background: rgba(20, 28, 38, 0.28); display: flex; align-items: center; justify-content: center; }" +
    "#best-run p { position: fixed; left: 50%; top: 40%; transform: translateX(-50%); max-width: 80vw; margin: 0;" +
    " padding: 12px 16px; border-radius: 10px; background: rgba(20, 28, 38, 0.9); pointer-events: none; }";
  document.head.appendChild(style);

  // The game may tell the player something before the page is up (a kept best run that does not
  // pass its check, at start): it shows once the bar is there.
  var started = false, pending = null;
  if (window.Module) Module.bestRunNotice = function (text) { if (started) note(text); else pending = text; };

  function stored() {
    try { return window.localStorage.getItem(item); } catch (e) { return null; }
  }
  function note(text) {
    var p = document.getElementById("best-run-note");
    p.textContent = text;
    p.hidden = false;
    setTimeout(function () { p.hidden = true; }, 6000);
  }
  // Offered for download only as a run this game plays: one of another version stays kept, unoffered.
  function playable() {
    try { return Module.ccall("zy_best_run_playable", "number", [], []) === 1; } catch (e) { return false; }
  }
  function refresh() { document.getElementById("best-run-save").hidden = stored() == null || !playable(); }
  function watch(text) {
    if (!window.Module || !Module.ccall) return;
    var why = Module.ccall("zy_watch", "string", ["string"], [text]);
    if (why) note("Bu koşu izlenemiyor: " + why);
  }
  var maxBytes = 4 << 20;  // a recording's limit, checked before the file is read
  function watchFile(file) {
    if (!file) return;
    if (file.size > maxBytes) {
      note("Bu koşu izlenemiyor: too large: a recording is at most " + maxBytes + " bytes, this is " + file.size);
      return;
    }
    file.text().then(watch, function () { note("Dosya okunamadı."); });
  }

  function start() {
    document.body.appendChild(bar);
    refresh();
    document.getElementById("best-run-save").addEventListener("click", function () {
      var text = stored();
      if (text == null) return;
      var a = document.createElement("a");
      a.href = URL.createObjectURL(new Blob([text], { type: "text/plain" }));
      a.download = "best-run.tl";
      document.body.appendChild(a);
      a.click();
      setTimeout(function () { URL.revokeObjectURL(a.href); a.remove(); }, 0);
    });
    var input = document.getElementById("best-run-file");
    document.getElementById("best-run-open").addEventListener("click", function () { input.click(); });
    input.addEventListener("change", function () { watchFile(input.files[0]); input.value = ""; });
    document.addEventListener("dragover", function (e) { e.preventDefault(); });
    document.addEventListener("drop", function (e) {
      e.preventDefault();
      if (e.dataTransfer && e.dataTransfer.files.length) watchFile(e.dataTransfer.files[0]);
    });
    if (window.Module) Module.bestRunChanged = refresh;
    started = true;
    if (pending) note(pending);
  }
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", start);
  else start();
})();
