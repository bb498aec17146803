// soundbank.cpp -- loading the sound list and its WAV files into buffers on one shared device.
#include "sound/soundbank.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/files.h"
#include "app/winmain.h"
#include "display/device.h"

IDirectSound* SoundBank::device = nullptr;
int16_t SoundBank::instanceCount = 0;

namespace {

constexpr int kMaxSounds = 100;
constexpr int kLineBytes = 256;
constexpr int kMinNameLength = 3;

const char* SoundErrorText(int code) {
    switch (code) {
        case kSoundInitDirectSound:
            return "Couldn't init DirectSound";
        case kSoundCooperativeLevel:
            return "Couldn't init DirectSound Cooperative level!";
        case kSoundOpenList:
            return "Couldn't open sound list!";
        case kSoundOpenWav:
            return "Couldn't open WAV file!";
    }
    return nullptr;
}

// One read of at most 255 characters of the list, as a text-mode stream gives it: a carriage
// return standing before a line feed is dropped, also when the two fall on either side of the
// read's limit. Then the first line feed is cut off.
bool ReadListLine(FILE* file, char* line) {
    if (!fgets(line, kLineBytes, file)) return false;
    size_t length = strlen(line);
    if (length > 0 && line[length - 1] == '\r') {
        int next = getc(file);
        if (next == '\n') {
            line[length - 1] = '\n';
        } else if (next != EOF) {
            ungetc(next, file);
        }
    } else if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
        line[length - 2] = '\n';
        line[length - 1] = '\0';
    }
    char* feed = strchr(line, '\n');
    if (feed) *feed = '\0';
    return true;
}

char* CopyText(const char* text) {
    size_t length = strlen(text);
    char* copy = static_cast<char*>(malloc(length + 1));
    if (copy) memcpy(copy, text, length + 1);
    return copy;
}

// The bytes of the open file from offset on: a "data" chunk never gets more than this.
DWORD BytesLeftFrom(HMMIO file, DWORD offset) {
    LONG end = mmioSeek(file, 0, SEEK_END);
    LONG back = mmioSeek(file, (LONG)offset, SEEK_SET);
    if (end < 0 || back < 0 || (DWORD)end <= offset) return 0;
    return (DWORD)end - offset;
}

// Reads the "fmt " chunk into a new format block from GlobalAlloc, or gives null when the chunk is
// missing, short, or declares more extra bytes than it holds.
WAVEFORMATEX* ReadFormatChunk(HMMIO file, MMCKINFO* parent) {
    MMCKINFO chunk = {};
    chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(file, &chunk, parent, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) return nullptr;
    if (chunk.cksize < 16) return nullptr;
    WAVEFORMATEX head = {};
    if (mmioRead(file, reinterpret_cast<HPSTR>(&head), 16) != 16) return nullptr;
    WORD extra = 0;
    // A non-PCM "fmt " of only 16 bytes has no cbSize field: it counts as 0 rather than reading
    // into the next chunk.
    if (head.wFormatTag != WAVE_FORMAT_PCM && chunk.cksize >= 18) {
        if (mmioRead(file, reinterpret_cast<HPSTR>(&extra), 2) != 2) return nullptr;
        if (18u + extra > chunk.cksize) return nullptr;
    }
    auto* format = static_cast<WAVEFORMATEX*>(GlobalAlloc(GMEM_ZEROINIT, 18u + extra));
    if (!format) return nullptr;
    memcpy(format, &head, 16);
    format->cbSize = extra;
    if (extra != 0 && mmioRead(file, reinterpret_cast<HPSTR>(format) + 18, extra) != extra) {
        GlobalFree(format);
        return nullptr;
    }
    mmioAscend(file, &chunk, 0);
    return format;
}

