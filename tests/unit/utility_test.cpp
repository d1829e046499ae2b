/*
 * Checks generic helpers: text conversion through a stream, deletion and removal of vector
 * elements, and a pair class. The two vector helpers differ in ownership: one deletes what the
 * pointers refer to and keeps the slots, the other drops a slot and leaves the object alone. Base
 * and Counted make that visible by counting destructor runs in an integer owned by the test.
 */
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "utility/HeterogeneousContainer.h"
#include "utility/utility.h"

namespace {

TEST(Utility, ToStringUsesDefaultStreamFormatting)
{
    EXPECT_EQ(toString(42), "42");
    EXPECT_EQ(toString(-7), "-7");
    EXPECT_EQ(toString(3.0), "3");
    EXPECT_EQ(toString(0.5), "0.5");
    // A stream prints six significant digits by default, so the text does not hold the full
    // double.
    EXPECT_EQ(toString(1.0 / 3.0), "0.333333");
    EXPECT_EQ(toString(std::string("a b ")), "a b ");
    EXPECT_EQ(toString(std::string()), "");
}

// Counts deletions, reached through the base's virtual destructor.
struct Base {
    virtual ~Base() = default;
};

struct Counted : Base {
    // Only a reference is kept, so the counter must be declared before the objects and outlive
    // them.
    explicit Counted(int& deletions) : deletions(deletions) {}
    ~Counted() override { ++deletions; }
    int& deletions;
};

TEST(Utility, DeletePointerInVectorDeletesAndNullsButKeepsTheLength)
{
    int deletions = 0;
    // Three objects and one null slot: the null is skipped over without harm and the count ends at
    // 3.
    std::vector<Base*> owned = {new Counted(deletions), nullptr, new Counted(deletions),
                                new Counted(deletions)};
    deletePointerInVector(owned);
    EXPECT_EQ(deletions, 3);
    ASSERT_EQ(owned.size(), 4u);
    for (Base* element : owned) {
        EXPECT_EQ(element, nullptr);
    }
    // A second pass finds only null slots.
    deletePointerInVector(owned);
    EXPECT_EQ(deletions, 3);

    std::vector<Base*> empty;
    deletePointerInVector(empty);
    EXPECT_TRUE(empty.empty());
}

TEST(Utility, RemoveInVectorFromPosNoOrderMovesTheLastIntoTheGap)
{
    struct Case {
        std::vector<int> before;
        std::size_t pos;
        std::vector<int> after;
    };
    // Removing position 0 from {1, 2, 3, 4} puts 4 in its place and shortens the vector to 3. A
    // position at or past the size, such as 4 or the wrapped -1, changes nothing.
    const std::vector<Case> cases = {
        {{1, 2, 3, 4}, 0, {4, 2, 3}},
        {{1, 2, 3, 4}, 1, {1, 4, 3}},
        {{1, 2, 3, 4}, 3, {1, 2, 3}},
        {{1, 2, 3, 4}, 4, {1, 2, 3, 4}},
        {{1, 2, 3, 4}, static_cast<std::size_t>(-1), {1, 2, 3, 4}},
        {{7}, 0, {}},
        {{}, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> v = c.before;
        removeInVectorFromPosNoOrder(v, c.pos);
        EXPECT_EQ(v, c.after) << "pos " << c.pos;
    }

    std::vector<std::string> names = {"tower", "turret", "beam"};
    removeInVectorFromPosNoOrder(names, 0);
    EXPECT_EQ(names, (std::vector<std::string>{"beam", "turret"}));
}

TEST(Utility, RemoveInVectorFromPosNoOrderDoesNotDeletePointedObjects)
{
    int deletions = 0;
    Counted kept(deletions);
    Counted other(deletions);
    // These pointers refer to local objects, so a delete here would be an error. The count is read
    // before they leave scope.
    std::vector<Base*> view = {&kept, &other};
    removeInVectorFromPosNoOrder(view, 0);
    EXPECT_EQ(view, (std::vector<Base*>{&other}));
    EXPECT_EQ(deletions, 0);
}

TEST(Utility, DuoHoldsTwoValuesByReference)
{
    static_assert(std::has_virtual_destructor<Duo<int, std::string>>::value, "polymorphic pair");

    int a = 1;
    int b = 2;
    Duo<int*, std::vector<int*>> duo(&a, {&b});
    EXPECT_EQ(duo.getFirst(), &a);
    // The getter returns a reference, so the push reaches the stored vector.
    duo.getSecond().push_back(&a);
    EXPECT_EQ(duo.getSecond(), (std::vector<int*>{&b, &a}));

    // Taken before the setters run, so it must keep the old values.
    const Duo<int*, std::vector<int*>> copy(duo);
    duo.setFirst(&b);
    duo.setSecond({});
    EXPECT_EQ(copy.getFirst(), &a);
    EXPECT_EQ(copy.getSecond(), (std::vector<int*>{&b, &a}));
    EXPECT_EQ(duo.getFirst(), &b);
    EXPECT_TRUE(duo.getSecond().empty());

    Duo<int*, std::vector<int*>> assigned(nullptr, {});
    assigned = copy;
    EXPECT_EQ(assigned.getFirst(), &a);
    static_assert(std::is_same<decltype(copy.getFirst()), int* const&>::value, "const access");
}

} // namespace
