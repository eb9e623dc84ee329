// The live-handle registry every handle family shares: a handle is found only while live and only
// as the kind it was made, a close takes it once, and handles need not be their object's address.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/handle_registry.h"

namespace {

// Drives the handle registry with two made-up kinds and plain stack objects, whose addresses serve
// as handles. Handles are added, looked up by kind, then taken or removed, and each later lookup
// shows what is still live. The registry works with pointers to objects the tests own, so they
// outlive their registration here.
enum class Kind { Pen, Ink };
struct Thing {
    int value = 0;
};
using Registry = platform::core::HandleRegistry<Thing, Kind>;

TEST(HandleRegistryTest, FindsOnlyLiveHandlesOfTheirKind) {
    Registry registry;
    Thing pen, ink, stranger;
    // A handle that is just a number and is never dereferenced. It is registered with a separate
    // object pointer, whereas the pen's handle is its own address.
    const void* number = reinterpret_cast<const void*>(std::uintptr_t{0x4D01});
    registry.Add(&pen, Kind::Pen);
    registry.Add(number, &ink, Kind::Ink);
    struct Case {
        const char* what;
        const void* handle;
        Kind kind;
        Thing* found;
    };
    const Case cases[] = {
        {"live, its kind", &pen, Kind::Pen, &pen},
        {"live, another kind", &pen, Kind::Ink, nullptr},
        {"a number standing for an object", number, Kind::Ink, &ink},
        {"the object behind a number is not a handle", &ink, Kind::Ink, nullptr},
        {"never registered", &stranger, Kind::Pen, nullptr},
        {"null", nullptr, Kind::Pen, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(registry.Find(c.handle, c.kind), c.found) << c.what;
    // Starts as the wrong kind, so the check below shows that FindAny wrote it.
    Kind kind = Kind::Pen;
    EXPECT_EQ(registry.FindAny(number, &kind), &ink);
    EXPECT_EQ(kind, Kind::Ink);
    EXPECT_EQ(registry.OfKind(Kind::Pen), std::vector<Thing*>{&pen});
    EXPECT_EQ(registry.Count(), 2u);
}

TEST(HandleRegistryTest, ATakenOrRemovedHandleIsGone) {
    Registry registry;
    Thing pen, ink;
    registry.Add(&pen, Kind::Pen);
    registry.Add(&ink, Kind::Ink);
    // A failed take must leave the entry in place, which the lookup that follows confirms.
    EXPECT_EQ(registry.Take(&pen, Kind::Ink), nullptr) << "the wrong kind is not taken";
    EXPECT_EQ(registry.Find(&pen, Kind::Pen), &pen);
    EXPECT_EQ(registry.Take(&pen, Kind::Pen), &pen);
    EXPECT_EQ(registry.Take(&pen, Kind::Pen), nullptr) << "a second close gets nothing";
    EXPECT_EQ(registry.Find(&pen, Kind::Pen), nullptr);
    // Remove needs no kind and reports whether the handle was live, so the second call is false.
    EXPECT_TRUE(registry.Remove(&ink));
    EXPECT_FALSE(registry.Remove(&ink));
    EXPECT_EQ(registry.FindAny(&ink), nullptr);
    EXPECT_EQ(registry.Count(), 0u);
}

}  // namespace
