// The few standard-library features the browser build's toolchain (emscripten's libc++) lacks,
// each answered here in one place. The desktop build takes the standard facility in every case;
// the replacements are used only where the feature is missing.
#pragma once

#include <version>

// Coroutines: the browser's libc++ still has them under std::experimental only.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

// `constinit` on a static std::vector needs its constexpr constructor. Without it such a vector
// is still zero-filled before any code runs, and its dynamic initialiser writes the same empty
// state; nothing in the program creates objects before main, so the order is not observed.
#if defined(__cpp_lib_constexpr_vector)
#define PICKFALL_CONSTINIT_CONTAINER constinit
#else
#define PICKFALL_CONSTINIT_CONTAINER
#endif

// std::pmr pools for objects and components; without them every object is its own heap block.
#if __has_include(<memory_resource>)
#define PICKFALL_HAS_MEMORY_POOLS 1
#else
#define PICKFALL_HAS_MEMORY_POOLS 0
#endif

// Floating-point std::to_chars and std::from_chars; without them TextFormat converts through the
// C library in a way that gives the same text (see TextFormat.h).
#if defined(__cpp_lib_to_chars)
#define PICKFALL_HAS_FLOAT_CHARCONV 1
#else
#define PICKFALL_HAS_FLOAT_CHARCONV 0
#endif
