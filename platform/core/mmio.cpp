// mmio.cpp -- read-only buffered RIFF files: chunk walking, reads, seeks, and the read buffer
// handed out through mmioGetInfo. Whatever sizes a file declares, nothing is read past its end
// or outside the buffer; offsets are worked out in 64 bits.
#include "platform/mmio.h"
#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "platform/probe/faults.h"
#include "posix/regular_file.h"
#include "platform/core/live.h"

namespace {

// Reads, seeks and chunk walks all work on one heap buffer per open file. SeekTo only moves the
// position; the file itself is read in Refill, which ReadBytes calls once the buffered bytes are
// used up and mmioAdvance calls on request. mmioDescend and mmioAscend go through the same
// helpers, so walking chunks and plain reads share one position. A caller that walks the exposed
// buffer by pointer has to hand pchNext back through mmioSetInfo or mmioAdvance before the handle
// knows how far it got.
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr DWORD kShareModes = 0x00000070;
// Caps the buffer size a caller may ask for: a cchBuffer of 4 MiB gets 1 MiB.
constexpr LONG kMaxBuffer = 1 << 20;
constexpr FOURCC kRiff = mmioFOURCC('R', 'I', 'F', 'F');
constexpr FOURCC kList = mmioFOURCC('L', 'I', 'S', 'T');

}  // namespace

// The file's bytes from bufferOffset on are held in buffer[0 .. valid); the position is
// bufferOffset + next, with next never beyond valid.
struct HMMIO__ {
    FILE* file = nullptr;
    int64_t fileSize = 0;
    DWORD openFlags = 0;
    bool exposesBuffer = false;  // opened with MMIO_ALLOCBUF or a buffer size: GetInfo shows it
    std::unique_ptr<char[]> buffer;
    LONG bufferSize = 0;
    // After a seek past the end this lies beyond fileSize, with valid at 0.
    int64_t bufferOffset = 0;
    LONG valid = 0;
    LONG next = 0;
};

namespace {

int64_t Position(const HMMIO__* h) {
    return h->bufferOffset + h->next;
}

// Refills the buffer from the current position; false on a read error (end of file is no error).
bool Refill(HMMIO__* h) {
    // Taken before the fields below change, since the position is computed from them.
    int64_t at = Position(h);
    h->bufferOffset = at;
    h->next = 0;
    h->valid = 0;
    // Leaves valid at 0, which ReadBytes takes as the end of the file.
    if (at >= h->fileSize) return true;
    if (fseeko(h->file, (off_t)at, SEEK_SET) != 0) return false;
    int64_t wanted = h->fileSize - at;
    if (wanted > h->bufferSize) wanted = h->bufferSize;
    size_t got = fread(h->buffer.get(), 1, (size_t)wanted, h->file);
    h->valid = (LONG)got;
    // A short count without a stream error still succeeds; valid then holds what really came.
    return got == (size_t)wanted || !ferror(h->file);
}

// Touches no file data. The upper bound is inclusive: with bufferOffset 100 and valid 50, a seek
// to 150 sets next to 50, and the next read finds the buffer used up and refills from 150.
bool SeekTo(HMMIO__* h, int64_t at) {
    if (at < 0 || at > LONG_MAX) return false;
    if (at >= h->bufferOffset && at <= h->bufferOffset + h->valid) {
        h->next = (LONG)(at - h->bufferOffset);
    } else {
        h->bufferOffset = at;
        h->valid = 0;
        h->next = 0;
    }
    return true;
}

// Gives the bytes copied, fewer at the end of the file and 0 when already there. An error gives -1
// only if nothing was copied before it.
LONG ReadBytes(HMMIO__* h, char* out, LONG bytes) {
    LONG done = 0;
    while (done < bytes) {
        if (h->next == h->valid) {
            if (!Refill(h)) return done > 0 ? done : -1;
            if (h->valid == 0) break;  // end of file
        }
        LONG n = h->valid - h->next;
        if (n > bytes - done) n = bytes - done;
        memcpy(out + done, h->buffer.get() + h->next, (size_t)n);
        h->next += n;
        done += n;
    }
    return done;
}

bool ReadDword(HMMIO__* h, DWORD* value) {
    BYTE b[4];
    if (ReadBytes(h, reinterpret_cast<char*>(b), 4) != 4) return false;
    *value = (DWORD)b[0] | (DWORD)b[1] << 8 | (DWORD)b[2] << 16 | (DWORD)b[3] << 24;
    return true;
}

// The first flag set in this order decides. The RIFF and LIST searches compare the form type, not
// the caller's ckid, and with no flag the very next chunk matches.
bool Matches(const MMCKINFO& found, const MMCKINFO& wanted, UINT flags) {
    if (flags & MMIO_FINDCHUNK) return found.ckid == wanted.ckid;
    if (flags & MMIO_FINDRIFF) return found.ckid == kRiff && found.fccType == wanted.fccType;
    if (flags & MMIO_FINDLIST) return found.ckid == kList && found.fccType == wanted.fccType;
    return true;
}

// One past the last valid byte is allowed: that is where a caller stands who has used up the whole
// buffer.
bool InsideBuffer(const HMMIO__* h, const char* p) {
    return p && p >= h->buffer.get() && p <= h->buffer.get() + h->valid;
}

}  // namespace

