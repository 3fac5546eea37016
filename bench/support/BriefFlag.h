#pragma once

#include <algorithm>
#include <cstring>

namespace Orbvale::Bench {

// Takes the benchmarks' own --brief (for CI: every benchmark once, for a moment) out of the
// arguments before the library reads them, since it refuses flags it does not know; whether it
// was given.
inline bool TakeBriefFlag(int& argc, char** argv) {
    char** const last = std::remove_if(argv + 1, argv + argc, [](const char* argument) {
        return std::strcmp(argument, "--brief") == 0;
    });
    const bool given = last != argv + argc;
    argc = static_cast<int>(last - argv);
    return given;
}

}  // namespace Orbvale::Bench
