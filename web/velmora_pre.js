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

// The asset packages (scripts/web/pack.mjs): "VLMP", the index's length, the
// index (files as [path, offset, size], links as [copy, original]) and the
// files' bytes. Each file keeps its slice of the package's bytes, nothing is
// copied. The first package is in place before main starts; the page hands
// over the others as they arrive.
Module["velmoraUnpack"] = function (buffer) {
    var head = new DataView(buffer, 0, 8);
    if (head.getUint32(0, false) !== 0x564c4d50) throw new Error("not a Velmora package");
    var length = head.getUint32(4, true);
    var index = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 8, length)));
    var base = 8 + length;
    var place = function (path) {
        var dir = PATH.dirname("/" + path);
        if (dir !== "/") FS.mkdirTree(dir);
        return "/" + path;
    };
    index.files.forEach(function (f) {
        FS.writeFile(place(f[0]), new Uint8Array(buffer, base + f[1], f[2]), { canOwn: true });
    });
    index.links.forEach(function (l) {
        var copy = place(l[0]);
        if (!FS.analyzePath(copy).exists) FS.symlink("/" + l[1], copy);
    });
};

Module["preRun"].push(function () {
    if (!Module["velmoraFirstPackage"]) return;
    addRunDependency("velmora-package");
    Module["velmoraFirstPackage"].then(function (buffer) {
        Module["velmoraUnpack"](buffer);
        Module["setStatus"]("");
        removeRunDependency("velmora-package");
    }, function (e) {
        abort("the game's data could not be loaded (" + e + ")");
    });
});

// Whether this browser has seen the intro (the page then fetches it last).
Module["velmoraIntroSeen"] = function () {
    try {
        return FS.analyzePath(VELMORA_DATA_DIR + "/intro_seen.flag").exists;
    } catch (e) {
        return false;
    }
};
