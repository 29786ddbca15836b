// wimmelfeld-run: makes a new world, runs it headless and writes statistics and files.
#include "Runner.h"

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string_view> Args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return wimmelfeld::runner::RunProgram(Args, stdout, stderr);
}
