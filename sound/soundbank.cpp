// soundbank.cpp -- loading the sound list and its WAV files into buffers on one shared device.
#include "sound/soundbank.h"

#include <cstdio>
#include <cstdint>
#include <cstring>
#include <new>

#include "common/asset_watch.h"
#include "common/files.h"
#include "common/report.h"
#include "common/program.h"
#include "display/device_internal.h"

IDirectSound* SoundBank::device = nullptr;
int16_t SoundBank::instanceCount = 0;

namespace {

constexpr int kMaxSounds = 100;
constexpr int kLineBytes = 256;
constexpr int kMinNameLength = 3;
// The list is read no further than the bytes that kMaxSounds of the longest names (one read of
// kLineBytes - 1 characters) take with a CR LF each: a list of few names followed by a huge
// stretch of anything else is not read to its end.
constexpr long kMaxListBytes = (long)kMaxSounds * (kLineBytes - 1 + 2);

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

// Whether the rest of the list holds nothing but spaces and line ends, looked at no further than
// another kMaxListBytes (past that, it holds something the list's bound stopped).
bool OnlyBlanksLeft(FILE* file) {
    for (long i = 0; i < kMaxListBytes; i++) {
        int c = getc(file);
        if (c == EOF) return true;
        if (c != '\n' && c != '\r' && c != ' ' && c != '\t') return false;
    }
    return false;
}

// What the game does without the file a sound box is about, for its line on standard error.
const char* SoundFailureConsequence(int code) {
    switch (code) {
        case kSoundOpenList:
            return "the game goes on without sound";
        case kSoundOpenWav:
            return "the game goes on without that sound";
    }
    return nullptr;
}

// The name of a WAV format tag, for the line that says a sound's format is not one the bank plays.
const char* FormatTagName(WORD tag) {
    switch (tag) {
        case WAVE_FORMAT_PCM:
            return "PCM";
        case 2:
            return "Microsoft ADPCM";
        case 3:
            return "IEEE float";
        case 6:
            return "A-law";
        case 7:
            return "mu-law";
        case 0x11:
            return "IMA ADPCM";
        case 0x55:
            return "MPEG layer 3";
        case 0xFFFE:
            return "extensible";
    }
    return "an unknown format";
}

// Whether the file's first chunk, just descended into, is RIFF of form WAVE.
bool IsRiffWave(const MMCKINFO& parent) {
    return parent.ckid == mmioFOURCC('R', 'I', 'F', 'F') && parent.fccType == mmioFOURCC('W', 'A', 'V', 'E');
}

// Notes that a sound's format is not one the bank plays, naming the format.
void NoteFormatNotPlayed(const char* fileName, const WAVEFORMATEX* format) {
    char channels[16];
    std::snprintf(channels, sizeof channels, "%u channels", (unsigned)format->nChannels);
    const char* layout = format->nChannels == 1 ? "mono" : format->nChannels == 2 ? "stereo" : channels;
    NoteLoadFailure(fileName, "a format the bank does not play (%s, %u bits, %s, %u Hz)",
                    FormatTagName(format->wFormatTag), (unsigned)format->wBitsPerSample, layout,
                    (unsigned)format->nSamplesPerSec);
}

char* CopyText(const char* text) {
    size_t length = strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy) memcpy(copy, text, length + 1);
    return copy;
}

// Where a chunk's data ends, which may lie past its parent or the file: 64-bit, so that a size
// near 4 GiB cannot wrap around.
int64_t ChunkEnd(const MMCKINFO& chunk) {
    return (int64_t)chunk.dwDataOffset + chunk.cksize;
}

