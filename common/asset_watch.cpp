// asset_watch.cpp -- the files a running game loaded, watched through the platform's change
// notification on the data folder, and read again by their loaders when they change.
#include "common/asset_watch.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/report.h"
#include "platform/platform.h"

namespace {

struct Watched {
    std::string name;
    void* key;
    AssetReloader reload;
    int64_t size;
    int64_t time;  // last write, in nanoseconds where the system keeps them
};

bool s_on = false;
HANDLE s_change = INVALID_HANDLE_VALUE;
std::vector<Watched> s_watched;
bool s_reloading = false;  // a loader reading again must not note its file a second time

bool Stamp(const char* name, int64_t* size, int64_t* time) {
    struct stat st;
    if (stat(name, &st) != 0) return false;
    *size = (int64_t)st.st_size;
#if defined(_WIN32)
    *time = (int64_t)st.st_mtime;
#else
    *time = (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
#endif
    return true;
}

}  // namespace

void SetAssetWatch(bool on) {
    if (on == s_on) return;
    if (!on) {
        FindCloseChangeNotification(s_change);
        s_change = INVALID_HANDLE_VALUE;
        s_watched.clear();
        s_on = false;
        return;
    }
    s_change = FindFirstChangeNotificationA(".", FALSE,
                                            FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_FILE_NAME);
    if (s_change == INVALID_HANDLE_VALUE) {
        WriteProgramLine("the game's files cannot be watched here; they are read once");
        return;
    }
    s_on = true;
}

bool AssetWatchOn() {
    return s_on;
}

void WatchAsset(const char* fileName, void* key, AssetReloader reload) {
    if (!s_on || s_reloading || !fileName || !key) return;
    int64_t size = -1, time = -1;
    Stamp(fileName, &size, &time);
    for (Watched& w : s_watched)
        if (w.key == key && w.name == fileName) {
            w.size = size, w.time = time;
            return;
        }
    s_watched.push_back({fileName, key, reload, size, time});
}

void ForgetAsset(void* key) {
    for (auto it = s_watched.begin(); it != s_watched.end();)
        it = it->key == key ? s_watched.erase(it) : it + 1;
}

void ReloadChangedAssets() {
    if (!s_on || WaitForSingleObject(s_change, 0) != WAIT_OBJECT_0) return;
    FindNextChangeNotification(s_change);
    // By index: a loader may note or forget files meanwhile.
    for (size_t i = 0; i < s_watched.size(); i++) {
        int64_t size = -1, time = -1;
        if (!Stamp(s_watched[i].name.c_str(), &size, &time)) continue;  // gone for now: kept as it was
        if (size == s_watched[i].size && time == s_watched[i].time) continue;
        s_watched[i].size = size, s_watched[i].time = time;
        Watched w = s_watched[i];
        s_reloading = true;
        bool read = w.reload(w.name.c_str(), w.key);
        s_reloading = false;
        if (read) WriteProgramLine((w.name + " read again").c_str());
    }
}
