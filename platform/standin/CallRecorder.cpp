// The stand-in's call log, failure injection, hooks and object names; Reset() of the whole stand-in.
#include "CallRecorder.h"

#include <cinttypes>
#include <functional>
#include <map>
#include <unordered_map>

#include "StandinControl.h"

namespace standin {
namespace {

// A plan lets `skip` calls through first, then fails the next `times` calls. Each failure hands
// `lastError` back for FailsWithLastError to set.
struct PlannedFailure {
    int skip = 0;
    int times = 0;
    DWORD lastError = 0;
};

// Holds all of the recorder's state in a single instance. Reset returns it to its starting values.
struct Recorder {
    std::vector<std::string> calls;
    bool recording = true;
    std::map<std::string, PlannedFailure, std::less<>> failures;
    std::multimap<std::string, std::function<void()>, std::less<>> hooks;
    std::unordered_map<const void*, std::string> names;
    std::map<std::string, int, std::less<>> counters;
};

// A function-local static is built on first use, so a call logged during static initialization
// still finds the recorder constructed.
Recorder& State() {
    static Recorder recorder;
    return recorder;
}

} // namespace

namespace detail {

void RegisterName(const void* object, std::string name) { State().names[object] = std::move(name); }

void ForgetName(const void* object) { State().names.erase(object); }

// Each kind's counter starts at 0 and is raised before use, so the first name is "Kind#1".
// ForgetName does not touch the counters, so a name is never reused until Reset.
std::string NextName(std::string_view kind) {
    auto [entry, inserted] = State().counters.try_emplace(std::string(kind), 0);
    return std::string(kind) + "#" + std::to_string(++entry->second);
}

bool IsRecording() { return State().recording; }

void Record(std::string call) { State().calls.push_back(std::move(call)); }

// `skip` counts down first. After that, each failing call lowers `times`, and the plan is removed
// when `times` reaches 0. FailCall("X", 2, 1, e) lets the first call pass, fails the second and
// third, and lets the fourth pass.
bool ConsumeFailure(std::string_view function, DWORD* lastError) {
    auto& failures = State().failures;
    if (failures.empty()) {
        return false;
    }
    auto planned = failures.find(function);
    if (planned == failures.end()) {
        return false;
    }
    if (planned->second.skip > 0) {
        --planned->second.skip;
        return false;
    }
    *lastError = planned->second.lastError;
    if (--planned->second.times == 0) {
        failures.erase(planned);
    }
    return true;
}

// The matching actions are copied before any runs. A hook that calls OnCall, makes another call or
// resets the recorder therefore cannot disturb this loop, and hooks added meanwhile wait for the
// next call. A multimap keeps equal keys in insertion order, so hooks run in the order they were
// added.
void RunHooks(std::string_view function) {
    auto& hooks = State().hooks;
    if (hooks.empty()) {
        return;
    }
    auto [first, last] = hooks.equal_range(function);
    std::vector<std::function<void()>> actions;
    for (auto hook = first; hook != last; ++hook) {
        actions.push_back(hook->second);
    }
    for (auto& action : actions) {
        action();
    }
}

// Prints an object by its registered name, or by its hex address when it has none.
std::string FormatArgument(const void* object) {
    if (object == nullptr) {
        return "null";
    }
    auto named = State().names.find(object);
    if (named != State().names.end()) {
        return named->second;
    }
    char text[32];
    std::snprintf(text, sizeof text, "0x%" PRIxPTR, reinterpret_cast<std::uintptr_t>(object));
    return text;
}

std::string FormatArgument(const FloatList& list) {
    std::string text = "[";
    for (std::size_t i = 0; i < list.count; ++i) {
        text += (i ? ", " : "") + FormatArgument(list.values[i]);
    }
    return text + "]";
}

} // namespace detail

// The recorder is cleared after the platform parts reset, so whatever those resets log or name is
// dropped as well.
void Reset() {
    detail::ResetDirect3D();
    detail::ResetWin32();
    detail::ResetKernel32();
    Recorder& state = State();
    state.calls.clear();
    state.recording = true;
    state.failures.clear();
    state.hooks.clear();
    state.names.clear();
    state.counters.clear();
}

const std::vector<std::string>& Calls() { return State().calls; }

std::vector<std::string> CallsStartingWith(std::string_view prefix) {
    std::vector<std::string> found;
    for (const auto& call : State().calls) {
        if (call.starts_with(prefix)) {
            found.push_back(call);
        }
    }
    return found;
}

std::size_t CountCalls(std::string_view prefix) { return CallsStartingWith(prefix).size(); }

void ClearCalls() { State().calls.clear(); }

void SetRecording(bool enabled) { State().recording = enabled; }

// A new plan for the same function replaces any earlier plan, including its remaining skips.
void FailCall(std::string_view function, int times, int skip, DWORD lastError) {
    State().failures[std::string(function)] = PlannedFailure{skip, times, lastError};
}

// Hooks for a function accumulate, and all of them run on every later call, until Reset clears
// them.
void OnCall(std::string_view function, std::function<void()> action) {
    State().hooks.emplace(std::string(function), std::move(action));
}

std::string NameOf(const void* object) { return detail::FormatArgument(object); }

} // namespace standin