// Walks the sub-chunks from offset to end (the parent's end, or the file's if that comes first)
// one at a time, each entered with a plain mmioDescend and left with mmioAscend, until one has the
// identifier id. The platform's own search (MMIO_FINDCHUNK) is not used: a size that runs
// backwards makes some platforms' search go round for ever. A chunk that does not end inside its
// parent ends the walk, as its size cannot lead to the next chunk; only the samples (mayBeCut) are
// taken from a chunk cut short.
bool FindSubChunk(HMMIO file, const MMCKINFO& parent, int64_t offset, int64_t end, FOURCC id, bool mayBeCut,
                  MMCKINFO* found) {
    if (mmioSeek(file, (LONG)offset, SEEK_SET) != (LONG)offset) return false;
    while (offset + 8 <= end) {
        MMCKINFO chunk = {};
        if (mmioDescend(file, &chunk, &parent, 0) != MMSYSERR_NOERROR) return false;
        bool inside = ChunkEnd(chunk) <= end;
        if (chunk.ckid == id && (inside || mayBeCut)) {
            *found = chunk;
            return true;
        }
        if (!inside || mmioAscend(file, &chunk, 0) != MMSYSERR_NOERROR) return false;
        offset = ChunkEnd(chunk) + (chunk.cksize & 1);
    }
    return false;
}

// Reads the "fmt " chunk the file stands in into a new format block from GlobalAlloc, or gives
// null when the chunk is short or declares more extra bytes than it holds; the cause is noted.
WAVEFORMATEX* ReadFormatChunk(const char* fileName, HMMIO file, MMCKINFO* chunk) {
    if (chunk->cksize < 16) {
        NoteLoadFailure(fileName, "a format chunk of %u bytes, too short", (unsigned)chunk->cksize);
        return nullptr;
    }
    WAVEFORMATEX head = {};
    if (mmioRead(file, reinterpret_cast<HPSTR>(&head), 16) != 16) {
        NoteLoadFailure(fileName, "format chunk outside the file");
        return nullptr;
    }
    WORD extra = 0;
    // A non-PCM "fmt " of only 16 bytes has no cbSize field: it counts as 0 rather than reading
    // into the next chunk.
    if (head.wFormatTag != WAVE_FORMAT_PCM && chunk->cksize >= 18) {
        if (mmioRead(file, reinterpret_cast<HPSTR>(&extra), 2) != 2 || 18u + extra > chunk->cksize) {
            NoteLoadFailure(fileName, "format chunk outside the file");
            return nullptr;
        }
    }
    auto* format = static_cast<WAVEFORMATEX*>(GlobalAlloc(GMEM_ZEROINIT, 18u + extra));
    if (!format) return nullptr;
    memcpy(format, &head, 16);
    format->cbSize = extra;
    if (extra != 0 && mmioRead(file, reinterpret_cast<HPSTR>(format) + 18, extra) != extra) {
        GlobalFree(format);
        return nullptr;
    }
    mmioAscend(file, chunk, 0);
    return format;
}

// Copies up to size bytes from the file's read buffer into dest, refilling it as it runs dry.
DWORD CopySamples(HMMIO file, BYTE* dest, DWORD size) {
    MMIOINFO info = {};
    if (mmioGetInfo(file, &info, 0) != MMSYSERR_NOERROR) return 0;
    DWORD copied = 0;
    // What the file's buffer holds goes over at once, a buffer at a time.
    while (copied < size) {
        if (info.pchNext == info.pchEndRead) {
            if (mmioAdvance(file, &info, MMIO_READ) != MMSYSERR_NOERROR) break;
            if (info.pchNext == info.pchEndRead) break;  // end of file
        }
        DWORD held = (DWORD)(info.pchEndRead - info.pchNext);
        DWORD run = size - copied < held ? size - copied : held;
        std::memcpy(dest + copied, info.pchNext, run);
        info.pchNext += run;
        copied += run;
    }
    mmioSetInfo(file, &info, 0);
    return copied;
}

