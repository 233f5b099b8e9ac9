// The page around the game: downloads the game's files with one progress bar, makes its WebGL2
// context while they come, starts the game, places the page's own buttons where the game leaves
// room, pauses a run at the browser's back, takes a new version between runs, and says in
// Turkish why the game cannot run when it cannot. Written into the site under a hashed name with
// the game's files' names (make_site.mjs).
(function () {
  "use strict";
  var canvas = document.getElementById("canvas");
  var fill = document.getElementById("fill");
  var bar = document.getElementById("bar");
  var statusText = document.getElementById("status");
  var loading = document.getElementById("loading");

  // The page's messages in the player's language: the scene's table of texts gives the page its
  // "sayfa." entries (make_site.mjs). The language is the game's: the stored choice ("Dil" in the
  // stored preferences), else the browser's when it is Turkish or English, else Turkish.
  var TEXTS = /*@TEXTS@*/null;
  var language = (function () {
    var stored = "";
    try {
      var doc = JSON.parse(window.localStorage.getItem("zirhli-yol/prefs") || "{}");
      stored = (doc && doc.strings && doc.strings["Dil"]) || "";
    } catch (e) { /* no storage, or a broken document: the game says so */ }
    if (TEXTS && TEXTS[stored]) return stored;
    var own = String(navigator.language || "").slice(0, 2).toLowerCase();
    return TEXTS && TEXTS[own] && /^(tr|en)$/.test(own) ? own : "tr";
  })();
  document.documentElement.lang = language;
  function say(key, arg) {
    var text = TEXTS && TEXTS[language] && TEXTS[language]["sayfa." + key];
    if (text === undefined) return "";
    return text.replace("{0}", arg === undefined ? "" : String(arg));
  }
  document.querySelector("#lost p").textContent = say("kayboldu");
  document.getElementById("status").textContent = say("yükleniyor", 0);
  ["title", "aria-label"].forEach(function (a) {
    document.getElementById("fullscreen").setAttribute(a, say("tamekran"));
  });

  var started = false;  // the game runs (Module.gameStarted)
  function fault(text) {
    if (failed && !document.getElementById("fault").hidden) return;  // the first reason stays
    failed = true;
    loading.hidden = true;
    document.getElementById("fault-text").textContent = text;
    document.getElementById("fault").hidden = false;
  }

  // Without WebAssembly (or, below, WebGL2) the game cannot run: say so instead of showing a blank page.
  var noWebGL2 = say("webgl2");
  var failed = false;
  if (!window.WebAssembly) {
    fault(noWebGL2);
    return;
  }
  // Whatever stops the start (a script that fails, a file the policy refuses) ends on the
  // failure message, never on the loading bar.
  function failedToStart(what) {
    if (started) return;
    console.error("zirhli: " + what);
    fault(say("başlatılamadı", what));
  }
  window.addEventListener("error", function (e) { failedToStart(e.message || "a script failed"); });
  window.addEventListener("unhandledrejection", function (e) {
    failedToStart(String((e.reason && e.reason.message) || e.reason));
  });
  document.addEventListener("securitypolicyviolation", function (e) {
    failedToStart("the page's policy refused " + (e.blockedURI || "a script") + " (" + e.violatedDirective + ")");
  });

  // The URL's parameters go to the game as its arguments, each as "--name value" (a switch's value
  // empty, 1 or 0): the game checks them with the options table the desktop game and the
  // simulator read theirs with, and shows a fault for one it does not take.
  var args = [];
  new URLSearchParams(window.location.search).forEach(function (value, key) {
    args.push("--" + key, value);
  });

  // The sound's audio context is made as soon as the page's script runs: the first one a browser
  // makes starts its audio service, tens of milliseconds of the page's thread in one call (a
  // phone's more), which then passes while the files download rather than in the game's start once
  // they are in. The game's sound device takes it over (zy_phone_offer_audio_context); the browser
  // keeps it silent until the first touch as before. A page asked for no sound (?mute) makes none.
  var audioContext = null;
  if (!new URLSearchParams(window.location.search).has("mute")) {
    try {
      var MakeAudio = window.AudioContext || window.webkitAudioContext;
      if (MakeAudio) audioContext = new MakeAudio();
    } catch (e) {
      audioContext = null;  // the game's own try says why
    }
  }

  // The safe area the game lays its controls inside: the device's env(safe-area-inset-*) as the
  // hidden element's padding (the game keeps ?safe-area's insets in its place when the URL gives
  // them); told again whenever the screen changes.
  var safeProbe = document.getElementById("safe-area");
  var gameRunning = false;
  // ?safe-area=T,R,B,L stands in for the device's insets in the game (which checks it): the
  // page's buttons keep inside the same ones.
  var safeOverride = null;
  var given = new URLSearchParams(window.location.search).get("safe-area");
  if (given && /^\s*[\d.]+\s*(,\s*[\d.]+\s*){3}$/.test(given)) safeOverride = given.split(",").map(Number);
  function deviceInsets() {
    var cs = getComputedStyle(safeProbe);
    return [parseFloat(cs.paddingTop) || 0, parseFloat(cs.paddingRight) || 0,
            parseFloat(cs.paddingBottom) || 0, parseFloat(cs.paddingLeft) || 0];
  }
  function feedSafeArea() {
    if (!gameRunning) return;
    Module.ccall("zy_set_safe_area", null, ["number", "number", "number", "number"], deviceInsets());
    placeTools();
  }
  window.addEventListener("resize", feedSafeArea);
  window.addEventListener("orientationchange", feedSafeArea);

  // --- the page's own buttons -----------------------------------------------------------------
  // Full screen and the best run's two (best_run.js) are 48 CSS px plates like the game's own
  // controls, shown only while no run is on, in the first place along the safe area's lower edge
  // (then its upper one, then its sides) where they cover none of the game's controls, gauges and
  // texts (Module.gameScreen says where those are); none where there is no such place.
  var gamePlaces = [];
  function placeTools() {
    var tools = Array.prototype.filter.call(document.querySelectorAll(".tool"), function (b) { return !b.hidden; });
    var inset = safeOverride || deviceInsets();
    var size = 48, gap = 8, margin = 4;
    var w = window.innerWidth, h = window.innerHeight;
    var left = inset[3] + gap, right = w - inset[1] - gap - size, top = inset[0] + gap, bottom = h - inset[2] - gap - size;
    var spots = [], x, y;
    for (x = left; x <= right; x += size + gap) spots.push([x, bottom]);
    for (x = left; x <= right; x += size + gap) spots.push([x, top]);
    for (y = bottom - size - gap; y >= top + size + gap; y -= size + gap) spots.push([left, y], [right, y]);
    var taken = gamePlaces.map(function (r) { return [r[0] - margin, r[1] - margin, r[2] + 2 * margin, r[3] + 2 * margin]; });
    function free(s) {
      return taken.every(function (r) {
        return s[0] + size <= r[0] || r[0] + r[2] <= s[0] || s[1] + size <= r[1] || r[1] + r[3] <= s[1];
      });
    }
    tools.forEach(function (b) {
      var spot = null;
      for (var i = 0; i < spots.length && !spot; i++) if (free(spots[i])) spot = spots[i];
      b.classList.toggle("nowhere", !spot || !started);
      if (!spot) return;
      b.style.left = spot[0] + "px";
      b.style.top = spot[1] + "px";
      taken.push([spot[0] - gap / 2, spot[1] - gap / 2, size + gap, size + gap]);
    });
  }

  // --- the browser's back during a run --------------------------------------------------------
  // While a run goes on the page keeps one step of its own in the history: a back (a phone's
  // gesture, the back button) takes that step and pauses the run; a second one leaves the page,
  // as one does from the start screen.
  // A page loaded again on that step (a reload during a run) takes it as its own: it goes back
  // off it as soon as it sees no run, so one back still leaves from the start screen.
  var guarded = !!(window.history.state && window.history.state.zirhliRun), dropping = false;
  function guardBack(on) {
    if (on && !guarded) {
      window.history.pushState({ zirhliRun: true }, "");
      guarded = true;
    } else if (!on && guarded) {
      guarded = false;
      dropping = true;  // the step taken back by the page itself
      window.history.back();
    }
  }
  window.addEventListener("popstate", function () {
    if (dropping) { dropping = false; return; }
    if (!guarded) return;
    guarded = false;
    Module.ccall("zy_back", "number", [], []);
  });

  // --- a new version ------------------------------------------------------------------------
  // A new build's worker takes over while this page plays the one it loaded; the page takes the
  // new one when no run is on (the start or the results screen), and says so once it has.
  var UPDATED = "zirhli-yol/new-version-taken";
  var notice = document.getElementById("notice");
  function notify(text, ms) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(notify.timer);
    notify.timer = setTimeout(function () { notice.hidden = true; }, ms || 4000);
  }
  var newVersion = false, runOn = false;
  function takeNewVersion() {
    if (!newVersion || runOn || !started) return;
    newVersion = false;
    window.sessionStorage.setItem(UPDATED, "1");
    window.location.reload();
  }
  if (navigator.serviceWorker && navigator.serviceWorker.controller) {
    navigator.serviceWorker.addEventListener("controllerchange", function () {
      newVersion = true;
      takeNewVersion();
    });
  }

  // The game, once a frame: whether a run is on, whether it is paused, and where its controls,
  // gauges and texts are ("x y w h" in CSS px, ';' between).
  function gameScreen(run, paused, places) {
    runOn = run;
    gamePlaces = places ? places.split(";").map(function (p) { return p.split(" ").map(Number); }) : [];
    document.body.classList.toggle("running", run);
    placeTools();
    guardBack(run && !paused && !Module.ccall("zy_probe", "string", ["string"], ["watching"]).startsWith("t"));
    takeNewVersion();
  }

  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  document.addEventListener("gesturestart", function (e) { e.preventDefault(); });

  // --- the site's files -----------------------------------------------------------------------
  // The game's files by the names it asks for, with their hashed names and sizes (written by
  // make_site.mjs when the site is made).
  var FILES = /*@FILES@*/null;

  // --- the service worker: the game plays offline after one visit -----------------------------
  // A new build's worker takes over as soon as it has cached the whole new build (the page that
  // found it has every file of its own build in memory by then), and drops the old build's files:
  // the next load is the new build, all of it. A page that still finds an old file gone (the
  // worker changed while it was loading) loads again, once.
  var RELOADED = "zirhli-yol/reloaded-for-new-build";
  function loadAgainForNewBuild() {
    if (!navigator.serviceWorker || !navigator.serviceWorker.controller) return false;
    if (window.sessionStorage.getItem(RELOADED)) return false;
    window.sessionStorage.setItem(RELOADED, "1");
    window.location.reload();
    return true;
  }
  // Registered once the game draws: on a first visit its precache then finds the game's files in
  // the browser's cache instead of downloading them a second time beside the page.
  function registerWorker() {
    if (!("serviceWorker" in navigator)) return;
    // Asked for a new version at every load too (a worker already there is not, by register).
    navigator.serviceWorker.register("sw.js").then(function (registration) {
      registration.update().catch(function () {});  // offline: the build it has plays
    }, function (e) {
      console.log("zirhli: no service worker (" + e.message + "); the game needs the network");
    });
  }

  // --- downloads, with one progress over all their bytes --------------------------------------
  var total = 0, received = 0;
  Object.keys(FILES).forEach(function (k) { total += FILES[k].bytes; });
  function showProgress() {
    var percent = Math.min(100, Math.floor(100 * received / Math.max(total, 1)));
    fill.style.width = percent + "%";
    bar.setAttribute("aria-valuenow", String(percent));
    statusText.textContent = say("yükleniyor", percent);
  }
  // Reads a response's body, counting its bytes as they arrive (the files' own sizes, whatever
  // the encoding on the wire); the bytes, or nothing when `keep` is false.
  function readCounting(response, keep) {
    if (!response.body || !response.body.getReader) {
      return response.arrayBuffer().then(function (b) { received += b.byteLength; showProgress(); return b; });
    }
    var reader = response.body.getReader(), parts = [], length = 0;
    function pump() {
      return reader.read().then(function (r) {
        if (r.done) {
          if (!keep) return null;
          var all = new Uint8Array(length), at = 0;
          parts.forEach(function (p) { all.set(p, at); at += p.length; });
          return all.buffer;
        }
        if (keep) parts.push(r.value);
        length += r.value.length;
        received += r.value.length;
        showProgress();
        return pump();
      });
    }
    return pump();
  }
  // A page the worker controls reads the files straight from its cache (their hashed names are
  // this build's files and no other's), without a trip through the worker for each; anything
  // not there comes from the network.
  var fromCache = !!(window.caches && navigator.serviceWorker && navigator.serviceWorker.controller);
  function fetched(name) {
    var url = FILES[name].url;
    var cached = fromCache ? caches.match(url).catch(function () { return undefined; }) : Promise.resolve(undefined);
    return cached.then(function (hit) {
      return hit || fetch(url).then(function (response) {
        if (!response.ok) {
          var error = new Error(url + ": HTTP " + response.status);
          error.gone = response.status === 404;
          throw error;
        }
        return response;
      });
    });
  }
  function download(name) {
    return fetched(name).then(function (response) { return readCounting(response, true); });
  }
  // The WebAssembly is compiled while it downloads (and, from the worker's cache, the browser may
  // keep the compiled code between visits); a copy of the stream only counts the bytes.
  function compileGame() {
    return fetched("zirhli.wasm").then(function (response) {
      var streams = WebAssembly.compileStreaming &&
                    /^application\/wasm/.test(response.headers.get("Content-Type") || "");
      if (!streams) return readCounting(response, true).then(function (b) { return WebAssembly.compile(b); });
      var counted = readCounting(response.clone(), false);
      return Promise.all([WebAssembly.compileStreaming(response), counted]).then(function (r) { return r[0]; });
    });
  }

  function starting() {
    bar.classList.add("starting");
    bar.removeAttribute("aria-valuenow");
    statusText.textContent = say("başlatılıyor");
  }

  var lost = document.getElementById("lost");
  window.Module = {
    canvas: canvas,
    arguments: args,
    audioContext: audioContext,
    print: function (line) { console.log(line); },
    printErr: function (line) { console.error(line); },
    // Every file is downloaded (the WebAssembly compiled) by the page before the game starts (below).
    locateFile: function (name) { return FILES[name] ? FILES[name].url : name; },
    getPreloadedPackage: function (name) { return Module.dataPackage; },
    gameStarted: function () {
      if (performance.mark) performance.mark("zirhli-started");  // for bench/
      started = true;
      gameRunning = true;
      feedSafeArea();
      var fs = document.getElementById("fullscreen");
      var root = document.documentElement;
      if (document.fullscreenEnabled && root.requestFullscreen) {
        fs.hidden = false;
        fs.addEventListener("click", function () {
          if (document.fullscreenElement) document.exitFullscreen();
          else root.requestFullscreen({ navigationUI: "hide" }).catch(function () {});
        });
      }
    },
    firstFrame: function () {
      loading.hidden = true;
      window.sessionStorage.removeItem(RELOADED);
      if (window.sessionStorage.getItem(UPDATED)) {
        window.sessionStorage.removeItem(UPDATED);
        notify(say("yenisürüm"));
      }
      if (performance.mark) performance.mark("zirhli-first-frame");  // for bench/
      registerWorker();
    },
    graphicsLost: function () { lost.hidden = false; },
    graphicsBack: function () { lost.hidden = true; },
    showFault: fault,
    showPageFault: function (key, detail) { fault(say(key, detail)); },
    gameScreen: gameScreen
  };
  window.ZirhliPage = { placeTools: placeTools, say: say };

  showProgress();
  function downloadFailed(e) {
    if (failed) return;
    if (e.gone && loadAgainForNewBuild()) { failed = true; return; }
    console.error("zirhli: " + e.message);
    fault(say("indirilemedi", e.message));
  }
  // The downloads begin once the loading panel is on the screen (or after a tenth of a second,
  // for a tab opened behind another): the page paints its title first, then the bytes come.
  var begun = false;
  function beginOnce() {
    if (begun) return;
    begun = true;
    begin();
  }
  window.requestAnimationFrame(function () { setTimeout(beginOnce, 0); });
  setTimeout(beginOnce, 100);

  function begin() {
    var code = download("zirhli.js"), compiled = compileGame(), data = download("zirhli.data");

    // The game's WebGL2 context, made on its canvas while the files come (a browser takes a while
    // to set one up, a phone's more): the game takes it over (emscripten's
    // preinitializedWebGLContext). The attributes are those web_main.cpp asks for; the game says so
    // on the console when they differ.
    var gl = canvas.getContext("webgl2", {
      alpha: false, depth: true, stencil: false, antialias: false, premultipliedAlpha: true,
      preserveDrawingBuffer: false, powerPreference: "high-performance", failIfMajorPerformanceCaveat: false
    });
    if (!gl) {
      fault(noWebGL2);
      return;
    }
    Module.preinitializedWebGLContext = gl;

    Promise.all([code, compiled, data]).then(function () {
      if (failed) return;
      if (performance.mark) performance.mark("zirhli-downloaded");  // for bench/
      starting();
    }, downloadFailed);
    // The game's script runs as soon as it and the data are in (the WebAssembly, the largest file, may
    // still be coming or compiling): it waits for the compiled module in instantiateWasm.
    Promise.all([code, data]).then(function (got) {
      if (failed) return;
      Module.instantiateWasm = function (imports, receive) {
        compiled.then(function (module) {
          return WebAssembly.instantiate(module, imports).then(function (instance) {
            if (performance.mark) performance.mark("zirhli-instantiated");  // for bench/
            receive(instance, module);
          }, function (e) {
            fault(say("başlatılamadı", e.message));
          });
        }, function () {});  // a download that failed is said above
        return {};
      };
      Module.dataPackage = got[1];
      // A script element at the file's address: the browser takes it from its cache (or the
      // worker's) where the download above just put it. A page under a strict policy runs no
      // text as code, so this is the only way in.
      var script = document.createElement("script");
      script.src = FILES["zirhli.js"].url;
      script.onerror = function () {
        console.error("zirhli: " + script.src + " did not load");
        fault(say("yüklenemedi", FILES["zirhli.js"].url));
      };
      document.body.appendChild(script);
    }, downloadFailed);
  }
})();
