// Passes of the main loop over the start-up scene allocate nothing. This binary replaces the global
// operator new to count: it is a program of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "application/MainLoop.h"
#include "application/MainWindow.h"
#include "graphics/GraphicsContext.h"
#include "platform/standin/StandinControl.h"

namespace {
std::atomic<long> allocations{0};
}

void* operator new(std::size_t size) {
    ++allocations;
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
    std::filesystem::current_path(GAME_DIR);
    RegisterMainWindowClass(nullptr);
    mainWindow = CreateMainWindow(nullptr, SW_SHOWDEFAULT);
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
