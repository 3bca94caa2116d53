// The fuzz targets' shared sandbox.
#include "FuzzSandbox.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/standin/StandinControl.h"
#include "tests/support/GameProcess.h"

namespace {

// A fresh process: nothing of the last input is left.
void CreateDevice() {
    standin::Reset();
    standin::SetRecording(false);
    ResetGameRecords();
    if (!OpenWindowAndDevice()) {
        std::abort(); // every input would be fuzzed without a device
    }
}

std::filesystem::path sandbox;

void RemoveSandbox() {
    std::error_code ignored;
    std::filesystem::remove_all(sandbox, ignored);
}

} // namespace

// libFuzzer reads its inputs after the first one has run: it must be given absolute paths.
void StartFuzzSandbox() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    sandbox = std::filesystem::temp_directory_path() / ("orn5518-fuzz-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(sandbox);
    std::filesystem::copy(std::filesystem::path(GAME_DIR) / "data", sandbox / "data",
                          std::filesystem::copy_options::recursive);
    std::filesystem::current_path(sandbox);
    std::atexit(RemoveSandbox);
    CreateDevice();
}

void WriteFuzzFile(const char* path, const std::uint8_t* data, std::size_t size) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

bool StaysInSandbox(std::string_view bytes) {
    // Every NUL-terminated string could be a path: check them all.
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\0', start);
        std::string_view text =
            bytes.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (text.starts_with('/') || text.find("..") != std::string_view::npos ||
            text.find(':') != std::string_view::npos) {
            return false;
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return true;
}

void ForgetLoadedObjects() { CreateDevice(); }
