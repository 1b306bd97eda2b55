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

  // Open videos by id: each an element playing a file of the page's file
  // system, a canvas its pictures are copied through, and the sound it gave
  // the audio context, waiting to be mixed.
  $AnimalsVideos: {
    next: 0,
    open: {},
    // At most about 0.2 s of sound waits; older sound is dropped, so the
    // sound never lags the pictures by more.
    soundFrames: 8192,

    text: function(value) {
      if (!value) return 0;
      var size = lengthBytesUTF8(value) + 1;
      var memory = _malloc(size);
      stringToUTF8(value, memory, size);
      return memory;
    },

    // The element's sound through a processor that keeps it for the mixer
    // (and gives the speakers nothing itself).
    takeSound: function(video) {
      var context = AnimalsPage.audio;
      var source = context.createMediaElementSource(video.element);
      var node = context.createScriptProcessor(2048, 2, 2);
      video.sound = new Float32Array(2 * AnimalsVideos.soundFrames);
      video.soundStart = 0;
      video.soundSize = 0;
      node.onaudioprocess = function(event) {
        for (var c = 0; c < event.outputBuffer.numberOfChannels; ++c)
          event.outputBuffer.getChannelData(c).fill(0);
        if (video.element.paused) return;
        var input = event.inputBuffer;
        var left = input.getChannelData(0);
        var right = input.numberOfChannels > 1 ? input.getChannelData(1) : left;
        var capacity = AnimalsVideos.soundFrames, ring = video.sound;
        for (var i = 0; i < left.length; ++i) {
          if (video.soundSize === capacity) {
            video.soundStart = (video.soundStart + 1) % capacity;
            --video.soundSize;
          }
          var at = (video.soundStart + video.soundSize) % capacity;
          ring[2 * at] = left[i];
          ring[2 * at + 1] = right[i];
          ++video.soundSize;
        }
      };
      source.connect(node);
      node.connect(context.destination);
      video.nodes = [source, node];
    },

    play: function(video) {
      // Sound from before (a pause, a seek) is not heard.
      video.soundSize = 0;
      var started = video.element.play();
      if (!started || !started.catch) return;
      started.catch(function(e) {
        if (e.name !== 'NotAllowedError' || video.element.muted) {
          if (e.name !== 'AbortError') video.problems.push('cannot be played (' + e.message + ')');
          return;
        }
        // The browser lets sound start only after a touch: the pictures go on silent.
        video.problems.push('the browser lets it play only without sound');
        video.element.muted = true;
        AnimalsVideos.play(video);
      });
    },
  },

  $AnimalsVideos__deps: ['$AnimalsPage', 'malloc'],
  animals_web_video_open__deps: ['$AnimalsPage', '$AnimalsVideos', '$FS'],
  animals_web_video_open: function(file, withSound) {
    var id = AnimalsVideos.next++;
    var element = document.createElement('video');
    var video = {element: element, state: 0, error: '', problems: [], fresh: false,
                 endedAt: -1, url: null, nodes: [], sound: null, canvas: null};
    AnimalsVideos.open[id] = video;
    var name = UTF8ToString(file);
    var bytes;
    try {
      bytes = FS.readFile(name);
    } catch (e) {
      video.state = 2;
      video.error = 'cannot be read';
      return id;
    }
    element.playsInline = true;
    element.preload = 'auto';
    element.preservesPitch = true;
    var newPicture = function() { video.fresh = true; };
    if (element.requestVideoFrameCallback) {
      var onFrame = function() {
        video.fresh = true;
        if (AnimalsVideos.open[id] === video) element.requestVideoFrameCallback(onFrame);
      };
      element.requestVideoFrameCallback(onFrame);
    } else {
      element.addEventListener('timeupdate', newPicture);
    }
    element.addEventListener('seeked', newPicture);
    element.addEventListener('loadeddata', function() {
      video.fresh = true;
      if (video.state === 0) video.state = 1;
    });
    element.addEventListener('ended', function() { video.endedAt = element.duration; });
    element.addEventListener('error', function() {
      var error = element.error;
      var why = error && error.message ? error.message : 'code ' + (error ? error.code : '?');
      if (video.state === 0) {
        video.state = 2;
        video.error = 'cannot be decoded by this browser (' + why + ')';
      } else {
        video.problems.push('decoding failed (' + why + ')');
      }
    });
    if (withSound && AnimalsPage.audio) {
      try {
        AnimalsVideos.takeSound(video);
      } catch (e) {
        video.problems.push('its sound cannot be mixed (' + e.message + '); the browser plays it');
      }
    }
    video.url = URL.createObjectURL(new Blob([bytes], {type: 'video/webm'}));
    element.src = video.url;
    element.load();
    return id;
  },

  animals_web_video_close__deps: ['$AnimalsVideos'],
  animals_web_video_close: function(id) {
    var video = AnimalsVideos.open[id];
    if (!video) return;
    delete AnimalsVideos.open[id];
    video.element.pause();
    video.nodes.forEach(function(node) { node.disconnect(); });
    video.element.removeAttribute('src');
    video.element.load();
    if (video.url) URL.revokeObjectURL(video.url);
  },

  animals_web_video_state__deps: ['$AnimalsVideos'],
  animals_web_video_state: function(id) {
    var video = AnimalsVideos.open[id];
    if (!video) return 2;
    if (video.state === 1 && !(video.element.videoWidth > 0 && video.element.videoHeight > 0)) {
      video.state = 2;
      video.error = 'holds no pictures this browser can show';
    }
    return video.state;
  },

  animals_web_video_error__deps: ['$AnimalsVideos'],
  animals_web_video_error: function(id) {
    var video = AnimalsVideos.open[id];
    return AnimalsVideos.text(video ? video.error : 'is closed');
  },

  animals_web_video_take_problems__deps: ['$AnimalsVideos'],
  animals_web_video_take_problems: function(id) {
    var video = AnimalsVideos.open[id];
    if (!video || !video.problems.length) return 0;
    var text = video.problems.join('\n');
    video.problems = [];
    return AnimalsVideos.text(text);
  },

  animals_web_video_width__deps: ['$AnimalsVideos'],
  animals_web_video_width: function(id) {
    var video = AnimalsVideos.open[id];
    return video ? video.element.videoWidth : 0;
  },

  animals_web_video_height__deps: ['$AnimalsVideos'],
  animals_web_video_height: function(id) {
    var video = AnimalsVideos.open[id];
    return video ? video.element.videoHeight : 0;
  },

  animals_web_video_length__deps: ['$AnimalsVideos'],
  animals_web_video_length: function(id) {
    var video = AnimalsVideos.open[id];
    var length = video ? video.element.duration : 0;
    return isFinite(length) ? length : 0;
  },

  animals_web_video_ended_at__deps: ['$AnimalsVideos'],
  animals_web_video_ended_at: function(id) {
    var video = AnimalsVideos.open[id];
    return video ? video.endedAt : -1;
  },

  animals_web_video_seek__deps: ['$AnimalsVideos'],
  animals_web_video_seek: function(id, seconds) {
    var video = AnimalsVideos.open[id];
    if (!video) return;
    video.endedAt = -1;
    video.soundSize = 0;
    // Just past the frame's start, so the frame itself shows.
    video.element.currentTime = seconds + 0.001;
  },

  animals_web_video_set_speed__deps: ['$AnimalsVideos'],
  animals_web_video_set_speed: function(id, speed) {
    var video = AnimalsVideos.open[id];
    if (video) video.element.playbackRate = speed;
  },

  animals_web_video_set_clock__deps: ['$AnimalsVideos'],
  animals_web_video_set_clock: function(id, seconds, playing) {
    var video = AnimalsVideos.open[id];
    if (!video || video.state !== 1) return;
    var element = video.element;
    if (playing && element.paused && !element.ended) {
      AnimalsVideos.play(video);
    } else if (!playing && !element.paused) {
      element.pause();
    }
    // Brought back in step when it has drifted by more than a few frames.
    if (!element.seeking && !element.ended && Math.abs(element.currentTime - seconds) > 0.25)
      element.currentTime = seconds;
  },

  animals_web_video_take_picture__deps: ['$AnimalsVideos'],
  animals_web_video_take_picture: function(id, pixels, width, height) {
    var video = AnimalsVideos.open[id];
    if (!video || !video.fresh || video.element.readyState < 2 || video.element.seeking) return 0;
    video.fresh = false;
    if (!video.canvas) {
      video.canvas = document.createElement('canvas');
      video.canvas.width = width;
      video.canvas.height = height;
      video.context = video.canvas.getContext('2d', {willReadFrequently: true});
    }
    video.context.drawImage(video.element, 0, 0, width, height);
    HEAPU8.set(video.context.getImageData(0, 0, width, height).data, pixels);
    return 1;
  },

  animals_web_video_sound__deps: ['$AnimalsVideos'],
  animals_web_video_sound: function(id, out, frames) {
    var video = AnimalsVideos.open[id];
    var have = video && video.sound ? Math.min(frames, video.soundSize) : 0;
    var at = out >> 2;
    for (var i = 0; i < have; ++i) {
      var from = (video.soundStart + i) % AnimalsVideos.soundFrames;
      if (out) {
        HEAPF32[at + 2 * i] = video.sound[2 * from];
        HEAPF32[at + 2 * i + 1] = video.sound[2 * from + 1];
      }
    }
    if (have) {
      video.soundStart = (video.soundStart + have) % AnimalsVideos.soundFrames;
      video.soundSize -= have;
    }
    if (out) HEAPF32.fill(0, at + 2 * have, at + 2 * frames);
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
