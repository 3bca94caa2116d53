// Inside the stand-in only: how the device reads a vs_3_0 or ps_3_0 token stream when a shader is
// created, modelled from the bytecode reference on its own (it shares nothing with the game's
// checks, so a test sees where the two part ways).
#pragma once

#include <cstdint>

namespace standin::detail {

// True when the device creates a shader of `stage` (0xFFFE vertex, 0xFFFF pixel) from the tokens:
// the version fits the stage and is at most 3.0, and every instruction is one the stage has. Reads
// each instruction's operands by its opcode and finds the next by the length field, as the device
// does; stops the test on any token read outside what the game handed over.
bool DeviceCreatesShader(const std::uint32_t* tokens, std::uint32_t stage);

} // namespace standin::detail
