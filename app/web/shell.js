// The page around the game: the loading bar, full screen and landscape by
// touch, the pause while the page is hidden or turned, notices and errors
// shown on the page, and the offline cache.
var BUILD = document.querySelector('meta[name="prankhouse-build"]').content;
var lastError = '';

// A failure that stops the game: the loading cover says what happened.
function showFailure(text) {
  var loading = document.getElementById('loading');
  loading.style.display = 'flex';
  loading.classList.add('failed');
  loading.querySelector('.status').textContent = text;
}

var Module = {
  canvas: document.getElementById('canvas'),
  print: function (text) { console.log(text); },
  printErr: function (text) {
    console.warn(text);
    lastError = text;
  },
  // Every file of one page comes from one build: the offline cache keeps
  // each build's files apart by this mark.
  locateFile: function (path) { return path + '?build=' + BUILD; },
  setStatus: function (text) {
    // Emscripten reports "Downloading data... (done/total)" while fetching.
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
    var loading = document.getElementById('loading');
    if (loading.classList.contains('failed')) return;
    if (m) loading.querySelector('.fill').style.width = (100 * m[1] / m[2]) + '%';
    if (text) loading.querySelector('.status').textContent = text.replace(/\s*\(.*\)/, '');
  },
  onRuntimeInitialized: function () { document.getElementById('loading').style.display = 'none'; },
  onAbort: function (what) {
    showFailure((Module.calledRun ? 'The game stopped: ' : 'The game could not start: ') + (lastError || what));
  },
  // The program could not start (its reason is the last line it wrote).
  startFailed: function () { showFailure('The game could not start: ' + (lastError || 'unknown error')); },
  // Heard only when the program ended without running its frames.
  onExit: function (status) { if (status !== 0) Module.startFailed(); },
  // One line more in the notice box; the box closes with its ✕.
  showNotice: function (text) {
    var box = document.getElementById('notice');
    var line = document.createElement('div');
    line.textContent = text;
    box.querySelector('.lines').appendChild(line);
    box.style.display = 'flex';
  },
  // The pad's rumble, as the phone's vibration; a browser without it (or
  // that refuses it before a tap) simply stays still.
  vibrate: function (ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  },
  openLink: function (url) {
    // No handle back to this page for the opened one.
    window.open(url, '_blank', 'noopener,noreferrer');
    return true;
  },
};

// The notch, rounded corners and home bar, as env(safe-area-inset-*) gives
// them in CSS pixels: left, top, right, bottom. Read afresh with the first
// of each frame's four questions.
(function () {
  var probe = document.getElementById('safe'), insets = [0, 0, 0, 0];
  Module.safeInset = function (side) {
    if (side === 0) {
      var style = getComputedStyle(probe);
      insets = [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom].map(parseFloat);
    }
    return insets[side] || 0;
  };
})();

document.querySelector('#notice .close').addEventListener('click', function () {
  var box = document.getElementById('notice');
  box.style.display = 'none';
  box.querySelector('.lines').textContent = '';
});

window.addEventListener('error', function (e) { Module.showNotice('The game stopped: ' + e.message); });

// Browsers grant full screen only from the end of a tap, and may refuse it
// once: every tap asks until it is granted. A phone then locks landscape.
function askFullscreen() {
  var root = document.documentElement;
  if (!matchMedia('(pointer: coarse)').matches || !root.requestFullscreen || document.fullscreenElement) return;
  root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
    ['touchend', 'pointerup', 'click'].forEach(function (t) { window.removeEventListener(t, askFullscreen, true); });
    var phone = Math.min(screen.width, screen.height) < 600;
    if (phone && screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
  }, function () {});
}
['touchend', 'pointerup', 'click'].forEach(function (t) { window.addEventListener(t, askFullscreen, true); });
window.addEventListener('touchend', function () { if (Module.resumeSound) Module.resumeSound(); }, true);

// Hidden, or covered by "Turn your phone": the game presses its pause and
// the sound stops until the page is back.
function coverUp() { return getComputedStyle(document.getElementById('turn')).display !== 'none'; }
function holdIfAway() {
  if (!Module.calledRun || !Module._prankhouseHold) return;
  var away = document.hidden || coverUp();
  if (away === !!Module.pageHeld) return;
  Module.pageHeld = away;
  Module._prankhouseHold(away ? 1 : 0);
  if (away) Module.suspendSound(); else Module.resumeSound();
}
document.addEventListener('visibilitychange', holdIfAway);
window.addEventListener('resize', holdIfAway);
Module.postRun = [holdIfAway];

// The canvas's backing store takes at most 2 device pixels per CSS pixel:
// a ratio-3 phone would fill 2.25 times the pixels for a picture the eye
// barely tells apart. The game reads the ratio through devicePixelRatio
// (its window sizes the canvas by it), so the page's own reading is capped;
// a browser whose ratio cannot be redefined draws at its own.
(function capPixelRatio(cap) {
  var own = Object.getOwnPropertyDescriptor(window, 'devicePixelRatio');
  if (!own || !own.get || !own.configurable) return;
  Object.defineProperty(window, 'devicePixelRatio', {
    configurable: true,
    get: function () { return Math.min(cap, own.get.call(window)); }
  });
})(2);

// A new device pixel ratio alone (a zoom, a move to another screen) sends
// no resize, nor always a media query change: each animation frame looks,
// and a change resizes the canvas's backing store.
(function watchPixelRatio(last) {
  requestAnimationFrame(function () {
    if (devicePixelRatio !== last) window.dispatchEvent(new Event('resize'));
    watchPixelRatio(devicePixelRatio);
  });
})(devicePixelRatio);

function canDraw() {
  try {
    return !!(window.WebGL2RenderingContext && document.createElement('canvas').getContext('webgl2'));
  } catch (e) {
    return false;
  }
}

if (canDraw()) {
  var program = document.createElement('script');
  program.src = 'prankhouse.js?build=' + BUILD;
  program.async = true;
  document.body.appendChild(program);
} else {
  showFailure('This browser cannot draw the game: WebGL2 is off or missing. ' +
    'Turn on hardware acceleration in the browser\'s settings, or update the browser, then reload.');
}

// Each load asks whether the site has a new build: browsers may not check
// by themselves for a day. A new one installs meanwhile and runs on the next load.
if ('serviceWorker' in navigator && location.protocol !== 'file:')
  navigator.serviceWorker.register('sw.js').then(function (r) { return r.update(); })
    .catch(function (e) { console.warn('offline cache: ' + e); });
