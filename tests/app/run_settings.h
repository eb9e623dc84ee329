// The size and seed of the long randomised runs, from the environment so a run can be made smaller
// (under a sanitizer) or repeated (with the seed a failure printed).
#pragma once
#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace app_test {

inline std::uint64_t SettingOr(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 0) : fallback;
}

// A fresh seed each run unless the environment names one.
inline std::uint64_t SeedFrom(const char* name) {
    return SettingOr(name, static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

}  // namespace app_test
