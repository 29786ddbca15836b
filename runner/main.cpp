// wimmelfeld-run: makes a new world, runs it headless and writes statistics and files.
#include "AtomicFile.h"
#include "Runner.h"

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> Args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Ctrl+C or a kill during the final write must not leave the temporary file behind.
    wimmelfeld::RemoveTemporaryFileOnSignals();
    return wimmelfeld::runner::RunProgram(Args, stdout, stderr);
}
