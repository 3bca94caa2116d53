// Stands in for d3d9: the interface, the device with the state the game sets on it, vertex
// declarations, vertex and index buffers that keep what was written, shaders and textures.
#include "Direct3D9Objects.h"

#include <cstring>
#include <optional>
#include <set>

#include "DeviceShaderReader.h"
#include "GivenBytes.h"
#include "StandinControl.h"

using standin::detail::AdapterNames;
using standin::detail::BehaviorFlagNames;
using standin::detail::Call;
using standin::detail::ClearFlagNames;
using standin::detail::Colour;
using standin::detail::DeviceState;
using standin::detail::Flags;
using standin::detail::Named;
using standin::detail::Object;
using standin::detail::PresentParameters;
using standin::detail::RenderStateValue;
using standin::detail::SdkVersionNames;
using standin::detail::ShaderVersion;
using standin::detail::UsageNames;
using standin::detail::VertexElements;

namespace standin::detail {

// A function-local static, so the set exists before any object registers and every Tracked shares
// the one set. It holds addresses only and owns nothing.
std::set<const Tracked*>& LiveObjects() {
    static std::set<const Tracked*> objects;
    return objects;
}

// This stays empty until SetReportedBehaviorFlags fills it. While it is set, it replaces each
// device's own behaviour flags in GetCreationParameters.
std::optional<DWORD>& ReportedFlags() {
    static std::optional<DWORD> flags;
    return flags;
}

// Registering in the base constructor and removing in the virtual destructor keep the set equal to
// the objects not yet deleted, whichever path deletes them.
Tracked::Tracked() { LiveObjects().insert(this); }
Tracked::~Tracked() { LiveObjects().erase(this); }
bool IsLive(const Tracked* object) { return LiveObjects().count(object) != 0; }

// Each delete runs ~Tracked, which erases that pointer from the set, so begin() finds the next
// object each time and the loop ends when none is left. Reference counts are ignored. Clearing
// ReportedFlags afterwards sends GetCreationParameters back to each device's own flags.
void ResetDirect3D() {
    while (!LiveObjects().empty()) {
        delete *LiveObjects().begin();
    }
    ReportedFlags().reset();
}

} // namespace standin::detail

namespace {

template <typename Interface>
class Buffer final : public Object<Interface> {
public:
    // The vector is built with length + 1 bytes and then shrunk to length, so Bytes() reports
    // exactly length bytes, all zero at first. MakeBuffer caps length at kLargestBuffer first, so
    // length + 1 cannot wrap.
    Buffer(std::string_view kind, UINT length) : Object<Interface>(kind), bytes_(length + 1) { bytes_.resize(length); }

