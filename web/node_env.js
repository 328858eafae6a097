// The engine tests under node see the process's environment (LATCHKEY_ROOT, TMPDIR, ...).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  for (var k in process.env) ENV[k] = process.env[k];
});
