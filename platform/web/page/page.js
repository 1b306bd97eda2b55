// The page around the app (animals.js and animals.wasm): it fetches the
// content packs that content.js names into /content (the first one before
// the app starts, the rest once the first frame is drawn), keeps /data in
// IndexedDB (read before the start, written after every change), shows the
// first pack's progress and registers the service worker that keeps the
// whole app for offline use.
(function() {
  'use strict';
  var params = new URLSearchParams(location.search);
  var scripted = params.has('script') || params.has('script-text');
  var bar = document.getElementById('bar');
  var loading = document.getElementById('loading');

  // Fetches a pack, reporting the bytes received so far.
  function fetchPack(pack, onProgress) {
    return fetch(pack.file).then(function(response) {
      if (!response.ok) throw new Error(pack.file + ': ' + response.status);
      var reader = response.body.getReader();
      var bytes = new Uint8Array(pack.bytes);
      var received = 0;
      function next() {
        return reader.read().then(function(step) {
          if (step.done) {
            if (received !== pack.bytes)
              throw new Error(pack.file + ': ' + received + ' bytes came, not ' + pack.bytes);
            return bytes;
          }
          if (received + step.value.length > bytes.length) {
            var larger = new Uint8Array(received + step.value.length);
            larger.set(bytes.subarray(0, received));
            bytes = larger;
          }
          bytes.set(step.value, received);
          received += step.value.length;
          onProgress(received);
          return next();
        });
      }
      return next();
    });
  }

  // Writes a pack's files under /content.
  function unpack(bytes) {
    var view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    var length = view.getUint32(0, true);
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
    var at = 4 + length;
    index.forEach(function(entry) {
      var path = '/content/' + entry[0];
      FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes.subarray(at, at + entry[1]));
      at += entry[1];
    });
  }

  // Fetches a pack until it comes whole: a broken download is tried again
  // after a few seconds, so a tablet that loses its network for a while
  // still gets it.
  function fetchUntilWhole(pack, onProgress) {
    return fetchPack(pack, onProgress).catch(function(e) {
      console.warn('content: ' + e.message + '; trying again');
      return new Promise(function(resolve) { setTimeout(resolve, 3000); }).then(function() {
        onProgress(0);
        return fetchUntilWhole(pack, onProgress);
      });
    });
  }

  var packs = window.animalsPacks;
  var restReceived = 0, restArrived = false, restAsked = false;
  var first = fetchUntilWhole(packs.first, function(received) {
    bar.style.width = Math.min(100, 100 * received / packs.first.bytes) + '%';
  });

  function fetchRest() {
    if (restAsked) return;
    restAsked = true;
    fetchUntilWhole(packs.rest, function(received) { restReceived = received; })
        .then(function(bytes) {
          unpack(bytes);
          restArrived = true;
          console.log('content: all ' + (packs.first.files + packs.rest.files) + ' files after ' +
                      Math.round(performance.now()) + ' ms');
        });
  }

  // /data lives in IndexedDB. Every write, rename or removal under it
  // schedules one copy to IndexedDB once the app's call is over (a file and
  // its rename in one frame are one copy); copies never overlap.
  var syncing = false, again = false, scheduled = false;
  function persist() {
    scheduled = false;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function(error) {
      syncing = false;
      if (error) console.error('storage: cannot write to IndexedDB: ' + error);
      if (again) {
        again = false;
        persist();
      }
    });
  }
  function persistSoon() {
    if (scheduled) return;
    scheduled = true;
    Promise.resolve().then(persist);
  }
  // Resolves once every change is in IndexedDB (for tests and the benchmark).
  window.animalsStorageIdle = function() {
    return new Promise(function(resolve) {
      (function check() {
        if (!syncing && !scheduled && !again) resolve();
        else setTimeout(check, 10);
      })();
    });
  };
  function underData(path) {
    return typeof path === 'string' && (path === '/data' || path.indexOf('/data/') === 0);
  }
  function watchWrites() {
    var close = FS.close;
    FS.close = function(stream) {
      var result = close.apply(this, arguments);
      // O_WRONLY or O_RDWR: the stream may have written.
      if ((stream.flags & 3) && underData(stream.path)) persistSoon();
      return result;
    };
    ['rename', 'unlink', 'rmdir', 'mkdir'].forEach(function(name) {
      var original = FS[name];
      FS[name] = function(path) {
        var result = original.apply(this, arguments);
        if (underData(path)) persistSoon();
        return result;
      };
    });
    document.addEventListener('visibilitychange', function() {
      if (document.visibilityState === 'hidden') persist();
    });
  }

  window.Module = {
    canvas: document.getElementById('canvas'),
    print: function(text) { console.log(text); },
    printErr: function(text) { console.warn(text); },
    animalsContent: {
      arrived: function() {
        return restArrived ? 1 : Math.min(0.99, restReceived / packs.rest.bytes);
      },
    },
    onFirstFrame: function() {
      if (restAsked) return;
      loading.classList.add('done');
      // From the start of the page's navigation.
      console.log('first frame: ' + Math.round(performance.now()) + ' ms');
      fetchRest();
      if (scripted) return;
      if ('serviceWorker' in navigator) {
        navigator.serviceWorker.register('service-worker.js').catch(function(e) {
          console.warn('offline use: ' + e.message);
        });
      }
      // Asks the browser not to clear the stored settings and drawings when
      // it runs short of space (an app on the home screen has this anyway).
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist();
    },
    preRun: [function() {
      // What the app stores by default goes under /data too.
      ENV.XDG_DATA_HOME = '/data';
      addRunDependency('storage');
      FS.mkdir('/data');
      FS.mount(IDBFS, {}, '/data');
      FS.syncfs(true, function(error) {
        if (error) console.error('storage: cannot read IndexedDB: ' + error);
        watchWrites();
        removeRunDependency('storage');
      });
      addRunDependency('content');
      first.then(function(bytes) {
        unpack(bytes);
        removeRunDependency('content');
      });
    }],
  };

  var app = document.createElement('script');
  app.src = 'animals.js';
  document.body.appendChild(app);
})();
