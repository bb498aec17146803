// files.h -- test helpers: a fresh working directory per test, and files written byte by byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Makes a new empty directory and changes into it; on destruction changes back and removes it.
// Tests that read or write files (debug.txt, fixtures) use one so that parallel runs never meet.
class TestDir {
public:
    TestDir();
    ~TestDir();
    TestDir(const TestDir&) = delete;
    TestDir& operator=(const TestDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::string previous_;
};

// A directory of its own in the temporary folder, made on the first call and removed with all it
// holds when the process exits. For fuzz targets, whose working directory holds the fuzzer's
// corpus and must not change; they name their files by full path inside it. Aborts when it
// cannot be made.
const std::string& ScratchDir(const char* prefix);

using Bytes = std::vector<uint8_t>;

void WriteFile(const std::string& name, const Bytes& bytes);
void WriteFile(const std::string& name, const std::string& text);
// Writes size bytes as the file, replacing it; aborts when it cannot (a fuzz run is void then).
void WriteFileOrAbort(const std::string& name, const uint8_t* data, size_t size);
// The whole file, or an empty string when it does not exist.
std::string ReadFile(const std::string& name);
bool FileExists(const std::string& name);

// Little-endian appenders for building fixtures.
void Put16(Bytes& out, uint32_t value);
void Put32(Bytes& out, uint32_t value);
void PutText(Bytes& out, const char* text);  // the characters, without the terminator
