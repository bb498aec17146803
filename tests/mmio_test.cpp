// mmio_test.cpp -- buffered RIFF reading: chunk walking, reads and seeks, the exposed read buffer.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"
#include "platform/hosts/testing/testhost.h"
#include "tests/support/files.h"
#include "tests/support/fixtures.h"

namespace {

constexpr FOURCC kRiff = mmioFOURCC('R', 'I', 'F', 'F');
constexpr FOURCC kList = mmioFOURCC('L', 'I', 'S', 'T');
constexpr FOURCC kWave = mmioFOURCC('W', 'A', 'V', 'E');
constexpr FOURCC kFmt = mmioFOURCC('f', 'm', 't', ' ');
constexpr FOURCC kData = mmioFOURCC('d', 'a', 't', 'a');

Bytes Form(const char* id, const char* type, const Bytes& children, uint32_t declared = UINT32_MAX) {
    Bytes data;
    PutText(data, type);
    data.insert(data.end(), children.begin(), children.end());
    Bytes out;
    PutText(out, id);
    Put32(out, declared == UINT32_MAX ? (uint32_t)data.size() : declared);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Pattern(size_t n) {
    Bytes out(n);
    for (size_t i = 0; i < n; i++) out[i] = (uint8_t)(i * 7 % 251);
    return out;
}

HMMIO Open(const char* name) {
    return mmioOpenA(const_cast<LPSTR>(name), nullptr, MMIO_ALLOCBUF | MMIO_READ);
}

class Mmio : public ::testing::Test {
protected:
    void TearDown() override {
        if (file) {
            EXPECT_EQ(mmioClose(file, 0), MMSYSERR_NOERROR);
        }
        EXPECT_EQ(PlatformLiveObjects().mmioFiles, 0);
    }
    void OpenBytes(const Bytes& bytes) {
        WriteFile("f.riff", bytes);
        file = Open("f.riff");
        ASSERT_NE(file, nullptr);
    }
    LONG Tell() { return mmioSeek(file, 0, SEEK_CUR); }

    TestDir dir;
    HMMIO file = nullptr;
};

TEST_F(Mmio, WalksChunksWithOddSizesAndPadBytes) {
    Bytes info = Form("LIST", "INFO", RiffChunk("ISFT", Bytes{'a', 'b', 'c', 'd', 'e'}));
    OpenBytes(Form("RIFF", "WAVE",
                   Cat({RiffChunk("odd ", Bytes{1, 2, 3}), RiffChunk("fmt ", Bytes(16, 9)), info,
                        RiffChunk("data", Bytes{4, 5, 6, 7, 8, 9, 10})})));

    MMCKINFO riff = {};
    ASSERT_EQ(mmioDescend(file, &riff, nullptr, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(riff.ckid, kRiff);
    EXPECT_EQ(riff.fccType, kWave);
    EXPECT_EQ(riff.dwDataOffset, 8u);  // the form type
    EXPECT_EQ(Tell(), 12);

    MMCKINFO fmt = {};
    fmt.ckid = kFmt;
    ASSERT_EQ(mmioDescend(file, &fmt, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(fmt.cksize, 16u);
    EXPECT_EQ(fmt.dwDataOffset, 12u + 8 + 3 + 1 + 8);  // past "odd " and its pad byte
    ASSERT_EQ(mmioAscend(file, &fmt, 0), MMSYSERR_NOERROR);

    MMCKINFO list = {};
    list.fccType = mmioFOURCC('I', 'N', 'F', 'O');
    ASSERT_EQ(mmioDescend(file, &list, &riff, MMIO_FINDLIST), MMSYSERR_NOERROR);
    EXPECT_EQ(list.ckid, kList);
    MMCKINFO isft = {};
    ASSERT_EQ(mmioDescend(file, &isft, &list, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(isft.cksize, 5u);
    char text[6] = {};
    EXPECT_EQ(mmioRead(file, text, 5), 5);
    EXPECT_STREQ(text, "abcde");
    mmioAscend(file, &isft, 0);
    EXPECT_EQ(Tell(), (LONG)(isft.dwDataOffset + 6));  // the pad byte is skipped
    mmioAscend(file, &list, 0);

    MMCKINFO data = {};
    data.ckid = kData;
    ASSERT_EQ(mmioDescend(file, &data, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(data.cksize, 7u);
    BYTE first = 0;
    mmioRead(file, reinterpret_cast<HPSTR>(&first), 1);
    EXPECT_EQ(first, 4);

    // Searching again from the first sub-chunk finds chunks before the current position.
    ASSERT_EQ(mmioSeek(file, (LONG)riff.dwDataOffset + 4, SEEK_SET), 12);
    fmt.ckid = kFmt;
    EXPECT_EQ(mmioDescend(file, &fmt, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    MMCKINFO none = {};
    none.ckid = mmioFOURCC('n', 'o', 'n', 'e');
    EXPECT_EQ(mmioDescend(file, &none, &riff, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
    mmioSeek(file, 0, SEEK_SET);
    MMCKINFO other = {};
    other.fccType = mmioFOURCC('A', 'V', 'I', ' ');
    EXPECT_EQ(mmioDescend(file, &other, nullptr, MMIO_FINDRIFF), MMIOERR_CHUNKNOTFOUND);
}

TEST_F(Mmio, FindChunkStopsAtTheParentsEnd) {
    // "data" lies in the file, but after the RIFF chunk that the search is confined to.
    OpenBytes(Cat({Form("RIFF", "WAVE", RiffChunk("fmt ", Bytes(16, 0))), RiffChunk("data", Bytes(4, 1))}));
    MMCKINFO riff = {};
    ASSERT_EQ(mmioDescend(file, &riff, nullptr, 0), MMSYSERR_NOERROR);
    MMCKINFO data = {};
    data.ckid = kData;
    EXPECT_EQ(mmioDescend(file, &data, &riff, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
    // Without a parent the search runs on to the end of the file.
    mmioSeek(file, 12, SEEK_SET);
    data.ckid = kData;
    EXPECT_EQ(mmioDescend(file, &data, nullptr, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(data.dwDataOffset, 12u + 24 + 8);
}

TEST_F(Mmio, SizesBeyondTheFileNeverReadPastIt) {
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"huge chunk before data", Form("RIFF", "WAVE", Cat({RiffChunk("junk", Bytes(4, 0), 0xFFFFFFF0u)}))},
        {"odd size that overflows 32 bits with its pad",
         Form("RIFF", "WAVE", RiffChunk("junk", Bytes(4, 0), 0xFFFFFFFFu))},
        {"RIFF larger than the file", Form("RIFF", "WAVE", RiffChunk("junk", Bytes(3, 0)), 0x7FFFFFF0u)},
        {"header cut short", Cat({Form("RIFF", "WAVE", Bytes{}), Bytes{'d', 'a', 't'}})},
        {"empty form", Form("RIFF", "WAVE", Bytes{})},
    };
    for (Case& c : cases) {
        OpenBytes(c.bytes);
        MMCKINFO riff = {};
        ASSERT_EQ(mmioDescend(file, &riff, nullptr, 0), MMSYSERR_NOERROR) << c.name;
        MMCKINFO data = {};
        data.ckid = kData;
        EXPECT_EQ(mmioDescend(file, &data, &riff, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND) << c.name;
        mmioClose(file, 0);
        file = nullptr;
    }
    // A chunk found may declare more than the file has; reading it stops at the end of the file.
    OpenBytes(Form("RIFF", "WAVE", RiffChunk("data", Bytes(10, 3), 5000)));
    MMCKINFO riff = {};
    mmioDescend(file, &riff, nullptr, 0);
    MMCKINFO data = {};
    data.ckid = kData;
    ASSERT_EQ(mmioDescend(file, &data, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(data.cksize, 5000u);
    char buffer[5000];
    EXPECT_EQ(mmioRead(file, buffer, 5000), 10);
    EXPECT_EQ(mmioRead(file, buffer, 5000), 0);
    // Ascending past the end is allowed; nothing more can be read there.
    EXPECT_EQ(mmioAscend(file, &data, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(mmioRead(file, buffer, 10), 0);
}

TEST_F(Mmio, AFileTooShortForAHeaderHasNoChunk) {
    OpenBytes(Bytes{'R', 'I', 'F', 'F', 0});
    MMCKINFO riff = {};
    EXPECT_EQ(mmioDescend(file, &riff, nullptr, 0), MMIOERR_CHUNKNOTFOUND);
}

TEST_F(Mmio, ReadsAndSeeks) {
    Bytes bytes = Pattern(20000);  // more than two read buffers
    OpenBytes(bytes);
    std::string got(20000, '\0');
    EXPECT_EQ(mmioRead(file, &got[0], 3), 3);
    EXPECT_EQ(mmioRead(file, &got[3], 19000), 19000);   // across refills
    EXPECT_EQ(mmioRead(file, &got[19003], 5000), 997);  // short near the end
    EXPECT_EQ(got, std::string(bytes.begin(), bytes.end()));
    EXPECT_EQ(mmioRead(file, &got[0], 1), 0);  // at the end
    EXPECT_EQ(mmioRead(file, &got[0], -1), -1);
    EXPECT_EQ(mmioRead(file, nullptr, 1), -1);

    EXPECT_EQ(mmioSeek(file, 100, SEEK_SET), 100);
    EXPECT_EQ(mmioSeek(file, 50, SEEK_CUR), 150);
    char c = 0;
    mmioRead(file, &c, 1);
    EXPECT_EQ((uint8_t)c, bytes[150]);
    EXPECT_EQ(mmioSeek(file, -1, SEEK_END), 19999);
    mmioRead(file, &c, 1);
    EXPECT_EQ((uint8_t)c, bytes[19999]);
    EXPECT_EQ(mmioSeek(file, 10, SEEK_END), 20010);  // past the end is allowed
    EXPECT_EQ(mmioRead(file, &c, 1), 0);
    EXPECT_EQ(mmioSeek(file, -30000, SEEK_CUR), -1);
    EXPECT_EQ(mmioSeek(file, 0, 7), -1);
    EXPECT_EQ(Tell(), 20010);  // a failed seek leaves the position alone
}

TEST_F(Mmio, ReadBufferLoopAcrossRefills) {
    Bytes bytes = Pattern(20000);
    OpenBytes(bytes);
    char skipped[10];
    ASSERT_EQ(mmioRead(file, skipped, 10), 10);

    MMIOINFO info = {};
    ASSERT_EQ(mmioGetInfo(file, &info, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(info.cchBuffer, MMIO_DEFAULTBUFFER);
    EXPECT_EQ(info.lBufOffset + (info.pchNext - info.pchBuffer), 10);
    Bytes got;
    int refills = 0;
    for (;;) {
        if (info.pchNext == info.pchEndRead) {
            ASSERT_EQ(mmioAdvance(file, &info, MMIO_READ), MMSYSERR_NOERROR);
            refills++;
            if (info.pchNext == info.pchEndRead) break;  // the end of the file, reported as success
        }
        ASSERT_LE(info.pchEndRead - info.pchBuffer, info.cchBuffer);
        got.push_back((uint8_t)*info.pchNext++);
    }
    EXPECT_EQ(got, Bytes(bytes.begin() + 10, bytes.end()));
    EXPECT_GE(refills, 3);
    // Advancing again at the end still succeeds and still has nothing.
    EXPECT_EQ(mmioAdvance(file, &info, MMIO_READ), MMSYSERR_NOERROR);
    EXPECT_EQ(info.pchNext, info.pchEndRead);
    ASSERT_EQ(mmioSetInfo(file, &info, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(Tell(), 20000);
}

TEST_F(Mmio, SetInfoHandsThePositionBack) {
    Bytes bytes = Pattern(100);
    OpenBytes(bytes);
    char c = 0;
    mmioRead(file, &c, 1);  // fills the buffer
    MMIOINFO info = {};
    mmioGetInfo(file, &info, 0);
    info.pchNext += 4;
    mmioSetInfo(file, &info, 0);
    mmioRead(file, &c, 1);
    EXPECT_EQ((uint8_t)c, bytes[5]);
    // A pointer outside the buffer is refused, not followed.
    mmioGetInfo(file, &info, 0);
    info.pchNext = info.pchEndRead + 1;
    EXPECT_NE(mmioSetInfo(file, &info, 0), MMSYSERR_NOERROR);
    EXPECT_NE(mmioAdvance(file, &info, MMIO_READ), MMSYSERR_NOERROR);
    EXPECT_EQ(Tell(), 6);
}

TEST_F(Mmio, OpenRefusesWhatItCannotRead) {
    WriteFile("a+b.wav", Bytes{1, 2, 3});
    // A '+' is part of the name, not the mark of a custom I/O procedure.
    file = Open("a+b.wav");
    EXPECT_NE(file, nullptr);

    MMIOINFO info = {};
    EXPECT_EQ(mmioOpenA(const_cast<LPSTR>("missing.wav"), &info, MMIO_READ), nullptr);
    EXPECT_EQ(info.wErrorRet, MMIOERR_FILENOTFOUND);
    EXPECT_EQ(mmioOpenA(const_cast<LPSTR>("a+b.wav"), nullptr, MMIO_WRITE), nullptr);
    EXPECT_EQ(mmioOpenA(const_cast<LPSTR>("a+b.wav"), nullptr, MMIO_READWRITE), nullptr);
    EXPECT_EQ(mmioOpenA(const_cast<LPSTR>("."), nullptr, MMIO_READ), nullptr);  // a directory
    EXPECT_EQ(mmioOpenA(nullptr, nullptr, MMIO_READ), nullptr);
    TestFailCall("mmioOpenA", 1);
    EXPECT_EQ(Open("a+b.wav"), nullptr);
    EXPECT_EQ(PlatformLiveObjects().mmioFiles, 1);
}

// Only regular files open, and finding out never blocks: a FIFO would wait in open() for a writer,
// and /dev/zero never ends. A test that hung here is ended by the alarm.
TEST_F(Mmio, OpenTakesOnlyRegularFilesWithoutBlocking) {
    ASSERT_EQ(mkfifo("pipe.wav", 0600), 0);
    ASSERT_EQ(symlink("/dev/zero", "zero.wav"), 0);
    ASSERT_EQ(symlink("/dev/urandom", "random.wav"), 0);
    WriteFile("real.wav", Bytes{1, 2, 3, 4});
    ASSERT_EQ(symlink("real.wav", "link.wav"), 0);
    alarm(10);
    for (const char* name : {"pipe.wav", "zero.wav", "random.wav"}) {
        MMIOINFO info = {};
        EXPECT_EQ(mmioOpenA(const_cast<LPSTR>(name), &info, MMIO_ALLOCBUF | MMIO_READ), nullptr) << name;
        EXPECT_EQ(info.wErrorRet, MMIOERR_CANNOTOPEN) << name;
    }
    // A link to a regular file is that file.
    file = Open("link.wav");
    alarm(0);
    ASSERT_NE(file, nullptr);
    char got[4] = {};
    EXPECT_EQ(mmioRead(file, got, 4), 4);
    EXPECT_EQ(got[3], 4);
    EXPECT_EQ(PlatformLiveObjects().mmioFiles, 1);
}

TEST_F(Mmio, AnUnbufferedFileHasNoBufferToAdvance) {
    WriteFile("f.riff", Pattern(10));
    file = mmioOpenA(const_cast<LPSTR>("f.riff"), nullptr, MMIO_READ);
    ASSERT_NE(file, nullptr);
    MMIOINFO info = {};
    EXPECT_EQ(mmioGetInfo(file, &info, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(info.pchBuffer, nullptr);
    EXPECT_EQ(mmioAdvance(file, &info, MMIO_READ), MMIOERR_UNBUFFERED);
    char got[10];
    EXPECT_EQ(mmioRead(file, got, 10), 10);  // plain reads work all the same
}

}  // namespace
