// The size and seed of the long randomised runs, from the environment so a run can be made smaller
// or larger, or repeated (with the seed a failure printed).
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace app_test {

// A sanitized build runs some five times slower: its default sizes keep the run to a minute or two.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
#else
constexpr bool kSanitizedBuild = false;
#endif

inline std::uint64_t SettingOr(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 0) : fallback;
}

// A fresh seed each run unless the environment names one.
inline std::uint64_t SeedFrom(const char* name) {
    return SettingOr(name, static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

}  // namespace app_test
