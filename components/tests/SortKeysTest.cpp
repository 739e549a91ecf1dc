/*
 * Tests the sorting rules behind the list without any window: how header clicks build a key list,
 * how stored keys are accepted or replaced, how rows are ordered by several keys, and which
 * colours sorted rows get. Key lists are turned into text by Describe and compared as strings.
 * SortTable joins CompareByKeys to QuickSortRows over a small table, while the two random tests
 * call QuickSortRows directly with comparators of their own. Their generators have fixed seeds, so
 * a failing trial repeats on the next run.
 */
#include "SortKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

// Writes each key as {column,direction}, so a wrong order, column or direction shows in the
// failure message as text.
std::string Describe(const SortKeyList& keys)
{
    std::string s;
    for (const auto& k : keys) s += "{" + std::to_string(k.nColumn) + "," + std::to_string(k.bAscending) + "}";
    return s;
}

TEST(SortKeys, HeaderClicksBuildTheKeyList)
{
    struct Case {
        SortKeyList before;
        int column;
        SortKeyList after;
    } cases[] = {
        {{{0, 1}}, 2, {{2, 1}, {0, 1}}},                  // a new column sorts ascending
        {{{2, 1}, {0, 1}}, 2, {{2, 0}, {0, 1}}},          // the primary again reverses
        {{{2, 0}, {0, 1}}, 0, {{0, 1}, {2, 0}}},          // a secondary keeps its direction
        {{{2, 0}, {0, 0}}, 0, {{0, 0}, {2, 0}}},
        {{}, 5, {{5, 1}}},
    };
    // In these cases the clicked column moves to the front and the other key keeps its direction;
    // only a click on the column already in front flips a direction.
    for (const Case& c : cases)
        EXPECT_EQ(Describe(ApplyHeaderClick(c.before, c.column)), Describe(c.after))
            << "before " << Describe(c.before) << ", click " << c.column;
}

// Columns 0 to 6 are clicked in turn; the seventh click puts 6 in front and pushes out column 0,
// the oldest key.
TEST(SortKeys, SevenClicksKeepTheSixLast)
{
    SortKeyList keys;
    for (int c = 0; c < 7; ++c) keys = ApplyHeaderClick(keys, c);
    EXPECT_EQ(Describe(keys), "{6,1}{5,1}{4,1}{3,1}{2,1}{1,1}");
}

TEST(SortKeys, StoredKeysAreValidated)
{
    const std::string fallback = "{0,1}";
    struct Case {
        SortKeyList stored;
        std::string expected;
    } cases[] = {
        {{{3, 0}, {0, 1}}, "{3,0}{0,1}"},
        {{}, fallback},
        {{{8, 1}}, fallback},            // column out of range
        {{{-1, 1}}, fallback},
        {{{3, 1}, {3, 0}}, fallback},    // a column twice
        {{{3, 2}}, fallback},            // direction neither 0 nor 1
        {{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {6, 7}}, "{1,1}{2,1}{3,1}{4,1}{5,1}{6,1}"},
    };
    // With 8 columns the valid ones are 0 to 7, and one bad key replaces the whole list. The last
    // case still passes because its bad key is the seventh, past the six that are kept.
    for (const Case& c : cases)
        EXPECT_EQ(Describe(ValidateSortKeys(c.stored.data(), static_cast<int>(c.stored.size()), 8)),
                  c.expected)
            << Describe(c.stored);
    // A null pointer must give the fallback even though the count claims three keys.
    EXPECT_EQ(Describe(ValidateSortKeys(nullptr, 3, 8)), fallback);
}

// A file list in miniature: column 0 Name, column 2 Type.
struct Row {
    std::string name;
    std::string type;
};

// Sorts row numbers and leaves the table itself alone. The key list must not be empty, as keys[0]
// supplies the primary column and the direction.
std::vector<int> SortTable(const std::vector<Row>& table, const SortKeyList& keys)
{
    std::vector<int> rows(table.size());
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
    auto cell = [&](int r1, int r2, int column) {
        const std::string& a = column == 0 ? table[r1].name : table[r1].type;
        const std::string& b = column == 0 ? table[r2].name : table[r2].type;
        return a.compare(b);
    };
    auto cmp = [&](int a, int b) { return CompareByKeys(a, b, keys[0].nColumn, 0, keys, cell); };
    QuickSortRows(rows.data(), 0, static_cast<int>(rows.size()) - 1, keys[0].bAscending != 0, cmp);
    return rows;
}

