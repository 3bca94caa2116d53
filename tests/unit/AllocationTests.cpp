// Passes of the main loop over the start-up scene allocate nothing. This binary replaces the global
// operator new to count: it is a program of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include <fstream>
#include <vector>

#include "application/MainLoop.h"
#include "application/MainWindow.h"
#include "graphics/GraphicsContext.h"
#include "graphics/Mesh.h"
#include "platform/standin/StandinControl.h"
#include "tests/support/GameProcess.h"

namespace {
std::atomic<long> allocations{0};
std::atomic<std::size_t> largestAllocation{SIZE_MAX}; // what the heap can hold, as a test pretends
} // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (size > largestAllocation.load()) {
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size ? size : 1)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

TEST(AllocationTest, PassesAfterStartUpAllocateNothing) {
    standin::Reset();
    ResetGameRecords();
    std::filesystem::current_path(GAME_DIR);
    ASSERT_TRUE(OpenMainWindow());
    ASSERT_TRUE(InitializeGraphics());
    standin::SetRecording(false);
    standin::SetKeyState('D', static_cast<SHORT>(0x8000));
    standin::SetKeyState(VK_SPACE, static_cast<SHORT>(0x8000));
    MSG message = {};
    RunPass(message); // the first pass creates the camera
    long before = allocations.load();
    for (int pass = 0; pass < 1000; ++pass) {
        standin::AdvancePerformanceCounter(16'000);
        RunPass(message);
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

// Nothing is thrown out of a loader: a file the heap cannot hold is reported, naming the file.
TEST(AllocationTest, AFileTooLargeForMemoryIsReportedNotThrown) {
    standin::Reset();
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "orn5518-large-file";
    std::filesystem::create_directories(folder);
    std::filesystem::path path = folder / "large.mesh";
    std::ofstream(path, std::ios::binary) << std::string(1 << 20, '\0');
    ResetGameRecords();
    ASSERT_TRUE(OpenWindowAndDevice());
    Mesh mesh = {};
    largestAllocation = 1 << 19;
    bool loaded = LoadMesh(mesh, path.string().c_str());
    largestAllocation = SIZE_MAX;
    EXPECT_FALSE(loaded);
    EXPECT_EQ(standin::CallsStartingWith("MessageBoxA("),
              std::vector<std::string>{"MessageBoxA(null, \"The mesh file " + path.string() +
                                       " is too large to read into memory\", null, MB_OK)"});
    std::filesystem::remove_all(folder);
}
