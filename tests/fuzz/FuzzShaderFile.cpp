// Any bytes as a compiled shader of both kinds: the bytecode check, D3DX's table search and the
// stand-in's constant-table reader behind it.
#include "FuzzSandbox.h"
#include "materials/Effect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzSandbox();
    WriteFuzzFile("fuzz.shader", data, size);
    Effect effect = {};
    LoadFragmentShader(effect, "fuzz.shader");
    LoadVertexShader(effect, "fuzz.shader");
    ForgetLoadedObjects();
    return 0;
}