// Copies up to size bytes from the file's read buffer into dest, refilling it as it runs dry.
DWORD CopySamples(HMMIO file, BYTE* dest, DWORD size) {
    MMIOINFO info = {};
    if (mmioGetInfo(file, &info, 0) != MMSYSERR_NOERROR) return 0;
    DWORD copied = 0;
    for (; copied < size; copied++) {
        if (info.pchNext == info.pchEndRead) {
            if (mmioAdvance(file, &info, MMIO_READ) != MMSYSERR_NOERROR) break;
            if (info.pchNext == info.pchEndRead) break;  // end of file
        }
        dest[copied] = static_cast<BYTE>(*info.pchNext++);
    }
    mmioSetInfo(file, &info, 0);
    return copied;
}

// Fills a new buffer with the "data" chunk, or leaves it null. The file is positioned in the
// parent chunk and stays open.
IDirectSoundBuffer* LoadWaveData(HMMIO file, IDirectSound* device) {
    MMCKINFO parent = {};
    if (mmioDescend(file, &parent, nullptr, 0) != MMSYSERR_NOERROR) return nullptr;
    WAVEFORMATEX* format = ReadFormatChunk(file, &parent);
    if (!format) return nullptr;

    MMCKINFO chunk = {};
    chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
    DWORD size = 0;
    if (mmioSeek(file, (LONG)(parent.dwDataOffset + 4), SEEK_SET) >= 0 &&
        mmioDescend(file, &chunk, &parent, MMIO_FINDCHUNK) == MMSYSERR_NOERROR) {
        // A size in the file beyond what the file holds must not become a buffer of that size.
        size = chunk.cksize;
        DWORD left = BytesLeftFrom(file, chunk.dwDataOffset);
        if (left < size) size = left;
    }
    if (size == 0) {
        GlobalFree(format);
        return nullptr;
    }

    DSBUFFERDESC desc = {};
    desc.dwSize = DSBUFFERDESC_SIZE;
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = size;
    desc.lpwfxFormat = format;
    IDirectSoundBuffer* buffer = nullptr;
    HRESULT created = device->CreateSoundBuffer(&desc, &buffer, nullptr);
    GlobalFree(format);
    if (created != DS_OK || !buffer) return nullptr;

    LPVOID part1 = nullptr, part2 = nullptr;
    DWORD length1 = 0, length2 = 0;
    if (buffer->Lock(0, size, &part1, &length1, &part2, &length2, 0) != DS_OK || !part1) {
        buffer->Release();
        return nullptr;
    }
    DWORD copied = CopySamples(file, static_cast<BYTE*>(part1), length1 < size ? length1 : size);
    buffer->Unlock(part1, copied, nullptr, 0);
    if (copied == 0) {
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

}  // namespace

SoundBank::SoundBank(const char* listFileName) : buffers(nullptr), count(0) {
    instanceCount++;
    if (instanceCount == 1) InitDirectSound();
    LoadList(listFileName);
}

// Stops every sound, then releases the buffers (last made first) before the last bank lets go
// of the device, so nothing of the bank outlives it.
SoundBank::~SoundBank() {
    StopAll();
    for (int i = count - 1; i >= 0; i--) {
        if (buffers[i]) {
            buffers[i]->Release();
            buffers[i] = nullptr;
        }
    }
    instanceCount--;
    if (instanceCount == 0 && device) {
        device->Release();
        device = nullptr;
    }
    delete[] buffers;
}

void SoundBank::InitDirectSound() {
    if (DirectSoundCreate(nullptr, &device, nullptr) != DS_OK) {
        device = nullptr;
        ReportSoundError(kSoundInitDirectSound);
        return;
    }
    if (device->SetCooperativeLevel(g_mainWindow, DSSCL_NORMAL) != DS_OK)
        ReportSoundError(kSoundCooperativeLevel);
}

void SoundBank::LoadList(const char* listFileName) {
    FILE* file = OpenInputFile(listFileName, "r");
    if (!file) {
        ReportSoundError(kSoundOpenList);
        return;
    }
    char* names[kMaxSounds];
    int kept = 0;
    char line[kLineBytes];
    // Lines after the hundredth kept name are ignored, so they are not read either: a list that
    // never ends (or a huge one) is then left unread.
    while (kept < kMaxSounds && !feof(file)) {
        if (!ReadListLine(file, line)) break;
        if (strlen(line) >= (size_t)kMinNameLength) {
            names[kept] = CopyText(line);
            if (names[kept]) kept++;
        }
    }
    fclose(file);

    buffers = new (std::nothrow) IDirectSoundBuffer*[kept]();
    count = buffers ? (int16_t)kept : 0;
    for (int i = 0; i < kept; i++) {
        if (i < count) LoadWave(names[i], (int16_t)i);
        free(names[i]);
    }
}

// Without a device the file is still opened, so that a missing file is still reported; the sound
// stays absent either way.
void SoundBank::LoadWave(const char* fileName, int16_t index) {
    HMMIO file = mmioOpenA(const_cast<LPSTR>(fileName), nullptr, MMIO_ALLOCBUF | MMIO_READ);
    if (!file) {
        ReportSoundError(kSoundOpenWav);
        return;
    }
    if (device && index >= 0 && index < count) buffers[index] = LoadWaveData(file, device);
    mmioClose(file, 0);
}

IDirectSoundBuffer* SoundBank::Buffer(int16_t n) const {
    if (!buffers || n < 1 || n > count) return nullptr;
    return buffers[n - 1];
}

void SoundBank::Play(int16_t n) {
    if (IDirectSoundBuffer* buffer = Buffer(n)) {
        buffer->SetCurrentPosition(0);
        buffer->Play(0, 0, 0);
    }
}

void SoundBank::PlayLooped(int16_t n) {
    if (IDirectSoundBuffer* buffer = Buffer(n)) {
        buffer->SetCurrentPosition(0);
        buffer->Play(0, 0, DSBPLAY_LOOPING);
    }
}

void SoundBank::Stop(int16_t n) {
    if (IDirectSoundBuffer* buffer = Buffer(n)) buffer->Stop();
}

void SoundBank::StopAll() {
    for (int i = 0; i < count; i++)
        if (buffers[i]) buffers[i]->Stop();
}

int32_t SoundBank::IsPlaying(int16_t n) {
    DWORD status = 0;
    if (IDirectSoundBuffer* buffer = Buffer(n)) buffer->GetStatus(&status);
    return (int32_t)(status & DSBSTATUS_PLAYING);
}

int32_t SoundBank::IsLooping(int16_t n) {
    DWORD status = 0;
    if (IDirectSoundBuffer* buffer = Buffer(n)) buffer->GetStatus(&status);
    return (int32_t)(status & DSBSTATUS_LOOPING);
}

void SoundBank::SetPan(int16_t n, int32_t pan) {
    if (IDirectSoundBuffer* buffer = Buffer(n)) buffer->SetPan(pan);
}

void SoundBank::GetPan(int16_t n, LONG* out) {
    if (IDirectSoundBuffer* buffer = Buffer(n)) buffer->GetPan(out);
}

void SoundBank::SetVolume(int16_t n, int32_t volume) {
    if (IDirectSoundBuffer* buffer = Buffer(n)) buffer->SetVolume(volume);
}

void SoundBank::GetVolume(int16_t n, LONG* out) {
    if (IDirectSoundBuffer* buffer = Buffer(n)) buffer->GetVolume(out);
}

void SoundBank::SetFrequency(int16_t n, uint32_t frequency) {
    if (IDirectSoundBuffer* buffer = Buffer(n)) buffer->SetFrequency(frequency);
}

void SoundBank::GetFrequency(int16_t n, DWORD* out) {
    if (IDirectSoundBuffer* buffer = Buffer(n)) buffer->GetFrequency(out);
}

void ReportSoundError(int code) {
    const char* text = SoundErrorText(code);
    if (!text) return;
    snprintf(g_errorCaption, sizeof g_errorCaption, "%s", text);
    // Like every box while the display is up: over the desktop's surface, with the cursor shown
    // for it and hidden again afterwards, since the game goes on full screen.
    if (g_directDraw) g_directDraw->FlipToGDISurface();
    ShowCursor(TRUE);
    MessageBoxA(GetFocus(), "Game Failed.", g_errorCaption, MB_OK);
    ShowCursor(FALSE);
}
