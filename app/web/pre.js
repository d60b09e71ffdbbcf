// Runs inside prankhouse.js before the program starts: the command line
// from the page's URL, the settings store in IndexedDB, and the page API.
var Module = typeof Module !== 'undefined' ? Module : {};
// The program reads this very array when it starts, so it is filled in
// place once the store is mounted.
Module.arguments = [];

// A value as a notice quotes it: long ones are cut, so the notice stays small.
function quotedOption(name, value) {
  var text = name + '=' + value;
  return text.length > 80 ? text.slice(0, 79) + '…' : text;
}

// ?autoplay=1&level=N&ads=instant|none&dt=S&seed=N&quality=auto|high|low,
// as the command line's options (dt is --fixed-dt: game seconds per frame,
// whatever the frame took). Each option is checked alone: a bad one is left
// out, with a line in `problems`, and the others still count. `level` is the
// level asked for: it opens only once the store says it is unlocked
// (writeLevelScript); `quality`, with it, is stored as the graphics setting
// before the level opens.
Module.prankhouseArguments = function (query) {
  var params = new URLSearchParams(query);
  var args = ['--content', '/content', '--data-dir', '/data'];
  var problems = [], level = null, quality = null;
  var option = function (name, ok, expected, use) {
    var value = params.get(name);
    if (value === null) return;
    if (ok(value)) use(value);
    else problems.push('URL option ' + quotedOption(name, value) + ': expected ' + expected);
  };
  option('ads', function (v) { return v === 'instant' || v === 'none'; }, 'instant or none',
    function (v) { args.push('--ads', v); });
  option('level', function (v) { return /^[1-4]$/.test(v); }, 'a level from 1 to 4', function (v) {
    level = Number(v);
    // Empty until the program has read the store (writeLevelScript).
    FS.writeFile('/level.json', '{}');
    args.push('--script', '/level.json');
  });
  option('dt', function (v) { return /^\d*\.?\d+$/.test(v) && Number(v) >= 0.0001 && Number(v) <= 1; },
    'seconds from 0.0001 to 1', function (v) { args.push('--fixed-dt', v); });
  option('seed', function (v) { return /^\d{1,9}$/.test(v); }, 'a whole number',
    function (v) { args.push('--seed', v); });
  option('autoplay', function (v) { return v === '1' || v === '0'; }, '1 or 0',
    function (v) { if (v === '1') args.push('--autoplay', '--scene', '2'); });
  // The store's "Quality" values.
  var qualities = { auto: 0, high: 1, low: 2 };
  option('quality', function (v) { return qualities.hasOwnProperty(v); }, 'auto, high or low',
    function (v) { quality = qualities[v]; });
  return { args: args, problems: problems, level: level, quality: quality };
};

// Called by the program once the store is open, with the highest level
// unlocked: the level the URL asked for opens only if it is one of them.
Module.writeLevelScript = function (unlocked) {
  var level = Module.requestedLevel;
  if (level === null || level === undefined) return;
  var script = { prefs: { CurrentLevel: level }, scene: 2 };
  if (Module.requestedQuality !== null && Module.requestedQuality !== undefined)
    script.prefs.Quality = Module.requestedQuality;
  if (level > unlocked) {
    script = {};
    Module.showNotice('URL option level=' + level + ': that level is still locked');
  }
  FS.writeFile('/level.json', JSON.stringify(script));
};

// Writes reach IndexedDB one sync at a time; a write during a sync is
// carried by the next one. While IndexedDB is missing or refusing, the game
// plays on the copy in memory and the store hears that it cannot save.
(function () {
  var syncing = false, again = false, dirty = false;
  Module.storeFailing = false;
  // False when there is no IndexedDB to write to, or reading it failed:
  // writing then could replace the player's real progress with a fresh one.
  Module.storeWritable = false;
  var failing = function (on) {
    if (Module.storeFailing === on) return;
    Module.storeFailing = on;
    if (Module.calledRun) Module._prankhouseBackingFailed(on ? 1 : 0);
  };
  Module.syncStore = function () {
    dirty = true;
    if (!Module.storeWritable) return failing(true);
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        console.warn('settings store: saving to IndexedDB failed: ' + err);
        failing(true);
      } else if (!again) {
        dirty = false;
        failing(false);
      }
      if (again) { again = false; Module.syncStore(); }
    });
  };
  // True once every write so far has really reached IndexedDB.
  Module.storeSaved = function () { return !dirty && !syncing && !Module.storeFailing; };
})();

function indexedDbPresent() {
  try {
    return typeof indexedDB !== 'undefined' && indexedDB !== null;
  } catch (e) {
    return false;  // some browsers throw on reading it when storage is off
  }
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  var start = function () {
    var parsed = Module.prankhouseArguments(location.search);
    Module.requestedLevel = parsed.level;
    Module.requestedQuality = parsed.quality;
    parsed.problems.forEach(function (p) { console.warn(p); Module.showNotice(p); });
    Array.prototype.push.apply(Module.arguments, parsed.args);
  };
  if (!indexedDbPresent()) {
    console.warn('settings store: this browser offers no IndexedDB; progress stays in memory');
    Module.storeFailing = true;
    return start();
  }
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('settings-store');
  FS.syncfs(true, function (err) {
    if (err) {
      console.warn('settings store: reading IndexedDB failed; progress stays in memory: ' + err);
      Module.storeFailing = true;
    } else {
      Module.storeWritable = true;
    }
    start();
    removeRunDependency('settings-store');
  });
});

function audioContext() {
  return typeof AL !== 'undefined' && AL.currentCtx ? AL.currentCtx.audioCtx : null;
}

// Browsers keep sound off until the page is touched or clicked; while the
// page is hidden or covered it stays off.
Module.resumeSound = function () {
  var ctx = audioContext();
  if (ctx && ctx.state !== 'running' && !Module.pageHeld) ctx.resume();
};
Module.suspendSound = function () {
  var ctx = audioContext();
  if (ctx && ctx.state === 'running') ctx.suspend();
};

window.prankhouse = {
  coins: function () { return Module._prankhouseCoins(); },
  unlocked: function () { return Module._prankhouseUnlocked(); },
  saved: function () { return Module.storeSaved(); },
  // {scene, level, paused}: level is null off a level.
  state: function () { return JSON.parse(UTF8ToString(Module._prankhouseState())); },
  // The AudioContext's state ("running", "suspended"), or null before sound starts.
  sound: function () { var ctx = audioContext(); return ctx ? ctx.state : null; },
};
