// asset_watch.cpp -- the files a running game loaded, watched through the platform's change
// notification on the data folder, and read again by their loaders when their contents change.
#include "common/asset_watch.h"

#include <cstdio>
#include <string>
#include <vector>

#include "common/files.h"
#include "common/report.h"
#include "platform/platform.h"

namespace {

struct Watched {
    std::string name;
    void* key;
    AssetReloader reload;
    uint64_t sum;  // of the contents last read: a file saved twice within the clock's grain differs
};

bool s_on = false;
HANDLE s_change = INVALID_HANDLE_VALUE;
std::vector<Watched> s_watched;
bool s_reloading = false;  // a loader reading again must not note its file a second time
constexpr uint64_t kNoFile = 0;

// FNV-1a over the file's bytes; kNoFile when it cannot be read (missing for a moment while an
// editor renames its copy over it).
uint64_t SumOf(const char* name) {
    FILE* file = OpenInputFile(name, "rb");
    if (!file) return kNoFile;
    uint64_t sum = 14695981039346656037ull;
    unsigned char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        for (size_t i = 0; i < n; i++) sum = (sum ^ buffer[i]) * 1099511628211ull;
    std::fclose(file);
    return sum == kNoFile ? 1 : sum;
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
    uint64_t sum = SumOf(fileName);
    for (Watched& w : s_watched)
        if (w.key == key && w.name == fileName) {
            w.sum = sum;
            return;
        }
    s_watched.push_back({fileName, key, reload, sum});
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
        uint64_t sum = SumOf(s_watched[i].name.c_str());
        if (sum == kNoFile || sum == s_watched[i].sum) continue;  // gone for now, or as it was
        s_watched[i].sum = sum;
        Watched w = s_watched[i];
        s_reloading = true;
        bool read = w.reload(w.name.c_str(), w.key);
        s_reloading = false;
        if (read) WriteProgramLine((w.name + " read again").c_str());
    }
}
