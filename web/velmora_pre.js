// Runs inside velmora.js before the game's main. The per-user folder (the
// save, the audio settings, the intro marker) is a folder of the in-memory
// file system kept in the browser's IndexedDB: it is mounted and read back
// before main starts, and written out whenever the game changed a file
// there (the game calls Module.velmoraPersist after every write).
// The folder's path is also in src/platform/web_storage.h.
var VELMORA_DATA_DIR = "/velmora_data";
// One game per browser: the tab that holds this lock plays; another tab of
// the same site waits (and says so) until the first one is closed, so two
// puppies never write over each other's save.
var VELMORA_LOCK = "velmora-game";

// Tells the page (index.html) something the player must know; a page
// without that hook just logs it.
function velmoraTell(what, on) {
    if (Module["velmoraNotice"]) Module["velmoraNotice"](what, on);
    else console.warn("Velmora: " + what);
}

// Calls start() once this tab may play.
function velmoraOneGame(start) {
    var held = function () { return new Promise(function () {}); };  // until the page goes
    if (typeof navigator !== "undefined" && navigator.locks && navigator.locks.request) {
        navigator.locks.request(VELMORA_LOCK, { ifAvailable: true }, function (lock) {
            if (lock) {
                start();
                return held();
            }
            velmoraTell("elsewhere", true);
            return navigator.locks.request(VELMORA_LOCK, function () {
                velmoraTell("elsewhere", false);
                start();
                return held();
            });
        }).catch(function () { start(); });
        return;
    }
    if (typeof BroadcastChannel === "undefined") {
        start();
        return;
    }
    // Without locks (a page served over plain http from another machine):
    // the playing tab answers a new tab's question on a channel.
    var channel = new BroadcastChannel(VELMORA_LOCK);
    var playing = false;
    var answered = false;
    channel.onmessage = function (e) {
        if (e.data === "who" && playing) channel.postMessage("here");
        if (e.data === "here") answered = true;
    };
    var ask = function () {
        answered = false;
        channel.postMessage("who");
        setTimeout(function () {
            if (answered) {
                velmoraTell("elsewhere", true);
                setTimeout(ask, 1500);
                return;
            }
            velmoraTell("elsewhere", false);
            playing = true;
            start();
        }, 250);
    };
    ask();
}

Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
    FS.mkdir(VELMORA_DATA_DIR);
    FS.mount(IDBFS, {}, VELMORA_DATA_DIR);
    addRunDependency("velmora-data");
    velmoraOneGame(function () {
        FS.syncfs(true, function (err) {
            // Without storage (a private window that refuses IndexedDB, a
            // site whose storage is blocked) the game still runs; its files
            // then last until the page is closed, and the player is told.
            if (err) {
                console.warn("Velmora: saved files could not be read from this browser (" + err + ")");
                Module["velmoraStorageFailed"] = true;
                velmoraTell("storage", true);
            }
            removeRunDependency("velmora-data");
        });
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
            if (err) {
                console.warn("Velmora: saved files could not be written to this browser (" + err + ")");
                if (!Module["velmoraStorageFailed"]) {
                    Module["velmoraStorageFailed"] = true;
                    velmoraTell("storage", true);
                }
            }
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
