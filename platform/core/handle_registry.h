// The set of live handles of one family (drawing objects, kernel objects, memory blocks, MIDI
// outputs), so a handle is checked before anything behind it is read: a stale, foreign or twice-
// closed handle is refused without dereferencing it. Thread-safe.
#pragma once
#include <cstddef>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform::core {

template <typename Object, typename Kind>
class HandleRegistry {
public:
    // Makes a handle live. Most handles are their object's address; a family may give out other
    // values (MIDI outputs use numbers that are never reused, so a stale handle stays refused).
    void Add(const void* handle, Object* object, Kind kind) {
        std::lock_guard guard(lock_);
        live_[handle] = Entry{object, kind};
    }
    void Add(Object* object, Kind kind) { Add(object, object, kind); }

    // Forgets a handle; false when it was not live.
    bool Remove(const void* handle) {
        std::lock_guard guard(lock_);
        return live_.erase(handle) != 0;
    }

    // The object behind a live handle of the given kind; null for anything else.
    Object* Find(const void* handle, Kind kind) const {
        std::lock_guard guard(lock_);
        const auto found = live_.find(handle);
        return found != live_.end() && found->second.kind == kind ? found->second.object : nullptr;
    }

    // The object behind a live handle of any kind, and its kind; null for anything else.
    Object* FindAny(const void* handle, Kind* kind = nullptr) const {
        std::lock_guard guard(lock_);
        const auto found = live_.find(handle);
        if (found == live_.end()) return nullptr;
        if (kind != nullptr) *kind = found->second.kind;
        return found->second.object;
    }

    // Forgets a live handle of the given kind and hands back its object for the caller to free;
    // null (and nothing forgotten) for anything else. Of two closes racing, only one gets it.
    Object* Take(const void* handle, Kind kind) {
        std::lock_guard guard(lock_);
        const auto found = live_.find(handle);
        if (found == live_.end() || found->second.kind != kind) return nullptr;
        Object* object = found->second.object;
        live_.erase(found);
        return object;
    }

    // A snapshot of the live objects of one kind.
    std::vector<Object*> OfKind(Kind kind) const {
        std::vector<Object*> objects;
        std::lock_guard guard(lock_);
        for (const auto& [handle, entry] : live_) {
            if (entry.kind == kind) objects.push_back(entry.object);
        }
        return objects;
    }

    // How many handles are live (for tests that look for leaks).
    std::size_t Count() const {
        std::lock_guard guard(lock_);
        return live_.size();
    }

private:
    struct Entry {
        Object* object;
        Kind kind;
    };
    mutable std::mutex lock_;
    std::unordered_map<const void*, Entry> live_;
};

}  // namespace platform::core