    // Only the offset is checked, and sizeToLock is only logged. An offset equal to the size is
    // accepted: a 16-byte buffer locked at 16 hands back the address just past its last byte. On
    // any failure *data is left as it was.
    HRESULT Lock(UINT offsetToLock, UINT sizeToLock, void** data, DWORD flags) override {
        Call call("Lock", this->Self(), offsetToLock, sizeToLock, flags);
        if (call.Fails() || data == nullptr || offsetToLock > bytes_.size()) {
            return D3DERR_INVALIDCALL;
        }
        *data = bytes_.data() + offsetToLock;
        return D3D_OK;
    }
    HRESULT Unlock() override {
        Call call("Unlock", this->Self());
        return call.Fails() ? D3DERR_INVALIDCALL : D3D_OK;
    }
    const std::vector<std::byte>& Bytes() const { return bytes_; }

private:
    std::vector<std::byte> bytes_;
};

using VertexBuffer = Buffer<IDirect3DVertexBuffer9>;
using IndexBuffer = Buffer<IDirect3DIndexBuffer9>;

class Declaration final : public Object<IDirect3DVertexDeclaration9> {
public:
    Declaration() : Object("VertexDeclaration") {}
};

class VertexShader final : public Object<IDirect3DVertexShader9> {
public:
    VertexShader() : Object("VertexShader") {}
};

class PixelShader final : public Object<IDirect3DPixelShader9> {
public:
    PixelShader() : Object("PixelShader") {}
};

// What the device answers to a buffer of `length` bytes: no empty buffer, none beyond what it holds.
template <typename Made, typename Interface>
HRESULT MakeBuffer(const Call& call, std::string_view kind, UINT length, Interface** buffer) {
    // The checks run in this order: an injected failure wins over any length, then zero length,
    // then the size limit. With kLargestBuffer = 256 << 20 = 268435456, length 0 gives
    // kInvalidArgument, 268435456 is built and 268435457 gives kOutOfVideoMemory. *buffer is
    // written only on success.
    if (call.Fails()) {
        return D3DERR_INVALIDCALL;
    }
    if (length == 0) {
        return standin::detail::kInvalidArgument; // as measured under Wine
    }
    if (length > standin::detail::kLargestBuffer) {
        return standin::detail::kOutOfVideoMemory;
    }
    *buffer = new Made(kind, length);
    return D3D_OK;
}

class Device final : public Object<IDirect3DDevice9> {
public:
    Device() : Object("Device") {}
    // Holds what the game has set, which tests read back through StateOf. Buffers, shaders,
    // streams and indices are not kept here.
    DeviceState state;

    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* parameters) override {
        Call call("GetCreationParameters");
        if (call.Fails() || parameters == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        parameters->AdapterOrdinal = D3DADAPTER_DEFAULT;
        parameters->DeviceType = D3DDEVTYPE_HAL;
        parameters->hFocusWindow = state.focusWindow;
        parameters->BehaviorFlags = standin::detail::ReportedFlags().value_or(state.behaviorFlags);
        return D3D_OK;
    }
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                    IDirect3DVertexDeclaration9** declaration) override {
        // The elements are only logged; the declaration that is built keeps none of them.
        Call call("CreateVertexDeclaration", VertexElements{elements});
        if (call.Fails()) {
            return D3DERR_INVALIDCALL;
        }
        *declaration = new Declaration;
        return D3D_OK;
    }
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override {
        Call call("SetVertexDeclaration", static_cast<const void*>(declaration));
        if (call.Fails()) {
            return D3DERR_INVALIDCALL;
        }
        // The pointer is stored as given, null included, and no reference is taken.
        // CurrentDeclarationOf returns it.
        state.declaration = declaration;
        return D3D_OK;
    }
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer9** buffer,
                               HANDLE* sharedHandle) override {
        Call call("CreateVertexBuffer", length, Flags<UsageNames>{usage}, fvf, pool,
                  static_cast<const void*>(sharedHandle));
        return MakeBuffer<VertexBuffer>(call, "VertexBuffer", length, buffer);
    }
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DIndexBuffer9** buffer,
                              HANDLE* sharedHandle) override {
        Call call("CreateIndexBuffer", length, Flags<UsageNames>{usage}, format, pool,
                  static_cast<const void*>(sharedHandle));
        return MakeBuffer<IndexBuffer>(call, "IndexBuffer", length, buffer);
    }
    HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) override {
        // The first token is read through GivenToken for the log, so a pointer to fewer than four
        // live bytes stops the test under AddressSanitizer. A null function logs version 0 and
        // then fails below.
        Call call("CreateVertexShader",
                  ShaderVersion{function ? standin::detail::GivenToken(function, 0, "CreateVertexShader") : 0});
        // 0xFFFE is the kind word that D3D9 puts in the upper half of a vertex shader's version
        // token; the pixel shader below passes 0xFFFF. DeviceCreatesShader decides whether the
        // device accepts the function.
        if (call.Fails() || function == nullptr || !standin::detail::DeviceCreatesShader(function, 0xFFFE)) {
            return D3DERR_INVALIDCALL;
        }
        *shader = new VertexShader;
        return D3D_OK;
    }
    HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) override {
        Call call("CreatePixelShader",
                  ShaderVersion{function ? standin::detail::GivenToken(function, 0, "CreatePixelShader") : 0});
        if (call.Fails() || function == nullptr || !standin::detail::DeviceCreatesShader(function, 0xFFFF)) {
            return D3DERR_INVALIDCALL;
        }
        *shader = new PixelShader;
        return D3D_OK;
    }
    HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override {
        // The shader is only logged, not stored, so nothing reads it back.
        Call call("SetVertexShader", static_cast<const void*>(shader));
        return call.Fails() ? D3DERR_INVALIDCALL : D3D_OK;
    }
    HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override {
        Call call("SetPixelShader", static_cast<const void*>(shader));
        return call.Fails() ? D3DERR_INVALIDCALL : D3D_OK;
    }
    HRESULT SetRenderState(D3DRENDERSTATETYPE renderState, DWORD value) override {
        Call call("SetRenderState", renderState, RenderStateValue{renderState, value});
        if (call.Fails()) {
            return D3DERR_INVALIDCALL;
        }
        // The map is keyed by state, so a second set of the same state replaces the first.
        // RenderStateOf reads this map.
        state.renderStates[renderState] = value;
        return D3D_OK;
    }
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override {
        Call call("SetTexture", stage, static_cast<const void*>(texture));
        // A stage that names no sampler is accepted and ignored, as under Wine: no failure tells of it.
        (void)stage;
        return call.Fails() ? D3DERR_INVALIDCALL : D3D_OK;
    }
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override {
        // Clear, the scene calls, Present, the stream and index bindings and the draw only log and
        // answer an injected failure; none of them changes state.
        Call call("Clear", count, static_cast<const void*>(rects), Flags<ClearFlagNames>{flags}, Colour{color}, z,
                  stencil);
        return call.Fails() ? D3DERR_INVALIDCALL : D3D_OK;
    }
    HRESULT BeginScene() override {
        Call call("BeginScene");
        return call.Fails() ? D3DERR_INVALIDCALL : D3D_OK;
    }
    HRESULT EndScene() override {
        Call call("EndScene");
        return call.Fails() ? D3DERR_INVALIDCALL : D3D_OK;
    }
    HRESULT Present(const RECT* sourceRect, const RECT* destinationRect, HWND overrideWindow,
                    const RGNDATA* dirtyRegion) override {
        Call call("Present", static_cast<const void*>(sourceRect), static_cast<const void*>(destinationRect),
                  static_cast<const void*>(overrideWindow), static_cast<const void*>(dirtyRegion));
        return call.Fails() ? D3DERR_INVALIDCALL : D3D_OK;
    }
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset, UINT stride) override {
        Call call("SetStreamSource", stream, static_cast<const void*>(buffer), offset, stride);
        return call.Fails() ? D3DERR_INVALIDCALL : D3D_OK;
    }
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override {
        Call call("SetIndices", static_cast<const void*>(buffer));
        return call.Fails() ? D3DERR_INVALIDCALL : D3D_OK;
    }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex, UINT vertexCount,
                                 UINT startIndex, UINT primitiveCount) override {
        Call call("DrawIndexedPrimitive", type, baseVertexIndex, minVertexIndex, vertexCount, startIndex,
                  primitiveCount);
        return call.Fails() ? D3DERR_INVALIDCALL : D3D_OK;
    }
};

