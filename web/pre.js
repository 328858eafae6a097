// Runs inside the game's module before it starts (linked with --pre-js): the game's folders in
// the browser's file system, and the stored progress read back from IndexedDB first.
Module.arguments = Module.arguments || ['--device'];
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.LATCHKEY_ROOT = '/game';   // the packed scenes, resources and pictures
  ENV.XDG_DATA_HOME = '/save';   // the store: /save/latchkey/prefs.json
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('saves');
  FS.syncfs(true, function (err) {
    // without IndexedDB (a private window in some browsers) the game runs, unsaved
    if (err) console.error('latchkey: stored progress not read: ' + err);
    removeRunDependency('saves');
  });
});