std::string Names(const std::vector<Row>& table, const std::vector<int>& rows)
{
    std::string s;
    for (int r : rows) s += table[r].name + "/" + table[r].type + " ";
    return s;
}

// The primary direction turns the whole comparison round. With {2,0}{0,1} names within WMA run c,
// b, a although their own key says ascending; with {0,1}{2,0} MP3 comes before WMA although the
// type key says descending.
TEST(SortKeys, SecondaryKeysBreakTiesInThePrimaryDirection)
{
    const std::vector<Row> table = {
        {"b", "WMA"}, {"a", "MP3"}, {"c", "WMA"}, {"a", "WMA"}, {"b", "MP3"},
    };
    EXPECT_EQ(Names(table, SortTable(table, {{2, 1}, {0, 1}})), "a/MP3 b/MP3 a/WMA b/WMA c/WMA ");
    EXPECT_EQ(Names(table, SortTable(table, {{2, 0}, {0, 1}})), "c/WMA b/WMA a/WMA b/MP3 a/MP3 ");
    EXPECT_EQ(Names(table, SortTable(table, {{0, 1}, {2, 0}})), "a/MP3 a/WMA b/MP3 b/WMA c/WMA ");
}

TEST(SortKeys, QuickSortOrdersLikeAStandardSort)
{
    std::mt19937 rng(7);
    for (int trial = 0; trial < 300; ++trial) {
        const int n = 1 + static_cast<int>(rng() % 60);
        std::vector<int> values(n);
        for (int& v : values) v = static_cast<int>(rng() % 10);  // many ties
        const bool ascending = trial % 2 == 0;
        std::vector<int> rows(n);
        for (int i = 0; i < n; ++i) rows[i] = i;
        QuickSortRows(rows.data(), 0, n - 1, ascending,
                      [&](int a, int b) { return values[a] - values[b]; });
        // Rows with equal values may come out in either order, so the values are compared and not
        // the row numbers.
        std::vector<int> got;
        for (int r : rows) got.push_back(values[r]);
        std::vector<int> expected = values;
        std::sort(expected.begin(), expected.end());
        if (!ascending) std::reverse(expected.begin(), expected.end());
        ASSERT_EQ(got, expected) << "trial " << trial;
        std::sort(rows.begin(), rows.end());
        for (int i = 0; i < n; ++i) ASSERT_EQ(rows[i], i);  // a permutation
    }
}

// The comparator answers -1, 0 or 1 at random, so it contradicts itself. The order of the result
// means nothing here; the sort must still end, write only inside its range and keep every row
// once.
TEST(SortKeys, AComparatorThatIsNoOrderStaysInsideTheRange)
{
    std::mt19937 rng(11);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = 2 + static_cast<int>(rng() % 40);
        // Row numbers are 0 or more, so -7 can't be mistaken for one if it is moved into the
        // range.
        std::vector<int> guarded(n + 2, -7);  // sentinels on both sides
        for (int i = 0; i < n; ++i) guarded[i + 1] = i;
        QuickSortRows(guarded.data() + 1, 0, n - 1, trial % 2 == 0,
                      [&](int, int) { return static_cast<int>(rng() % 3) - 1; });
        EXPECT_EQ(guarded.front(), -7);
        EXPECT_EQ(guarded.back(), -7);
        std::vector<int> rows(guarded.begin() + 1, guarded.end() - 1);
        std::sort(rows.begin(), rows.end());
        for (int i = 0; i < n; ++i) ASSERT_EQ(rows[i], i);
    }
}

// Without the second argument, even and odd rows differ in shade and the third argument picks a
// darker tint. With it, one colour holds whatever the row or the third argument.
TEST(SortKeys, RowColoursAfterASort)
{
    EXPECT_EQ(SortedRowBackColor(0, false, false), RGB(255, 255, 255));
    EXPECT_EQ(SortedRowBackColor(0, false, true), RGB(241, 242, 247));
    EXPECT_EQ(SortedRowBackColor(1, false, false), RGB(244, 245, 252));
    EXPECT_EQ(SortedRowBackColor(1, false, true), RGB(227, 230, 242));
    EXPECT_EQ(SortedRowBackColor(2, true, true), RGB(255, 225, 241));
    EXPECT_EQ(SortedRowBackColor(3, true, false), RGB(255, 225, 241));
}

}  // namespace
