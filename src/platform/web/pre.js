// The page's side of the app, run before main (emcc --pre-js). It reads the page's address into
// the app's command line, holds the store's lock across the browser's tabs, loads the data folder
// from IndexedDB, fetches a script when one is asked for, keeps the count of the flushes back to
// IndexedDB that WebStore.cpp asks for, and fetches the files left out of the preloaded package:
// after the first frame in the window, before main for a script.
//
// The address: index.html[?script=NAME&data=STORE&size=WxH&language=N&market=N&log=1]
//   script    a file of the site's own folder, run as the desktop's --headless --script runs it;
//             it needs an explicit data store, so that no link can drive the user's own work
//   data      the store (a data folder of its own, an IndexedDB database of its own)
//   size      the off-screen surface of a script, in pixels
//   language, market, log  as the desktop's --language, --market and --log (to the console)
//
// The page's workers run this file too; only the page itself acts on it.
if (typeof document !== 'undefined') (function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  var say = function (text) {
    console.log(text);
    if (Module.bbStatus) Module.bbStatus(text);
  };
  var refuse = function (text) {
    say(text);
    Module.noInitialRun = true;
    Module.bbRefused = true;
  };

  // The user's own work and the stores that tests and links name can never be the same folder.
  var ownStore = '/bubblebloom/own';
  var storeName = params.get('data');
  if (storeName !== null && !/^[A-Za-z0-9_-]{1,64}$/.test(storeName)) {
    refuse('bubblebloom: refused: data must be a store name of letters, digits, "-" and "_"');
    return;
  }
  var dataDir = storeName === null ? ownStore : '/bubblebloom/stores/' + storeName;

  var args = ['--data', dataDir];
  var number = function (name, low, high) {
    var value = params.get(name);
    if (value === null) return;
    if (!/^[0-9]{1,2}$/.test(value) || +value < low || +value > high) {
      refuse('bubblebloom: refused: ' + name + ' must be a number from ' + low + ' to ' + high);
      return;
    }
    args.push('--' + name, value);
  };
  number('language', 0, 13);
  number('market', 0, 9);
  if (params.get('log') === '1') args.push('--log', '-');

  // A script is a file of the site's own folder: a relative path of plain names, nothing that
  // leaves the folder or the site.
  var script = params.get('script');
  if (script !== null) {
    if (!/^[A-Za-z0-9_-][A-Za-z0-9._-]*(\/[A-Za-z0-9_-][A-Za-z0-9._-]*)*$/.test(script) ||
        script.split('/').indexOf('..') >= 0) {
      refuse('script failed: 0: refused: the script must be a relative path inside the site\'s folder');
      return;
    }
    if (storeName === null) {
      refuse('script failed: 0: refused: a script runs only on a store named with &data=STORE, never on your own');
      return;
    }
    var size = params.get('size') || '540x960';
    if (!/^[0-9]{2,4}x[0-9]{2,4}$/.test(size)) {
      refuse('script failed: 0: refused: size must be WxH, for example 540x960');
      return;
    }
    args.push('--headless', '--size', size, '--script', '/run/' + script);
  } else if (params.get('size') !== null) {
    refuse('bubblebloom: refused: size is for scripts; the page fills the window');
    return;
  } else {
    // The window is the canvas, which fills the page; SDL follows its size from then on.
    args.push('--size', Math.max(16, Math.round(innerWidth)) + 'x' + Math.max(16, Math.round(innerHeight)));
  }
  Module.arguments = args;
  Module.bbDataDir = dataDir;

  // The flushes: every file change asks for one (WebStore.cpp); a change during a transfer asks
  // for one more after it, since each transfer sends the whole folder's differences.
  var store = Module.bbStore = {asked: 0, ended: 0, running: false, failures: 0};
  store.flush = function () {
    var ticket = ++store.asked;
    if (!store.running) store.run();
    return ticket;
  };
  store.run = function () {
    store.running = true;
    var upTo = store.asked;
    FS.syncfs(false, function (error) {
      store.running = false;
      if (error) {
        // A scratch file that was renamed while the transfer ran makes it fail; the next one
        // sends the folder as it is then. A store that keeps failing (full) gives up.
        console.error('bubblebloom: saving into the browser\'s storage failed: ' + error);
        if (++store.failures < 3) return store.run();
      }
      store.failures = 0;
      store.ended = upTo;
      if (store.asked > store.ended) store.run();
    });
  };
  addEventListener('beforeunload', function (event) {
    // Only while a transfer is under way, which takes a few milliseconds after a save.
    if (store.asked > store.ended) event.preventDefault();
  });

  // The files left for later: the rest of the asset tree (one file of the site, with the index of
  // the files in it) and the whole Chinese, Japanese and Korean font, whose subset of the app's
  // own characters was preloaded. Each is written into the memory file system whole, and only
  // then is the app told (WebPage.cpp), so it never sees half of them.
  var late = Module.bbLate = {assetsIn: false, fontIn: false};
  var fetchBytes = function (url) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      return response.arrayBuffer();
    });
  };
  late.assets = function () {
    return Promise.all([fetch('assets-rest.json').then(function (response) {
      if (!response.ok) throw new Error('assets-rest.json: HTTP ' + response.status);
      return response.json();
    }), fetchBytes('assets-rest.data')]).then(function (got) {
      var bytes = new Uint8Array(got[1]);
      got[0].forEach(function (entry) {
        var path = '/assets/' + entry[0];
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        // The file system keeps the part of the download as the file, without a copy.
        FS.writeFile(path, bytes.subarray(entry[1], entry[1] + entry[2]), {canOwn: true});
      });
      late.assetsIn = true;
      if (Module.calledRun) Module._bb_web_assets_arrived();
    });
  };
  late.font = function () {
    return fetchBytes('fonts/NotoSansCJK-Regular.ttc').then(function (buffer) {
      FS.writeFile('/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc', new Uint8Array(buffer), {canOwn: true});
      late.fontIn = true;
      if (Module.calledRun) Module._bb_web_fonts_arrived();
    });
  };
  // In the window a failed download is tried again, later and later, while the app waits in its
  // loading screen (a phone that lost its network for a moment gets there in the end).
  var patiently = function (what, step) {
    return new Promise(function (resolve) {
      var pause = 1000;
      var attempt = function () {
        step().then(resolve, function (error) {
          console.error('bubblebloom: fetching ' + what + ' failed (' + error.message + '); trying again');
          setTimeout(attempt, pause);
          pause = Math.min(2 * pause, 30000);
        });
      };
      attempt();
    });
  };
  // A picture, GIF or movie out of the app (WebGallery.cpp): the share sheet of the Web Share API
  // when asked and the browser can share such a file, else a download. The answer is 1 for the
  // share sheet, 0 for a download, -1 when neither could start. A share the user cancels is no
  // download; one the browser refuses (no user activation left, say) becomes one.
  // The parents' restore: the browser's file picker for a backup. The picked file is copied into
  // the page's memory file system and its path queued for the app (WebBackupShelf.cpp takes it
  // as a file dropped on the window). The picker opens only while the tap that asked for it
  // still counts as the person's gesture, which the frame after the tap is.
  Module.bbChosen = [];
  Module.bbChooseBackup = function (folder) {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.zip,application/zip';
    input.style.display = 'none';
    input.addEventListener('change', function () {
      var picked = input.files && input.files[0];
      input.remove();
      if (!picked) return;
      picked.arrayBuffer().then(function (buffer) {
        var path = folder + '/' + picked.name.replace(/[\/\\]/g, '_');
        try { FS.mkdirTree(folder); } catch (error) {}
        FS.writeFile(path, new Uint8Array(buffer));
        Module.bbChosen.push(path);
        console.log('bubblebloom: chose ' + picked.name + ' (' + buffer.byteLength + ' bytes)');
      }, function (error) {
        console.error('bubblebloom: ' + picked.name + ' could not be read: ' + error);
      });
    });
    document.body.appendChild(input);
    try {
      input.click();
    } catch (error) {
      console.error('bubblebloom: the file picker did not open: ' + error);
      input.remove();
      return 0;
    }
    return 1;
  };
  Module.bbDeliver = function (bytes, name, type, text, share) {
    var file;
    try {
      file = new File([bytes], name, {type: type});
    } catch (error) {
      console.error('bubblebloom: ' + name + ' could not be made a file: ' + error);
      return -1;
    }
    var download = function () {
      var url = URL.createObjectURL(file);
      var link = document.createElement('a');
      link.href = url;
      link.download = name;
      link.style.display = 'none';
      document.body.appendChild(link);
      link.click();
      link.remove();
      // The download has taken the bytes long before then.
      setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
      console.log('bubblebloom: downloading ' + name);
    };
    if (share && navigator.canShare && navigator.share) {
      var offer = text ? {files: [file], text: text} : {files: [file]};
      var can = false;
      try { can = navigator.canShare(offer); } catch (error) { can = false; }
      if (can) {
        navigator.share(offer).then(function () {
          console.log('bubblebloom: shared ' + name);
        }, function (error) {
          if (error.name === 'AbortError') return;
          console.error('bubblebloom: the share sheet did not open (' + error.name + '); downloading instead');
          download();
        });
        return 1;
      }
    }
    try {
      download();
    } catch (error) {
      console.error('bubblebloom: ' + name + ' could not be downloaded: ' + error);
      return -1;
    }
    return 0;
  };

  // The window's page only: sound and the system's back.
  var windowPage = function () {
    // Browsers start an AudioContext only after a tap or a key. SDL asks to be resumed on
    // mousedown, keydown and touchstart, but a touch on the canvas never becomes a mousedown
    // (SDL takes the touch itself) and touchstart does not count as the user's gesture, so the
    // page resumes SDL's context on the events that do, until it plays.
    var gestures = ['pointerdown', 'pointerup', 'touchend', 'mousedown', 'keydown'];
    var playing = false;
    var resume = function () {
      var context = Module.SDL2 && Module.SDL2.audioContext;
      if (!context || playing) return;
      context.resume().then(function () {
        if (context.state !== 'running' || playing) return;
        playing = true;
        gestures.forEach(function (type) { removeEventListener(type, resume, true); });
        console.log('bubblebloom: sound on');
      }, function () {});
    };
    gestures.forEach(function (type) { addEventListener(type, resume, true); });
    // The system's back (the browser's back button, the phone's back gesture) goes back in the
    // page's history. One entry of the page's own stands in front of the page: going back from it
    // gives the app its back key, and the entry is put back for the next time. Escape is SDL's own
    // back key already.
    history.pushState({bubblebloom: true}, '');
    addEventListener('popstate', function () {
      history.pushState({bubblebloom: true}, '');
      if (Module.calledRun && !(Module.bbEnded && Module.bbEnded.called)) {
        console.log('bubblebloom: back');
        Module._bb_web_back();
      }
    });
  };

  Module.bbFirstFrame = function () {
    console.log('bubblebloom: first frame');
    windowPage();
    if (Module.bbShowing) Module.bbShowing();
    patiently('the rest of the pictures', late.assets).then(function () {
      console.log('bubblebloom: the rest of the pictures is in');
      return patiently('the CJK font', late.font);
    }).then(function () {
      console.log('bubblebloom: the CJK font is in');
      if (Module.bbAllFetched) Module.bbAllFetched();
    });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // A script's run repeats the desktop's exactly, so it starts with every file in place.
    if (script !== null) {
      addRunDependency('bb-late');
      Promise.all([late.assets(), late.font()]).then(function () {
        removeRunDependency('bb-late');
      }, function (error) {
        say('script failed: 0: cannot fetch the rest of the files: ' + error.message);
      });
    }
    // Each step holds main back until it is done.
    addRunDependency('bb-store');
    var load = function () {
      FS.mkdirTree(dataDir);
      FS.mount(IDBFS, {}, dataDir);
      FS.syncfs(true, function (error) {
        if (error) console.error('bubblebloom: the saved work could not be read: ' + error);
        removeRunDependency('bb-store');
      });
    };
    // One tab at a time holds a store, as one copy of the desktop app holds its data folder:
    // two tabs would each send their own view of the folder and undo each other's saves. A page
    // being reloaded lets go as it unloads, so the new one waits a moment for it.
    if (navigator.locks) {
      var giveUp = new AbortController();
      var timer = setTimeout(function () { giveUp.abort(); }, 3000);
      navigator.locks.request('bubblebloom ' + dataDir, {signal: giveUp.signal}, function () {
        clearTimeout(timer);
        load();
        return new Promise(function () {});
      }).catch(function () {
        say('bubblebloom: Bubble Bloom is already open in another tab on this store. ' +
            'This tab stops and changes nothing.');
        if (Module.bbAlreadyOpen) Module.bbAlreadyOpen();
      });
    } else {
      load();
    }
    if (script !== null) {
      addRunDependency('bb-script');
      fetch(script, {cache: 'no-store'}).then(function (response) {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.text();
      }).then(function (text) {
        var path = '/run/' + script;
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, text);
        removeRunDependency('bb-script');
      }).catch(function (error) {
        say('script failed: 0: cannot fetch ' + script + ': ' + error.message);
      });
    }
  });
})();
