// Runs a program and writes the exit code Windows recorded for it to a file. The shell that starts
// Wine sees only the low eight bits of that code, and not even those when the program's Unix side
// is slow to leave after its last thread has ended: Wine's server then kills it with a signal,
// which a loaded machine makes common. The code the server recorded is never lost.
// Usage: report_exit PROGRAM CODE_FILE
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: report_exit PROGRAM CODE_FILE\n");
        return 2;
    }
    std::string commandLine = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(argv[1], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process) ==
        0) {
        std::fprintf(stderr, "report_exit: cannot start %s (error %lu)\n", argv[1], GetLastError());
        return 3;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::FILE* file = std::fopen(argv[2], "w");
    if (file == nullptr) {
        return 4;
    }
    std::fprintf(file, "%d\n", static_cast<int>(code));
    return std::fclose(file) == 0 ? 0 : 4;
}
