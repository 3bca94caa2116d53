// The fixture every unit test starts from: a fresh stand-in platform, the game's process-lifetime
// records back at their initial values, and a scratch folder as the working directory.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "materials/Material.h"
#include "platform/standin/StandinControl.h"
#include "tests/support/GameProcess.h"

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes `bytes` to `path` under the scratch folder, making folders on the way.
    void WriteFile(const std::string& path, const std::vector<std::byte>& bytes);
    void WriteFile(const std::string& path, const std::string& text);
    // A window, the interface and the device, as start-up leaves them before loading content; the
    // call log starts after them.
    void CreateDevice();
    // The test shaders of Fixtures.h as data/shaders/fragment.pso and data/shaders/vertex.vso.
    void WriteTestShaders();
    // An effect of the test shaders with `flags`, as data/test.effect.
    void WriteTestEffect(std::uint8_t flags);
    // The game's real content (built by the content tools) as data/ of the working directory.
    void UseGameContent();
    // The game's real content in place, the main window made and start-up run: where a pass begins.
    void StartOnGameContent();
    // The message boxes shown so far, as logged: "MessageBoxA(owner, text, caption, type)".
    std::vector<std::string> MessageBoxes() const { return standin::CallsStartingWith("MessageBoxA("); }

    // Frees a material's uniform array when the test ends (the game never frees its own).
    void FreeAtEnd(MaterialUniform* uniforms) { uniformsToFree_.push_back(uniforms); }

private:
    std::vector<MaterialUniform*> uniformsToFree_;
    std::filesystem::path previousDirectory_;
    std::filesystem::path scratch_;
};
