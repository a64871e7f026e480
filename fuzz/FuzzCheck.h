#pragma once
// What every fuzz target asserts: a failure is a coded exception with a
// negative code, and nothing else escapes.
#include <cstdio>
#include <cstdlib>

#include "foundation/CVantorException.h"

#define WF_FUZZ_REQUIRE(cond)                                                                   \
    do {                                                                                        \
        if (!(cond)) {                                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                       \
        }                                                                                       \
    } while (0)

inline void RequireCoded(const CVantorException& e) { WF_FUZZ_REQUIRE(e.GetCode() < 0); }
