// The page's side of the browser backend (declared in WebPage.h). The app
// calls these from C++; page.js (loaded before the app) fetches the content
// packs and keeps the stored files in IndexedDB.

mergeInto(LibraryManager.library, {
  $AnimalsPage: {
    audio: null,
    wakeLock: null,
    wantAwake: false,
    listensForVisibility: false,
    backs: 0,
    trapped: false,

    // A wake lock is let go whenever the page is hidden; it is asked for
    // again when the page shows.
    requestWakeLock: function() {
      if (!AnimalsPage.wantAwake || AnimalsPage.wakeLock || !navigator.wakeLock) return;
      if (document.visibilityState !== 'visible') return;
      navigator.wakeLock.request('screen').then(function(lock) {
        AnimalsPage.wakeLock = lock;
        lock.addEventListener('release', function() { AnimalsPage.wakeLock = null; });
        if (!AnimalsPage.wantAwake) lock.release();
      }, function(e) { err('keep awake: ' + e.message); });
    },
  },

  animals_web_audio_open__deps: ['$AnimalsPage'],
  animals_web_audio_open: function(sampleRate, frames, host) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var context;
    try {
      context = new Context({sampleRate: sampleRate});
    } catch (e) {
      context = new Context();
    }
    // A processor on the page's thread pulls from the mixer between frames,
    // so the mixer is never used from two threads.
    var node = context.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = function(event) {
      var out = event.outputBuffer;
      var n = out.length;
      var left = out.getChannelData(0), right = out.getChannelData(1);
      var at = Module['_animals_web_audio_pull'](host, n) >> 2;
      var samples = HEAPF32;
      for (var i = 0; i < n; ++i) {
        left[i] = samples[at + 2 * i];
        right[i] = samples[at + 2 * i + 1];
      }
    };
    node.connect(context.destination);
    AnimalsPage.audio = context;
    // Browsers let sound start only from a touch, a click or a key.
    var resume = function() {
      if (context.state !== 'running' && document.visibilityState === 'visible') context.resume();
    };
    ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function(kind) {
      document.addEventListener(kind, resume, true);
    });
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'visible') {
        if (context.state === 'suspended') context.resume();
      } else {
        context.suspend();
      }
    });
    return 1;
  },

  animals_web_audio_running__deps: ['$AnimalsPage'],
  animals_web_audio_running: function() {
    return AnimalsPage.audio && AnimalsPage.audio.state === 'running' ? 1 : 0;
  },

  animals_web_keep_awake__deps: ['$AnimalsPage'],
  animals_web_keep_awake: function(on) {
    AnimalsPage.wantAwake = !!on;
    if (!AnimalsPage.listensForVisibility) {
      AnimalsPage.listensForVisibility = true;
      document.addEventListener('visibilitychange', AnimalsPage.requestWakeLock);
    }
    if (on) {
      AnimalsPage.requestWakeLock();
    } else if (AnimalsPage.wakeLock) {
      AnimalsPage.wakeLock.release();
      AnimalsPage.wakeLock = null;
    }
  },

  animals_web_vibrate: function(milliseconds) {
    if (!navigator.vibrate) return 0;
    return navigator.vibrate(milliseconds) ? 1 : 0;
  },

  animals_web_open_address: function(address) {
    var text = UTF8ToString(address);
    var url;
    try {
      url = new URL(text, location.href);
    } catch (e) {
      err('cannot open ' + text + ': not an address');
      return;
    }
    // Only addresses of pages and mail: never script or data the page would run.
    if (['http:', 'https:', 'mailto:'].indexOf(url.protocol) < 0) {
      err('cannot open ' + text + ': only http, https and mailto addresses open');
      return;
    }
    window.open(url.href, '_blank', 'noopener');
  },

  animals_web_download: function(name, mime, data, size) {
    var bytes = HEAPU8.slice(data, data + size);
    var blob = new Blob([bytes], {type: UTF8ToString(mime)});
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
  },

  animals_web_copy_text: function(text) {
    var value = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText)
      navigator.clipboard.writeText(value).catch(function(e) { err('clipboard: ' + e.message); });
  },

  animals_web_trap_back__deps: ['$AnimalsPage'],
  animals_web_trap_back: function() {
    if (AnimalsPage.trapped) return;
    AnimalsPage.trapped = true;
    // One extra history entry: going back lands on it, is counted as the
    // back key, and the entry is put back for the next time.
    history.pushState({animals: true}, '');
    window.addEventListener('popstate', function() {
      AnimalsPage.backs++;
      history.pushState({animals: true}, '');
    });
    window.addEventListener('keydown', function(event) {
      if (event.key === 'Escape' && !event.repeat) {
        AnimalsPage.backs++;
        event.preventDefault();
      }
    });
  },

  animals_web_take_back_presses__deps: ['$AnimalsPage'],
  animals_web_take_back_presses: function() {
    var n = AnimalsPage.backs;
    AnimalsPage.backs = 0;
    return n;
  },

  animals_web_content_arrived: function() {
    return Module['animalsContent'] ? Module['animalsContent'].arrived() : 1;
  },

  animals_web_page_parameter__deps: ['malloc'],
  animals_web_first_frame: function() {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
  },

  animals_web_page_parameter: function(key) {
    var value = new URLSearchParams(location.search).get(UTF8ToString(key));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var memory = _malloc(size);
    stringToUTF8(value, memory, size);
    return memory;
  },

  animals_web_quit: function() {
    window.close();
    // A page the browser will not close (one the child opened) starts anew.
    setTimeout(function() { location.reload(); }, 200);
  },
});
