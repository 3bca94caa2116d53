// The cost of one pass of the main loop over the start-up scene, of its frame and of each bind,
// beside the floor: a loop that makes exactly the same platform calls with every matrix computed
// once. The stand-in runs with its call log off; both sides pay the same for each platform call.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "application/MainLoop.h"
#include "application/MainWindow.h"
#include "graphics/GraphicsContext.h"
#include "platform/standin/StandinControl.h"
#include "scene/Camera.h"
#include "scene/FrameRenderer.h"
#include "scene/Scene.h"
#include "tests/support/GameProcess.h"

namespace {

void StartGame() {
    static bool started = false;
    if (started) {
        return;
    }
    started = true;
    standin::Reset();
    ResetGameRecords();
    std::filesystem::current_path(GAME_DIR); // the game reads data/ relative to it
    if (!OpenMainWindow() || !InitializeGraphics()) {
        std::abort();
    }
    standin::SetRecording(false);
}

void Pass(benchmark::State& state) {
    StartGame();
    MSG message = {};
    for (auto _ : state) {
        RunPass(message);
    }
}
BENCHMARK(Pass);

void RenderFrameAlone(benchmark::State& state) {
    StartGame();
    for (auto _ : state) {
        RenderFrame();
    }
}
BENCHMARK(RenderFrameAlone);

void BindEffectAlone(benchmark::State& state) {
    StartGame();
    std::size_t entry = 0;
    for (auto _ : state) {
        BindEffect(sceneList[entry].material);
        entry = (entry + 1) % sceneList.Count();
    }
}
BENCHMARK(BindEffectAlone);

void BindMaterialAlone(benchmark::State& state) {
    StartGame();
    std::size_t entry = 0;
    for (auto _ : state) {
        BindMaterial(sceneList[entry].material);
        entry = (entry + 1) % sceneList.Count();
    }
}
BENCHMARK(BindMaterialAlone);

void SetTransformsAlone(benchmark::State& state) {
    StartGame();
    const Matrix4x4 localToWorld = CreateLocalToWorldTransform({1, 0, 0, 0}, {1, 2, 3});
    std::size_t entry = 0;
    for (auto _ : state) {
        SetTransforms(sceneList[entry].material, localToWorld);
        entry = (entry + 1) % sceneList.Count();
    }
}
BENCHMARK(SetTransformsAlone);

// What a pass asks of the platform, with nothing computed in the loop.
struct FloorDraw {
    const Material* material;
    std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> states;
    D3DXMATRIX localToWorld;
    const Mesh* mesh;
};

void Floor(benchmark::State& state) {
    StartGame();
    IDirect3DDevice9* device = graphicsContext.device;
    const Camera& camera = GetCamera();
    const Matrix4x4 view = CreateWorldToViewTransform(camera.orientation, camera.position);
    const Matrix4x4 projection = CreateViewToScreenTransform();
    const D3DXMATRIX worldToView(view.m);
    const D3DXMATRIX viewToScreen(projection.m);
    std::vector<FloorDraw> draws;
    for (std::size_t i = 0; i < sceneList.Count(); ++i) {
        const Renderable& renderable = sceneList[i];
        const Matrix4x4 local = CreateLocalToWorldTransform(renderable.orientation, renderable.position);
        FloorDraw draw{&renderable.material, {}, D3DXMATRIX(local.m), &renderable.mesh};
        std::uint8_t flags = renderable.material.flags;
        if (flags & AlphaBlending) {
            draw.states = {{D3DRS_ALPHABLENDENABLE, TRUE}, {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}};
        } else {
            draw.states = {{D3DRS_ALPHABLENDENABLE, FALSE}};
        }
        if (flags & DepthTesting) {
            draw.states.insert(draw.states.end(), {{D3DRS_ZENABLE, D3DZB_TRUE}, {D3DRS_ZFUNC, D3DCMP_LESSEQUAL}});
        } else {
            draw.states.push_back({D3DRS_ZENABLE, D3DZB_FALSE});
        }
        draw.states.push_back({D3DRS_ZWRITEENABLE, (flags & DepthWriting) ? TRUE : FALSE});
        draw.states.push_back({D3DRS_CULLMODE, (flags & FaceCulling) ? D3DCULL_CCW : D3DCULL_NONE});
        draws.push_back(draw);
    }
    const std::array<int, 9> keys = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, 'A', 'D', 'S', 'W', VK_SPACE};
    MSG message = {};
    for (auto _ : state) {
        LARGE_INTEGER count;
        QueryPerformanceCounter(&count);
        for (int key : keys) {
            benchmark::DoNotOptimize(GetAsyncKeyState(key));
        }
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        for (const FloorDraw& draw : draws) {
            const Material& material = *draw.material;
            device->SetVertexShader(material.vertexShader);
            device->SetPixelShader(material.fragmentShader);
            for (auto [renderState, value] : draw.states) {
                device->SetRenderState(renderState, value);
            }
            for (std::uint8_t u = 0; u < material.uniformCount; ++u) {
                material.fragmentConstantTable->SetFloatArray(device, material.uniforms[u].handle,
                                                              material.uniforms[u].values, material.uniforms[u].valueCount);
            }
            device->SetTexture(material.samplerIndex, material.texture);
            material.vertexConstantTable->SetMatrixTranspose(device, material.localToWorldHandle, &draw.localToWorld);
            material.vertexConstantTable->SetMatrixTranspose(device, material.worldToViewHandle, &worldToView);
            material.vertexConstantTable->SetMatrixTranspose(device, material.viewToScreenHandle, &viewToScreen);
            device->SetStreamSource(0, draw.mesh->vertexBuffer, 0, sizeof(Vertex));
            device->SetIndices(draw.mesh->indexBuffer);
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, draw.mesh->vertexCount, 0, draw.mesh->triangleCount);
        }
        device->EndScene();
        device->Present(nullptr, nullptr, nullptr, nullptr);
        PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    }
}
BENCHMARK(Floor);

// The console report, then the figure the benchmarks exist for: how far a pass is from its floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions, the median stands for the benchmark; without, its one run does.
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                cpuTimes[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (cpuTimes.count("Pass") != 0 && cpuTimes.count("Floor") != 0) {
            std::printf("pass / floor (processor time): %.3f\n", cpuTimes["Pass"] / cpuTimes["Floor"]);
        }
    }

private:
    std::map<std::string, double> cpuTimes;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
