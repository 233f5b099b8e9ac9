// The page's phone services for web_main.cpp (declared in phone.h): the screen's wake lock, short
// vibrations, and the sound's unlock at a user gesture. Linked into zirhli.js with --js-library.
mergeInto(LibraryManager.library, {
  $ZyWake: { lock: null, want: false, asking: false },

  zy_phone_keep_awake__deps: ['$ZyWake'],
  zy_phone_keep_awake: function (on) {
    var w = ZyWake;
    w.want = !!on;
    if (!navigator.wakeLock) return;
    if (!w.want) {
      if (w.lock) {
        var held = w.lock;
        w.lock = null;
        held.release().catch(function () {});
      }
      return;
    }
    if (w.lock || w.asking) return;
    w.asking = true;
    navigator.wakeLock.request('screen').then(function (lock) {
      w.asking = false;
      lock.addEventListener('release', function () { if (w.lock === lock) w.lock = null; });
      if (w.want) w.lock = lock;
      else lock.release().catch(function () {});  // let go while it was being granted
    }, function (e) {
      w.asking = false;  // refused (no permission, a hidden page): the screen may sleep
      console.log('zirhli: the screen wake lock was refused (' + e.name + ')');
    });
  },

  // Whether the browser offers vibrations (most phones' browsers; Safari does not). A desktop's
  // Chromium offers the call with no motor behind it: a page cannot tell, and shows the switch.
  zy_phone_can_vibrate: function () {
    return typeof navigator.vibrate === 'function';
  },

  zy_phone_vibrate: function (ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  },

  // While `on`, the next audio context OpenAL makes (it takes window.AudioContext, or the older
  // webkitAudioContext where that is all there is) is the one the page made early
  // (Module.audioContext), taken once; off puts the browser's constructors back as they were.
  $ZyAudio: { offered: false, had: false, own: null },
  zy_phone_offer_audio_context__deps: ['$ZyAudio'],
  zy_phone_offer_audio_context: function (on) {
    var a = ZyAudio;
    if (!on) {
      if (!a.offered) return;
      a.offered = false;
      if (a.had) window.AudioContext = a.own;
      else delete window.AudioContext;
      return;
    }
    var made = Module.audioContext;
    if (a.offered || !made || made.state === 'closed') return;
    Module.audioContext = null;
    a.offered = true;
    a.had = 'AudioContext' in window;
    a.own = window.AudioContext;
    window.AudioContext = function () { return made; };
  },

  // emscripten's own unlock listens to touchstart, which a browser does not count as a gesture
  // that may start sound, and gives up after the first event. These are the events that count;
  // they stay, so a context a phone suspends (a call, another app's sound) starts again too.
  zy_phone_listen_for_sound_unlock__deps: ['$AL'],
  zy_phone_listen_for_sound_unlock: function () {
    var unlock = function () {
      if (AL.paused) return;  // the page holds its sound (hidden): it comes back with the page
      for (var id in AL.contexts) {
        var ctx = AL.contexts[id].audioCtx;
        if (ctx && ctx.state !== 'running' && ctx.state !== 'closed') ctx.resume().catch(function () {});
      }
    };
    ['pointerup', 'touchend', 'click', 'keydown'].forEach(function (type) {
      window.addEventListener(type, unlock, { capture: true, passive: true });
    });
  },
});
