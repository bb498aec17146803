// web_saved.cpp -- saved files in the browser: the program writes them into a folder of the
// page's file system, which lives only as long as the page; each file written is copied into the
// page's localStorage (as base64), and the next visit of the same page puts them back.
#include <emscripten.h>

#include <cstdio>

#include "platform/hosts/host.h"
#include "platform/hosts/web/web_host.h"
#include "platform/support/program.h"

// The storage's entries of this page: "saved:" and the page's folder (so that two games served
// side by side keep their own), then the file's name.
EM_JS(void, web_restore_saved, (const char* folder), {
    var dir = UTF8ToString(folder);
    try {
        FS.mkdirTree(dir);
    } catch (e) {
    }
    var prefix = 'saved:' + location.pathname.substring(0, location.pathname.lastIndexOf('/') + 1) + ':';
    try {
        for (var i = 0; i < localStorage.length; i++) {
            var key = localStorage.key(i);
            if (key.indexOf(prefix) != 0) continue;
            var text = atob(localStorage.getItem(key));
            var bytes = new Uint8Array(text.length);
            for (var j = 0; j < text.length; j++) bytes[j] = text.charCodeAt(j);
            FS.writeFile(dir + '/' + key.substring(prefix.length), bytes);
        }
    } catch (e) {
        err("the storage of the page could not be read: " + e);
    }
});

EM_JS(int, web_store_saved, (const char* folder, const char* name), {
    var prefix = 'saved:' + location.pathname.substring(0, location.pathname.lastIndexOf('/') + 1) + ':';
    try {
        var bytes = FS.readFile(UTF8ToString(folder) + '/' + UTF8ToString(name));
        var text = "";
        for (var i = 0; i < bytes.length; i++) text += String.fromCharCode(bytes[i]);
        localStorage.setItem(prefix + UTF8ToString(name), btoa(text));
        return 1;
    } catch (e) {
        return 0;
    }
});

void WebRestoreSavedFiles(const char* folder) {
    web_restore_saved(folder);
}

void HostSavedFileWritten(const char* folder, const char* name) {
    if (!web_store_saved(folder, name))
        std::fprintf(stderr, "%s: %s: kept only until the page closes (the page's storage refused it)\n",
                     PlatformProgramName(), name);
}
