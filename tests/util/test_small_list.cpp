// The in-place list the calculation keeps its dependencies in: the values must survive the step from the
// in-place room to the heap, and copies and moves of either kind of list.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "util/small_list.h"

namespace lf {
namespace {

using List = SmallList<std::uint32_t, 3>;

List Counting(std::uint32_t count) {
  List list;
  for (std::uint32_t i = 0; i < count; ++i) list.push_back(i * 10);
  return list;
}

std::vector<std::uint32_t> Values(const List& list) { return {list.begin(), list.end()}; }

std::vector<std::uint32_t> Expected(std::uint32_t count) {
  std::vector<std::uint32_t> values;
  for (std::uint32_t i = 0; i < count; ++i) values.push_back(i * 10);
  return values;
}

// 2 stays in place, 3 fills it exactly, 4 and 9 have gone to the heap (9 after growing twice).
TEST(SmallList, KeepsItsValuesInPlaceAndOnTheHeapThroughCopiesAndMoves) {
  for (std::uint32_t count : {0u, 2u, 3u, 4u, 9u}) {
    SCOPED_TRACE(count);
    List list = Counting(count);
    EXPECT_EQ(Values(list), Expected(count));

    List copy(list);
    EXPECT_EQ(Values(copy), Expected(count));
    copy.push_back(7);  // the copy has its own room
    EXPECT_EQ(Values(list), Expected(count));
    EXPECT_FALSE(copy == list);

    List assigned = Counting(5);
    assigned = list;
    EXPECT_TRUE(assigned == list);
    assigned = *&assigned;  // onto itself
    EXPECT_EQ(Values(assigned), Expected(count));

    List moved(std::move(copy));
    EXPECT_EQ(moved.size(), count + 1);
    EXPECT_EQ(moved.back(), 7u);
    EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty and usable
    copy.push_back(1);
    EXPECT_EQ(Values(copy), std::vector<std::uint32_t>{1});

    List target = Counting(6);
    target = std::move(moved);
    EXPECT_EQ(target.size(), count + 1);
    EXPECT_EQ(target[count], 7u);
  }
}

TEST(SmallList, InsertsErasesAndShrinksWhereverItsValuesAre) {
  for (std::uint32_t count : {3u, 8u}) {
    SCOPED_TRACE(count);
    List list = Counting(count);
    list.erase(list.begin() + 1);
    std::vector<std::uint32_t> expected = Expected(count);
    expected.erase(expected.begin() + 1);
    EXPECT_EQ(Values(list), expected);
    list.pop_back();
    expected.pop_back();
    EXPECT_EQ(Values(list), expected);
    list.insert(list.begin() + 1, 5);  // in order, as a lookup index keeps its positions
    expected.insert(expected.begin() + 1, 5);
    list.insert(list.end(), 99);
    expected.push_back(99);
    list.insert(list.begin(), list.back());  // a value of the list itself, while it grows
    expected.insert(expected.begin(), 99);
    EXPECT_EQ(Values(list), expected);
    list.erase(list.begin() + 1, list.begin() + 3);
    expected.erase(expected.begin() + 1, expected.begin() + 3);
    EXPECT_EQ(Values(list), expected);
    EXPECT_EQ(list.front(), 99u);
    list.resize(1);
    EXPECT_EQ(Values(list), std::vector<std::uint32_t>{99});
    list.clear();
    EXPECT_TRUE(list.empty());
    for (std::uint32_t i = 0; i < 5; ++i) list.push_back(i * 10);  // grows again after shrinking
    EXPECT_EQ(Values(list), Expected(5));
  }
}

// A value of the list itself appended just as the list outgrows its room, in place or on the heap.
TEST(SmallList, AppendsOneOfItsOwnValuesWhileItGrows) {
  for (std::uint32_t count : {3u, 6u}) {
    SCOPED_TRACE(count);
    List list = Counting(count);
    std::vector<std::uint32_t> expected = Expected(count);
    list.push_back(list.front());
    expected.push_back(0);
    EXPECT_EQ(Values(list), expected);
  }
}

}  // namespace
}  // namespace lf
