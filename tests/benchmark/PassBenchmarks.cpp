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
#include "tests/perf/PreparedScene.h"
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
void Floor(benchmark::State& state) {
    StartGame();
    IDirect3DDevice9* device = graphicsContext.device;
    const PreparedScene scene = PrepareScene();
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
        DrawPreparedScene(device, scene);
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
