// Runs inside prankhouse.js before the program starts: the command line
// from the page's URL, the settings store in IndexedDB, and the page API.
var Module = typeof Module !== 'undefined' ? Module : {};
// The program reads this very array when it starts, so it is filled in
// place once the store is mounted.
Module.arguments = [];

// ?autoplay=1&level=N&ads=instant|none&dt=S&seed=N, as the command line's
// options (dt is --fixed-dt: game seconds per frame, whatever the frame took).
Module.prankhouseArguments = function (query) {
  var params = new URLSearchParams(query);
  var args = ['--content', '/content', '--data-dir', '/data'];
  var ads = params.get('ads');
  if (ads !== null) {
    if (ads !== 'instant' && ads !== 'none') throw new Error('URL option ads=' + ads + ': expected instant or none');
    args.push('--ads', ads);
  }
  var level = params.get('level');
  if (level !== null) {
    if (!/^[1-4]$/.test(level)) throw new Error('URL option level=' + level + ': expected a level from 1 to 4');
    FS.writeFile('/level.json', JSON.stringify({ prefs: { CurrentLevel: Number(level) }, scene: 2 }));
    args.push('--script', '/level.json');
  }
  var dt = params.get('dt');
  if (dt !== null) {
    if (!/^\d*\.?\d+$/.test(dt) || Number(dt) < 0.0001 || Number(dt) > 1)
      throw new Error('URL option dt=' + dt + ': expected seconds from 0.0001 to 1');
    args.push('--fixed-dt', dt);
  }
  var seed = params.get('seed');
  if (seed !== null) {
    if (!/^\d{1,9}$/.test(seed)) throw new Error('URL option seed=' + seed + ': expected a whole number');
    args.push('--seed', seed);
  }
  if (params.get('autoplay') === '1') args.push('--autoplay', '--scene', '2');
  return args;
};

// Writes reach IndexedDB one sync at a time; a write during a sync is
// carried by the next one. A failed sync is logged and the game goes on.
(function () {
  var syncing = false, again = false;
  Module.syncStore = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('settings store: saving to IndexedDB failed: ' + err);
      if (again) { again = false; Module.syncStore(); }
    });
  };
  // True once every write so far is in IndexedDB.
  Module.storeSaved = function () { return !syncing && !again; };
})();

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('settings-store');
  FS.syncfs(true, function (err) {
    if (err) console.warn('settings store: reading IndexedDB failed, starting fresh: ' + err);
    var args;
    try {
      args = Module.prankhouseArguments(location.search);
    } catch (e) {
      args = Module.prankhouseArguments('');
      console.warn(e.message);
      if (Module.showNotice) Module.showNotice(e.message);
    }
    Array.prototype.push.apply(Module.arguments, args);
    removeRunDependency('settings-store');
  });
});

// Browsers keep sound off until the page is touched or clicked.
Module.resumeSound = function () {
  if (typeof AL !== 'undefined' && AL.currentCtx && AL.currentCtx.audioCtx.state !== 'running')
    AL.currentCtx.audioCtx.resume();
};

window.prankhouse = {
  coins: function () { return Module._prankhouseCoins(); },
  unlocked: function () { return Module._prankhouseUnlocked(); },
  saved: function () { return Module.storeSaved(); },
};
