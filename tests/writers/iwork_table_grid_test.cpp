// The table grid pieces the iWork table writers share: column slices of wide tables, gridline
// style runs and the data-source entry of one grid position.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Writers/IWork/TableGridXml.h"
#include "Writers/Table/GridGuards.h"

namespace {

// Checks three pieces of table markup that can be built without a whole table: the split into
// column slices, the list of gridline styles and the entry for one grid position. The cases
// concentrate on the edges, such as zero columns, gridlines with nothing to write and positions
// covered by a merged cell.
TEST(IWorkTableGrid, WideTablesAreSlicedLeftToRight)
{
    struct Case {
        int columns;
        int max;
        std::vector<std::pair<int, int>> slices;
    };
    // Slices count from 1 and include both ends, so 257 columns at most 256 wide give 1 to 256 and
    // then 257 to 257. A column count or limit of zero or less gives no slices.
    const Case cases[] = {
        {0, 256, {}},
        {-3, 256, {}},
        {5, 0, {}},
        {1, 256, {{1, 1}}},
        {256, 256, {{1, 256}}},
        {257, 256, {{1, 256}, {257, 257}}},
        {600, 256, {{1, 256}, {257, 512}, {513, 600}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> got;
        for (const nsWriters::CColumnSlice& s : nsWriters::SliceColumns(c.columns, c.max))
            got.emplace_back(s.first, s.last);
        EXPECT_EQ(got, c.slices) << c.columns << " columns, at most " << c.max;
    }
}

TEST(IWorkTableGrid, GridlineStylesListOnlyGridlinesWithRuns)
{
    EXPECT_EQ(nsIWork::GridlineStyles(L"sf:vertical-gridline-styles", {L"", L""}, {0, 0}),
              L"<sf:vertical-gridline-styles sf:array-size=\"0\"/>");
    // The reference is built by the same library call and pinned on the next line, so it can serve
    // as the run text in the larger string below. There sf:array-size is 1, the number of
    // gridlines written, while the index stays 2, the gridline's own position.
    const std::wstring ref = nsIWork::VectorStyleRef(L"b", 0, 1);
    EXPECT_EQ(ref, L"<sf:vector-style-ref sfa:IDREF=\"b\" sf:start-index=\"0\" sf:stop-index=\"1\"/>");
    // Gridline 1 counts a run but holds no text: left out, like gridline 0 with no runs.
    EXPECT_EQ(nsIWork::GridlineStyles(L"sf:h", {L"", L"", ref}, {0, 1, 1}),
              L"<sf:h sf:array-size=\"1\"><sf:style-run sf:gridline-index=\"2\" sf:count=\"1\">" + ref +
                  L"</sf:style-run></sf:h>");
}

TEST(IWorkTableGrid, CellEntries)
{
    // A result of -1 stands for no value: in the entries below it leaves out sf:ct, while 0 is
    // written as sf:ct="0".
    EXPECT_EQ(nsIWork::CellCountType(1, 1, 4), 0);
    EXPECT_EQ(nsIWork::CellCountType(2, 1, 4), 253);
    EXPECT_EQ(nsIWork::CellCountType(2, 2, 4), -1);
    struct Case {
        const char* name;
        bool merged, first, hasText;
        int dr, dc, rowOffset, columnOffset, ct;
        const wchar_t* entry;
    };
    // dr and dc are the extra rows and columns of a merge, so 1 and 2 give spans of 2 and 3. A
    // covered position writes its offsets from the start instead, leaves out an offset of 0, and
    // writes no text even when hasText is set.
    const Case cases[] = {
        {"plain empty cell", false, true, false, 0, 0, 0, 0, -1, L"<sf:g sf:s=\"s\"/>"},
        {"plain cell in column 1", false, true, false, 0, 0, 0, 0, 253, L"<sf:g sf:s=\"s\" sf:ct=\"253\"/>"},
        {"start of a merged cell with text", true, true, true, 1, 2, 0, 0, 0,
         L"<sf:t sf:s=\"s\" sf:row-span=\"2\" sf:col-span=\"3\" sf:w=\"12.5\" sf:h=\"7\" sf:ct=\"0\">"
         L"<sf:ct><sf:so><sf:text-body>T</sf:text-body></sf:so></sf:ct></sf:t>"},
        {"covered position", true, false, true, 1, 2, 1, 2, -1, L"<sf:s sf:s=\"s\" sf:vo=\"1\" sf:ho=\"2\"/>"},
        {"covered position in the start's row", true, false, false, 0, 2, 0, 1, -1, L"<sf:s sf:s=\"s\" sf:ho=\"1\"/>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nsIWork::CellEntry(c.merged, c.first, c.hasText, 12.5f, 7.0f, c.dr, c.dc, c.rowOffset,
                                     c.columnOffset, L"s", c.ct, L"T"),
                  c.entry)
            << c.name;
}

}  // namespace
