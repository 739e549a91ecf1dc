// The "Column" and "SortEx" entries of the profile: whole, sane records only.
#include <gtest/gtest.h>

#include "ListState.h"

namespace {

// Packs column records or sort keys into profile bytes with the Build functions, cuts or damages
// some of them, and reads them back with the Parse functions. A parsed column entry has one slot
// for each column asked for, and bPresent tells whether that slot received a usable record. A
// parsed sort entry has no such slots: it holds just the whole records found, in stored order.
std::vector<BYTE> Records(std::initializer_list<ColumnRecord> records)
{
    return BuildColumnEntry(std::vector<ColumnRecord>(records));
}

}  // namespace

TEST(ColumnEntry, WholeSaneRecordsOnly)
{
    std::vector<BYTE> full = Records({{1, 150}, {0, 180}, {1, 65}, {1, 85}, {1, 120}, {1, 88}, {1, 96}, {1, 88}});
    ASSERT_EQ(full.size(), 64u);
    std::vector<StoredColumn> columns = ParseColumnEntry(full.data(), UINT(full.size()), 8);
    ASSERT_EQ(columns.size(), 8u);
    for (const StoredColumn& c : columns) EXPECT_TRUE(c.bPresent);
    // A hidden column keeps its stored width, so hiding does not lose the 180 pixels.
    EXPECT_EQ(columns[1].record.bVisible, 0);
    EXPECT_EQ(columns[1].record.nWidth, 180);

    // Fewer records, a remainder, damaged records, records beyond the columns.
    std::vector<BYTE> partial = Records({{1, 10}, {2, 20}, {0, -1}, {0, 0}});
    // Four records take 32 bytes, so this stray byte makes 33: four whole records and a remainder
    // of one. With three columns asked for, the fourth record has no slot.
    partial.push_back(0x55);
    columns = ParseColumnEntry(partial.data(), UINT(partial.size()), 3);
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_TRUE(columns[0].bPresent);
    EXPECT_EQ(columns[0].record.nWidth, 10);
    EXPECT_FALSE(columns[1].bPresent);  // visible flag 2
    EXPECT_FALSE(columns[2].bPresent);  // negative width

    // No data at all still gives eight slots, so a caller can index by column without checking the
    // size.
    columns = ParseColumnEntry(NULL, 0, 8);
    ASSERT_EQ(columns.size(), 8u);
    for (const StoredColumn& c : columns) EXPECT_FALSE(c.bPresent);
}

TEST(ColumnEntry, DamagedRecordsTakeTheirDefaults)
{
    // Both ends of the range 0 to kMaxColumnWidth are accepted and one step beyond either is
    // refused. Being hidden does not excuse a bad width.
    struct Case {
        const char* what;
        ColumnRecord record;
        bool present;
    } cases[] = {
        {"hidden", {0, 180}, true},
        {"shown at 0 pixels", {1, 0}, true},
        {"at the widest", {1, kMaxColumnWidth}, true},
        {"hidden at the widest", {0, kMaxColumnWidth}, true},
        {"visible flag 2", {2, 200}, false},
        {"visible flag -1", {-1, 200}, false},
        {"negative width", {1, -4}, false},
        {"one pixel too wide", {1, kMaxColumnWidth + 1}, false},
        {"100,000 pixels", {1, 100000}, false},
        {"2^31 - 1 pixels", {1, 0x7FFFFFFF}, false},
        {"hidden at 2^31 - 1 pixels", {0, 0x7FFFFFFF}, false},
    };
    for (const Case& c : cases) {
        // The damaged record stands between two good ones.
        std::vector<BYTE> bytes = Records({{1, 150}, c.record, {1, 65}});
        std::vector<StoredColumn> columns = ParseColumnEntry(bytes.data(), UINT(bytes.size()), 3);
        ASSERT_EQ(columns.size(), 3u);
        // The neighbours must stay present: a refused record still uses up its own slot, and the
        // ones after it do not shift.
        EXPECT_TRUE(columns[0].bPresent) << c.what;
        EXPECT_EQ(columns[1].bPresent, c.present) << c.what;
        EXPECT_TRUE(columns[2].bPresent) << c.what;
        if (c.present) {
            EXPECT_EQ(columns[1].record.nWidth, c.record.nWidth) << c.what;
        }
    }
}

// A column without a usable record counts as shown. Two hidden records of three columns are
// therefore kept, while three hidden ones would leave an empty list and are all dropped.
TEST(ColumnEntry, AStateShowingNoColumnCountsAsMissing)
{
    struct Case {
        const char* what;
        std::vector<ColumnRecord> records;
        bool kept;
    } cases[] = {
        {"every column hidden", {{0, 150}, {0, 150}, {0, 65}}, false},
        {"every column 0 pixels wide", {{1, 0}, {1, 0}, {1, 0}}, false},
        {"hidden or 0 pixels wide", {{0, 150}, {1, 0}, {0, 65}}, false},
        {"one column shown", {{0, 150}, {0, 150}, {1, 65}}, true},
        {"the others hidden, the last without a record", {{0, 150}, {0, 150}}, true},
        {"the others hidden, the last damaged", {{0, 150}, {0, 150}, {1, 100000}}, true},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = BuildColumnEntry(c.records);
        std::vector<StoredColumn> columns = ParseColumnEntry(bytes.data(), UINT(bytes.size()), 3);
        ASSERT_EQ(columns.size(), 3u);
        // The first two records are sound in each case, so their flags reveal whether the whole
        // state was kept. The third may be absent even then.
        EXPECT_EQ(columns[0].bPresent, c.kept) << c.what;
        EXPECT_EQ(columns[1].bPresent, c.kept) << c.what;
        if (!c.kept) {
            for (const StoredColumn& column : columns) EXPECT_FALSE(column.bPresent) << c.what;
        }
    }
}

TEST(SortEntry, WholeRecordsInStoredOrder)
{
    const ColumnSortInfo keys[] = {{3, 0}, {0, 1}};
    std::vector<BYTE> bytes = BuildSortEntry(keys, 2);
    ASSERT_EQ(bytes.size(), 16u);
    // Each key is two little-endian 32-bit integers, column then direction: 3 lands in byte 0 and
    // the second key's 1 in byte 12.
    const BYTE expected[16] = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), expected));

    // Twelve bytes are one key of 8 and half of the next, which is dropped.
    std::vector<ColumnSortInfo> parsed = ParseSortEntry(bytes.data(), 12);  // one whole record
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].nColumn, 3);
    EXPECT_EQ(parsed[0].bAscending, 0);
    EXPECT_TRUE(ParseSortEntry(bytes.data(), 0).empty());
    EXPECT_TRUE(BuildSortEntry(keys, 0).empty());
}