HMMIO mmioOpenA(LPSTR fileName, LPMMIOINFO info, DWORD flags) {
    if (info) info->wErrorRet = 0;
    auto fail = [info](MMRESULT code) -> HMMIO {
        if (info) info->wErrorRet = code;
        return nullptr;
    };
    if (PlatformFault(FaultPoint::kMmioOpen)) return fail(MMIOERR_CANNOTOPEN);
    // Reading is all this layer does; custom I/O procedures are not supported, so a '+' in the
    // name is just part of the name.
    if (!fileName || (flags & ~(MMIO_ALLOCBUF | kShareModes)) != 0) return fail(MMIOERR_CANNOTOPEN);
    if (info && (info->fccIOProc || info->pIOProc)) return fail(MMIOERR_CANNOTOPEN);
    LONG size = MMIO_DEFAULTBUFFER;
    if (info && info->cchBuffer > 0) size = info->cchBuffer < kMaxBuffer ? info->cchBuffer : kMaxBuffer;

    // Opened without blocking (a FIFO would wait for a writer) and taken only as a regular file.
    int fd = OpenNonBlocking(fileName, O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT) PlatformInputFileOpened(fileName, -1);
        return fail(MMIOERR_FILENOTFOUND);
    }
    struct stat st;
    FILE* file = RegularStream(fd, "rb", &st);
    if (!file) return fail(MMIOERR_CANNOTOPEN);
    // The file is already open here, so a refusal must close it, though the caller sees the same
    // code as for a missing file.
    if (!PlatformInputFileOpened(fileName, fileno(file))) {
        fclose(file);
        return fail(MMIOERR_FILENOTFOUND);
    }
    // mmioSeek and the info offsets give positions as LONG, so a file too long for that is
    // refused.
    if (st.st_size > LONG_MAX) {
        fclose(file);
        return fail(MMIOERR_CANNOTOPEN);
    }
    auto* h = new (std::nothrow) HMMIO__;
    // Skipped when the handle could not be allocated, so a null memory stands for either failure.
    char* memory = h ? new (std::nothrow) char[size] : nullptr;
    if (!memory) {
        delete h;
        fclose(file);
        return fail(MMIOERR_OUTOFMEMORY);
    }
    h->file = file;
    h->fileSize = st.st_size;
    h->openFlags = flags;
    h->exposesBuffer = (flags & MMIO_ALLOCBUF) || (info && info->cchBuffer > 0);
    h->buffer.reset(memory);
    h->bufferSize = size;
    // Counted only once nothing can fail any more; mmioClose takes it off again.
    g_live.mmioFiles++;
    return h;
}

// Scans from the current position, which must be at a chunk header. On success the position is at
// the chunk's data, or past the type for RIFF and LIST: for a RIFF at 0, dwDataOffset is 8 and the
// position 12. When nothing is found, *chunk is unchanged but the position stays where the scan
// stopped.
MMRESULT mmioDescend(HMMIO h, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags) {
    if (!h) return MMSYSERR_INVALHANDLE;
    if (!chunk) return MMSYSERR_INVALPARAM;
    // The scan never leaves the parent, nor the file.
    int64_t end = h->fileSize;
    if (parent) {
        int64_t parentEnd = (int64_t)parent->dwDataOffset + parent->cksize;
        if (parentEnd < end) end = parentEnd;
    }
    // Copied because chunk is both the search key and the result.
    const MMCKINFO wanted = *chunk;
    for (;;) {
        int64_t start = Position(h);
        if (start + 8 > end) return MMIOERR_CHUNKNOTFOUND;
        MMCKINFO found = {};
        if (!ReadDword(h, &found.ckid) || !ReadDword(h, &found.cksize)) return MMIOERR_CHUNKNOTFOUND;
        found.dwDataOffset = (DWORD)(start + 8);
        bool hasType = found.ckid == kRiff || found.ckid == kList;
        // With no room in the file for a type, fccType stays 0 and the scan goes on.
        if (hasType && start + 12 <= h->fileSize && !ReadDword(h, &found.fccType))
            return MMIOERR_CHUNKNOTFOUND;
        if (Matches(found, wanted, flags)) {
            *chunk = found;
            return MMSYSERR_NOERROR;
        }
        // Chunks are padded to an even length: one at 12 with cksize 5 is followed by one at 12 +
        // 8 + 5 + 1 = 26. The type of a RIFF or LIST is already counted in cksize.
        int64_t after = start + 8 + (int64_t)found.cksize + (found.cksize & 1);
        if (after > end || !SeekTo(h, after)) return MMIOERR_CHUNKNOTFOUND;
    }
}

