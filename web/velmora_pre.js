// Runs inside velmora.js before the game's main. The per-user folder (the
// save, the audio settings, the intro marker) is a folder of the in-memory
// file system kept in the browser's IndexedDB: it is mounted and read back
// before main starts, and written out whenever the game changed a file
// there (the game calls Module.velmoraPersist after every write).
// The folder's path is also in src/platform/web_storage.h.
var VELMORA_DATA_DIR = "/velmora_data";

Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
    FS.mkdir(VELMORA_DATA_DIR);
    FS.mount(IDBFS, {}, VELMORA_DATA_DIR);
    addRunDependency("velmora-data");
    FS.syncfs(true, function (err) {
        // Without storage (a private window that refuses IndexedDB) the game
        // still runs; its files then last until the page is closed.
        if (err) console.warn("Velmora: saved files could not be read from this browser (" + err + ")");
        removeRunDependency("velmora-data");
    });
});

(function () {
    var writing = false;
    var again = false;
    var waiting = [];
    function settle() {
        var w = waiting;
        waiting = [];
        w.forEach(function (resolve) { resolve(); });
    }
    // One write-out at a time; changes made while one runs go out with the
    // next, started as soon as it ends.
    Module["velmoraPersist"] = function () {
        if (writing) {
            again = true;
            return;
        }
        writing = true;
        FS.syncfs(false, function (err) {
            writing = false;
            if (err) console.warn("Velmora: saved files could not be written to this browser (" + err + ")");
            if (again) {
                again = false;
                Module["velmoraPersist"]();
            } else {
                settle();
            }
        });
    };
    // Resolves once every change so far is in the browser's storage.
    Module["velmoraStored"] = function () {
        return new Promise(function (resolve) {
            if (!writing) resolve();
            else waiting.push(resolve);
        });
    };
})();
