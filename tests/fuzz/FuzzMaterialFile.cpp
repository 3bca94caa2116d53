// LoadMaterial on any bytes, then a bind: the effect, shaders and texture it names are read too.
#include <string_view>

#include "FuzzSandbox.h"
#include "materials/Material.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzSandbox();
    if (!StaysInSandbox(std::string_view(reinterpret_cast<const char*>(data), size))) {
        return -1;
    }
    WriteFuzzFile("fuzz.material", data, size);
    Material material = {};
    LoadMaterial(material, "fuzz.material");
    BindEffect(material);
    BindMaterial(material);
    delete[] material.uniforms; // the game keeps its six for the whole run; the fuzzer makes millions
    ForgetLoadedObjects();
    return 0;
}