class Direct3D final : public Object<IDirect3D9> {
public:
    Direct3D() : Object("Direct3D") {}

    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                         D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) override {
        Call call("CreateDevice", Named<AdapterNames>{adapter}, deviceType, static_cast<const void*>(focusWindow),
                  Flags<BehaviorFlagNames>{behaviorFlags}, PresentParameters{parameters});
        // Checked before anything is written through device, since there is nowhere else to report
        // the null.
        if (device == nullptr) {
            return D3DERR_INVALIDCALL;
        }
        *device = nullptr;
        // The device needs a window: the focus window, or else the presentation parameters' device
        // window. For example, a null focusWindow with hDeviceWindow set is accepted.
        if (call.Fails() || parameters == nullptr || (focusWindow == nullptr && parameters->hDeviceWindow == nullptr)) {
            return D3DERR_INVALIDCALL;
        }
        auto* created = new Device;
        // Kept so GetCreationParameters can report them back, unless SetReportedBehaviorFlags
        // overrides them.
        created->state.behaviorFlags = behaviorFlags;
        created->state.focusWindow = focusWindow;
        *device = created;
        return D3D_OK;
    }
};

template <typename Interface>
std::vector<std::byte> BytesOf(Interface* buffer) {
    // Gives the bytes of a live buffer made here and an empty vector otherwise. MakeBuffer never
    // builds a zero-length buffer, so an empty result means the buffer was not found.
    auto* object = dynamic_cast<Buffer<Interface>*>(buffer);
    return object && standin::detail::IsLive(object) ? object->Bytes() : std::vector<std::byte>{};
}

} // namespace

namespace standin {
namespace detail {
// The static_cast takes for granted that the device came from Direct3D::CreateDevice in this file;
// nothing checks it.
DeviceState& StateOf(IDirect3DDevice9* device) { return static_cast<Device*>(device)->state; }
} // namespace detail

// Counts every tracked object, the Direct3D interface and devices included, not only resources.
std::size_t LiveObjectCount() { return detail::LiveObjects().size(); }

std::vector<std::byte> ContentsOf(IDirect3DVertexBuffer9* buffer) { return BytesOf(buffer); }
std::vector<std::byte> ContentsOf(IDirect3DIndexBuffer9* buffer) { return BytesOf(buffer); }

DWORD RenderStateOf(IDirect3DDevice9* device, D3DRENDERSTATETYPE state) {
    auto& states = detail::StateOf(device).renderStates;
    auto found = states.find(state);
    // 0xFFFFFFFF marks a state the game never set, so a test can tell it apart from a set value of
    // 0.
    return found == states.end() ? 0xFFFFFFFFu : found->second;
}

IDirect3DVertexDeclaration9* CurrentDeclarationOf(IDirect3DDevice9* device) {
    return detail::StateOf(device).declaration;
}

std::vector<float> VertexConstant(IDirect3DDevice9* device, UINT reg) {
    // at() throws std::out_of_range past the 256 vertex registers or the 224 pixel registers. A
    // register never written reads as four zeros, since the vectors are value-initialised.
    const auto& value = detail::StateOf(device).vertexConstants.at(reg);
    return {value.begin(), value.end()};
}

std::vector<float> PixelConstant(IDirect3DDevice9* device, UINT reg) {
    const auto& value = detail::StateOf(device).pixelConstants.at(reg);
    return {value.begin(), value.end()};
}

} // namespace standin

// Stays in force for every device until ResetDirect3D clears it.
void standin::SetReportedBehaviorFlags(DWORD flags) { detail::ReportedFlags() = flags; }

IDirect3D9* Direct3DCreate9(UINT sdkVersion) {
    Call call("Direct3DCreate9", Named<SdkVersionNames>{sdkVersion});
    // Only the exact D3D_SDK_VERSION from the headers is accepted. Any other version gives null,
    // as does an injected failure.
    if (call.Fails() || sdkVersion != D3D_SDK_VERSION) {
        return nullptr;
    }
    return new Direct3D;
}
