// LoadMesh on any bytes, read from a file as the game reads it.
#include "FuzzSandbox.h"
#include "graphics/Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzSandbox();
    WriteFuzzFile("fuzz.mesh", data, size);
    Mesh mesh = {};
    LoadMesh(mesh, "fuzz.mesh");
    ForgetLoadedObjects();
    return 0;
}
