// The page around the game: the loading bar, the first tap (full screen,
// landscape, sound), errors shown on the page, and the offline cache.
var Module = {
  canvas: document.getElementById('canvas'),
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  setStatus: function (text) {
    // Emscripten reports "Downloading data... (done/total)" while fetching.
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
    var loading = document.getElementById('loading');
    if (m) loading.querySelector('.fill').style.width = (100 * m[1] / m[2]) + '%';
    if (text) loading.querySelector('.status').textContent = text.replace(/\s*\(.*\)/, '');
  },
  onRuntimeInitialized: function () { document.getElementById('loading').style.display = 'none'; },
  showNotice: function (text) {
    var n = document.getElementById('notice');
    n.textContent = text;
    n.style.display = 'block';
  },
};

window.addEventListener('error', function (e) { Module.showNotice('The game stopped: ' + e.message); });

// The first touch or click may ask for what browsers grant only to one.
function firstTap() {
  window.removeEventListener('pointerdown', firstTap, true);
  var root = document.documentElement;
  var landscape = function () {
    if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
  };
  if (matchMedia('(pointer: coarse)').matches && root.requestFullscreen)
    root.requestFullscreen({ navigationUI: 'hide' }).then(landscape, function () {});
  if (Module.resumeSound) Module.resumeSound();
}
window.addEventListener('pointerdown', firstTap, true);
window.addEventListener('touchend', function () { if (Module.resumeSound) Module.resumeSound(); }, true);

if ('serviceWorker' in navigator && location.protocol !== 'file:')
  navigator.serviceWorker.register('sw.js').catch(function (e) { console.warn('offline cache: ' + e); });
