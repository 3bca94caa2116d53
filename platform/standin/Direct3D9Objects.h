// Inside the stand-in only: the objects behind the Direct3D 9 and D3DX 9 interfaces, with the
// reference counting and bookkeeping they share.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CallRecorder.h"

namespace standin::detail {

constexpr HRESULT kOutOfVideoMemory = static_cast<HRESULT>(0x8876017Cu);
constexpr HRESULT kInvalidData = static_cast<HRESULT>(0x88760B59u);
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80070057u);
constexpr UINT kLargestBuffer = 256u << 20; // what the stand-in's "device" can hold

// Every live object, so a test can count leaks and Reset() can clear what a test left behind.
class Tracked {
public:
    Tracked();
    virtual ~Tracked();
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
};

template <typename Interface>
class Object : public Interface, public Tracked {
public:
    explicit Object(std::string_view kind) { RegisterName(Self(), NextName(kind)); }
    ~Object() override { ForgetName(Self()); }
    ULONG Release() override {
        Call call("Release", Self());
        ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }
    const void* Self() const { return static_cast<const Interface*>(this); }

private:
    ULONG references_ = 1;
};

using Register = std::array<float, 4>;

struct DeviceState {
    DWORD behaviorFlags = 0;
    HWND focusWindow = nullptr;
    std::map<int, DWORD> renderStates;
    IDirect3DVertexDeclaration9* declaration = nullptr;
    std::vector<Register> vertexConstants = std::vector<Register>(256);
    std::vector<Register> pixelConstants = std::vector<Register>(224);
};

DeviceState& StateOf(IDirect3DDevice9* device);
bool IsLive(const Tracked* object);
std::set<const Tracked*>& LiveObjects();
std::optional<DWORD>& ReportedFlags();

} // namespace standin::detail