// The size of the "data" chunk, with the file positioned at its samples, or 0 with the cause noted
// beside. "data" is looked for from the first sub-chunk, so it may stand before "fmt ". A size
// beyond what the file holds must not become a buffer of that size.
DWORD FindSamples(const char* fileName, HMMIO file, const MMCKINFO& parent, int64_t end, LONG fileEnd) {
    MMCKINFO chunk = {};
    DWORD size = 0;
    bool found = false;
    if (FindSubChunk(file, parent, (int64_t)parent.dwDataOffset + 4, end, mmioFOURCC('d', 'a', 't', 'a'),
                     true, &chunk)) {
        found = true;
        size = chunk.cksize;
        if (ChunkEnd(chunk) > fileEnd) size = (DWORD)(fileEnd - chunk.dwDataOffset);
        if (mmioSeek(file, (LONG)chunk.dwDataOffset, SEEK_SET) < 0) size = 0;
    }
    if (size == 0) NoteLoadFailure(fileName, found ? "an empty data chunk" : "no data chunk");
    return size;
}

// A new buffer of size bytes in format, filled from the file's position, or null with the cause
// noted beside.
IDirectSoundBuffer* FilledBuffer(const char* fileName, HMMIO file, IDirectSound* device, WAVEFORMATEX* format,
                                 DWORD size) {
    DSBUFFERDESC desc = {};
    desc.dwSize = DSBUFFERDESC_SIZE;
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
    desc.dwBufferBytes = size;
    desc.lpwfxFormat = format;
    IDirectSoundBuffer* buffer = nullptr;
    HRESULT created = device->CreateSoundBuffer(&desc, &buffer, nullptr);
    if (created != DS_OK || !buffer) {
        NoteFormatNotPlayed(fileName, format);
        return nullptr;
    }

    LPVOID part1 = nullptr, part2 = nullptr;
    DWORD length1 = 0, length2 = 0;
    if (buffer->Lock(0, size, &part1, &length1, &part2, &length2, 0) != DS_OK || !part1) {
        NoteLoadFailure(fileName, "its buffer could not be filled");
        buffer->Release();
        return nullptr;
    }
    DWORD copied = CopySamples(file, static_cast<BYTE*>(part1), length1 < size ? length1 : size);
    buffer->Unlock(part1, copied, nullptr, 0);
    if (copied == 0) {
        NoteLoadFailure(fileName, "no samples in its data chunk");
        buffer->Release();
        return nullptr;
    }
    return buffer;
}

// Fills a new buffer with the "data" chunk, or leaves it null with the cause noted beside. The
// file is positioned in the parent chunk and stays open.
IDirectSoundBuffer* LoadWaveData(const char* fileName, HMMIO file, IDirectSound* device) {
    MMCKINFO parent = {};
    if (mmioDescend(file, &parent, nullptr, 0) != MMSYSERR_NOERROR) {
        NoteLoadFailure(fileName, "not a RIFF WAVE file");
        return nullptr;
    }
    // The sub-chunks start where the descent left off (after a form type); they end with the
    // parent, or with the file when that is shorter.
    LONG subChunks = mmioSeek(file, 0, SEEK_CUR);
    LONG fileEnd = mmioSeek(file, 0, SEEK_END);
    if (subChunks < 0 || fileEnd < 0) {
        NoteLoadFailure(fileName, "unreadable (it cannot be searched)");
        return nullptr;
    }
    int64_t end = ChunkEnd(parent) < fileEnd ? ChunkEnd(parent) : fileEnd;

    MMCKINFO chunk = {};
    if (!FindSubChunk(file, parent, subChunks, end, mmioFOURCC('f', 'm', 't', ' '), false, &chunk)) {
        NoteLoadFailure(fileName, IsRiffWave(parent) ? "no format chunk" : "not a RIFF WAVE file");
        return nullptr;
    }
    WAVEFORMATEX* format = ReadFormatChunk(fileName, file, &chunk);
    if (!format) return nullptr;
    DWORD size = FindSamples(fileName, file, parent, end, fileEnd);
    IDirectSoundBuffer* buffer = size ? FilledBuffer(fileName, file, device, format, size) : nullptr;
    GlobalFree(format);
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
    for (int i = 0; i < count; i++) ForgetAsset(&buffers[i]);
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
    // A name whose copy cannot be had stays null: its sound is absent and keeps its number.
    char* names[kMaxSounds];
    int kept = 0;
    char line[kLineBytes];
    // Lines after the hundredth kept name are ignored, so they are not read either; nor is
    // anything after kMaxListBytes. A list that never ends (or a huge one) is then left unread.
    // Either bound that stops the read before the list's end says so, when more than blank lines
    // are left: the names after it are not the game's.
    bool tooMany = false, tooLong = false;
    while (!feof(file)) {
        long at = ftell(file);
        tooMany = kept == kMaxSounds;
        tooLong = at >= kMaxListBytes;
        if (tooMany || tooLong || at < 0 || !ReadListLine(file, line)) break;
        if (strlen(line) >= (size_t)kMinNameLength) names[kept++] = CopyText(line);
    }
    if ((tooMany || tooLong) && !OnlyBlanksLeft(file)) {
        if (tooMany)
            NoteLoadFailure(listFileName, "more than %d names", kMaxSounds);
        else
            NoteLoadFailure(listFileName, "longer than the %ld bytes read of it", kMaxListBytes);
        WriteLoadFailureLine(tooMany ? "the game goes on without the names after the hundredth"
                                     : "the game goes on without the names after them");
    }
    fclose(file);

    buffers = new (std::nothrow) IDirectSoundBuffer*[kept]();
    count = buffers ? (int16_t)kept : 0;
    for (int i = 0; i < kept; i++) {
        if (i < count && names[i]) LoadWave(names[i], (int16_t)i);
        delete[] names[i];
    }
}

