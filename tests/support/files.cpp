// files.cpp -- the test helpers of files.h.
#include "tests/support/files.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Gives tests a private place for files and builds file contents byte by byte. A TestDir moves the
// whole process into a new directory, so relative names passed to the read and write helpers land
// there until its destructor moves back. ScratchDir leaves the working directory alone and hands
// out one shared path for the life of the process. The Put helpers append to a buffer that
// WriteFile can then store.
TestDir::TestDir() {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) throw std::runtime_error("getcwd failed");
    previous_ = cwd;
    std::string pattern = (std::filesystem::temp_directory_path() / "seagame-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    if (chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
}

TestDir::~TestDir() {
    // Leave the directory before removing it; a failure is only reported, because a destructor
    // must not throw.
    if (chdir(previous_.c_str()) != 0) std::perror("chdir");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::string& name, const Bytes& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
}

void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << text;
}

void WriteFileOrAbort(const std::string& name, const uint8_t* data, size_t size) {
    FILE* file = std::fopen(name.c_str(), "wb");
    // An empty file skips fwrite, so data may be null when size is 0. The result of fclose counts
    // too, since buffered bytes may only reach the disk there.
    if (!file || (size && std::fwrite(data, 1, size, file) != size) || std::fclose(file) != 0) std::abort();
}

namespace {

std::string s_scratchDir;

void RemoveScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(s_scratchDir, ignored);
}

}  // namespace

const std::string& ScratchDir(const char* prefix) {
    // Only the first call's prefix has an effect; later calls return the same directory.
    if (s_scratchDir.empty()) {
        std::error_code error;
        std::filesystem::path base = std::filesystem::temp_directory_path(error);
        std::string pattern = (base / (std::string(prefix) + ".XXXXXX")).string();
        // mkdtemp replaces the six X characters in place, so pattern holds the real path
        // afterwards.
        if (error || !mkdtemp(pattern.data())) std::abort();
        s_scratchDir = pattern;
        std::atexit(RemoveScratchDir);
    }
    return s_scratchDir;
}

std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool FileExists(const std::string& name) {
    return std::filesystem::exists(name);
}

void Put16(Bytes& out, uint32_t value) {
    out.push_back((uint8_t)value);
    out.push_back((uint8_t)(value >> 8));
}

void Put32(Bytes& out, uint32_t value) {
    // Low half first: 0x12345678 is stored as 78 56 34 12.
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutText(Bytes& out, const char* text) {
    while (*text) out.push_back((uint8_t)*text++);
}