// Works from the chunk's own numbers, not the position, so it does not matter how much of the
// chunk was read.
MMRESULT mmioAscend(HMMIO h, LPMMCKINFO chunk, UINT) {
    if (!h) return MMSYSERR_INVALHANDLE;
    if (!chunk) return MMSYSERR_INVALPARAM;
    int64_t after = (int64_t)chunk->dwDataOffset + chunk->cksize + (chunk->cksize & 1);
    return SeekTo(h, after) ? MMSYSERR_NOERROR : MMIOERR_CANNOTSEEK;
}

LONG mmioRead(HMMIO h, HPSTR buffer, LONG bytes) {
    if (!h || bytes < 0 || (!buffer && bytes > 0)) return -1;
    return ReadBytes(h, buffer, bytes);
}

LONG mmioSeek(HMMIO h, LONG offset, int origin) {
    if (!h) return -1;
    int64_t base;
    switch (origin) {
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = Position(h);
            break;
        case SEEK_END:
            base = h->fileSize;
            break;
        default:
            return -1;
    }
    // A target past the end of the file is accepted and later reads give 0; a negative one fails
    // and leaves the position alone.
    int64_t at = base + offset;
    return SeekTo(h, at) ? (LONG)at : -1;
}

MMRESULT mmioGetInfo(HMMIO h, LPMMIOINFO info, UINT) {
    if (!h) return MMSYSERR_INVALHANDLE;
    if (!info) return MMSYSERR_INVALPARAM;
    *info = MMIOINFO{};
    info->dwFlags = h->openFlags;
    info->hmmio = h;
    info->lBufOffset = (LONG)h->bufferOffset;
    info->lDiskOffset = (LONG)(h->bufferOffset + h->valid);
    if (h->exposesBuffer) {
        // The buffer is allocated once, at opening, so these pointers hold until mmioClose, but
        // any refill replaces the bytes behind them.
        char* base = h->buffer.get();
        info->cchBuffer = h->bufferSize;
        info->pchBuffer = base;
        info->pchNext = base + h->next;
        info->pchEndRead = base + h->valid;
        info->pchEndWrite = base;  // read-only: nothing may be written
    }
    return MMSYSERR_NOERROR;
}

// Refills the buffer from where the caller's pchNext stands; at end of file it still succeeds,
// with pchNext == pchEndRead.
MMRESULT mmioAdvance(HMMIO h, LPMMIOINFO info, UINT flags) {
    if (!h) return MMSYSERR_INVALHANDLE;
    if (!info) return MMSYSERR_INVALPARAM;
    if (!h->exposesBuffer) return MMIOERR_UNBUFFERED;
    if (flags & MMIO_WRITE) return MMIOERR_CANNOTREAD;
    if (!InsideBuffer(h, info->pchNext)) return MMIOERR_CANNOTREAD;
    // Refill starts at the position, so the caller's progress goes in first. With bufferOffset 0
    // and pchNext 8000 bytes in, the buffer then starts at file offset 8000, and bytes not yet
    // used are read again at its front.
    h->next = (LONG)(info->pchNext - h->buffer.get());
    bool ok = Refill(h);
    char* base = h->buffer.get();
    // Written back even when the refill failed, so that info agrees with the handle.
    info->pchNext = base + h->next;
    info->pchEndRead = base + h->valid;
    info->pchEndWrite = base;
    info->lBufOffset = (LONG)h->bufferOffset;
    info->lDiskOffset = (LONG)(h->bufferOffset + h->valid);
    return ok ? MMSYSERR_NOERROR : MMIOERR_CANNOTREAD;
}

MMRESULT mmioSetInfo(HMMIO h, LPCMMIOINFO info, UINT) {
    if (!h) return MMSYSERR_INVALHANDLE;
    if (!info) return MMSYSERR_INVALPARAM;
    // Only pchNext is taken from info. For a handle that does not show its buffer nothing changes,
    // and the call still succeeds.
    if (h->exposesBuffer) {
        if (!InsideBuffer(h, info->pchNext)) return MMSYSERR_INVALPARAM;
        h->next = (LONG)(info->pchNext - h->buffer.get());
    }
    return MMSYSERR_NOERROR;
}

MMRESULT mmioClose(HMMIO h, UINT) {
    if (!h) return MMSYSERR_INVALHANDLE;
    fclose(h->file);
    delete h;
    g_live.mmioFiles--;
    return MMSYSERR_NOERROR;
}
