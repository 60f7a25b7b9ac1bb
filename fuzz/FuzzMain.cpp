// One libFuzzer executable per target: FP_FUZZ_TARGET names it (see fuzz/FuzzTargets.h).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzTargets.h"

// The lookup runs once per process. A broken promise ends in abort because libFuzzer records a
// crash as a finding, while the return value cannot report one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fpfuzz::Target* target = fpfuzz::findTarget(FP_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target \"%s\"\n", FP_FUZZ_TARGET);
        std::abort();
    }
    const std::string broken = target->run(data, size);
    if (!broken.empty()) {
        std::fprintf(stderr, "%s: %s\n", FP_FUZZ_TARGET, broken.c_str());
        std::abort();
    }
    return 0;
}