// Without a device the file is still opened, so that a missing file is still reported; the sound
// stays absent either way.
void SoundBank::LoadWave(const char* fileName, int16_t index) {
    ClearLoadFailure();
    HMMIO file = mmioOpenA(const_cast<LPSTR>(fileName), nullptr, MMIO_ALLOCBUF | MMIO_READ);
    if (!file) {
        NoteOpenFailure(fileName);
        ReportSoundError(kSoundOpenWav);
        return;
    }
    // A damaged file shows no box: the sound is just absent, and a line says why.
    if (device && index >= 0 && index < count) {
        buffers[index] = LoadWaveData(fileName, file, device);
        if (!buffers[index]) WriteLoadFailureLine("the game goes on without that sound");
        if (buffers[index] && AssetWatchOn()) WatchAsset(fileName, &buffers[index], ReloadSound);
    }
    mmioClose(file, 0);
}

// A watched sound whose file changed: read into a new buffer, which replaces the sound's only when
// the file was read whole; a file broken or still being written keeps the last good sound.
bool ReloadSound(const char* fileName, void* slot) {
    IDirectSoundBuffer** sound = static_cast<IDirectSoundBuffer**>(slot);
    ClearLoadFailure();
    HMMIO file = mmioOpenA(const_cast<LPSTR>(fileName), nullptr, MMIO_ALLOCBUF | MMIO_READ);
    IDirectSoundBuffer* fresh = nullptr;
    if (!file) {
        NoteOpenFailure(fileName);
    } else {
        if (SoundBank::device) fresh = LoadWaveData(fileName, file, SoundBank::device);
        mmioClose(file, 0);
    }
    if (!fresh || LoadFailure()[0]) {
        if (fresh) fresh->Release();
        if (!LoadFailure()[0]) NoteLoadFailure(fileName, "could not be read");
        WriteLoadFailureLine("the last good sound stays");
        return false;
    }
    if (*sound) {
        (*sound)->Stop();
        (*sound)->Release();
    }
    *sound = fresh;
    return true;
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
    WriteBoxLine(text, "Game Failed.", SoundFailureConsequence(code));
    // Like every box while the display is up: over the desktop's surface, with the cursor shown
    // for it and hidden again afterwards, since the game goes on full screen.
    if (g_directDraw) g_directDraw->FlipToGDISurface();
    ShowCursor(TRUE);
    MessageBoxA(GetFocus(), "Game Failed.", g_errorCaption, MB_OK);
    ShowCursor(FALSE);
}
