// LoadEffect on any bytes: the shader paths they name are read too.
#include <string_view>

#include "FuzzSandbox.h"
#include "materials/Effect.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartFuzzSandbox();
    if (!StaysInSandbox(std::string_view(reinterpret_cast<const char*>(data), size))) {
        return -1;
    }
    WriteFuzzFile("fuzz.effect", data, size);
    Effect effect = {};
    LoadEffect(effect, "fuzz.effect");
    BindEffect(effect);
    ForgetLoadedObjects();
    return 0;
}
