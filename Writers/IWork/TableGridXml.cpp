/*
 * Builds the XML strings of a table grid and keeps no state between calls. References of the kind
 * VectorStyleRef returns are what GridlineStyles wraps, one sf:style-run per gridline.
 * CellCountType yields the number that CellEntry takes as ct, and both treat -1 as no attribute.
 */
#include "Writers/IWork/TableGridXml.h"

#include "Writers/IWork/IWorkXml.h"
#include "Writers/Xml/XmlMarkup.h"

namespace nsIWork {

std::wstring VectorStyleRef(const std::wstring& id, int start, int stop)
{
    const CXmlBuilder x;
    return x.GetNodeWithAttriWStr(true, L"sf:vector-style-ref", L"sfa:IDREF", id, L"sf:start-index",
                                  x.ConvertValueToWStrByWStream(start), L"sf:stop-index",
                                  x.ConvertValueToWStrByWStream(stop));
}

std::wstring GridlineStyles(const std::wstring& element, const std::vector<std::wstring>& runs,
                            const std::vector<int>& counts)
{
    const CXmlBuilder x;
    std::wstring content;
    int size = 0;
    for (size_t g = 0; g < runs.size() && g < counts.size(); ++g) {
        // The index written is the position in runs, so a skipped gridline leaves a hole: with
        // only gridlines 0 and 2 filled, the indexes are 0 and 2 and sf:array-size is 2.
        if (counts[g] <= 0 || runs[g].empty()) continue;
        ++size;
        std::wstring run =
            nsWriters::Element(L"sf:style-run",
                               {{L"sf:gridline-index", x.ConvertValueToWStrByWStream(static_cast<int>(g))},
                                {L"sf:count", x.ConvertValueToWStrByWStream(counts[g])}},
                               runs[g]);
        content += run;
    }
    const std::wstring count = x.ConvertValueToWStrByWStream(size);
    if (size == 0) return nsWriters::EmptyElement(element, {{L"sf:array-size", count}});
    return nsWriters::Element(element, {{L"sf:array-size", count}}, content);
}

int CellCountType(int row, int column, int columns)
{
    if (row == 1 && column == 1) return 0;
    // Rows and columns count from 1 here. In a table of 5 columns, column 1 of row 2 gives 252.
    if (column == 1) return 257 - columns;
    return -1;
}

std::wstring CellEntry(bool merged, bool first, bool hasText, float width, float height, int dr, int dc,
                       int rowOffset, int columnOffset, const std::wstring& cellStyleId, int ct,
                       const std::wstring& text)
{
    const CXmlBuilder x;
    auto i = [&](int v) { return x.ConvertValueToWStrByWStream(v); };
    std::wstring attrs = x.CreateAttriWStr(L"sf:s", cellStyleId);
    if (merged && first) {
        // dr and dc count what lies beyond the first row and column, so dr 2 writes a span of 3,
        // and a span of 1 is left out.
        if (dr > 0) attrs += x.CreateAttriWStr(L"sf:row-span", i(dr + 1));
        if (dc > 0) attrs += x.CreateAttriWStr(L"sf:col-span", i(dc + 1));
    } else if (merged) {
        if (rowOffset > 0) attrs += x.CreateAttriWStr(L"sf:vo", i(rowOffset));
        if (columnOffset > 0) attrs += x.CreateAttriWStr(L"sf:ho", i(columnOffset));
    }
    // Only the start of a cell is given size and text; a covered position stays an empty element
    // even when hasText is set.
    const bool open = first && hasText;
    if (open) {
        attrs += x.CreateAttriWStr(L"sf:w", x.ConvertValueToWStrByWStream(width));
        attrs += x.CreateAttriWStr(L"sf:h", x.ConvertValueToWStrByWStream(height));
    }
    if (ct != -1) attrs += x.CreateAttriWStr(L"sf:ct", i(ct));
    const wchar_t* name = (merged && !first) ? L"sf:s" : (hasText ? L"sf:t" : L"sf:g");
    if (!open) return nsWriters::EmptyElementWithAttributeText(name, attrs);
    // This sf:ct is an element holding the text, separate from the numeric sf:ct attribute above.
    return nsWriters::ElementWithAttributeText(
        name, attrs,
        x.GetNodeWithContentWStr(L"sf:ct",
                                 x.GetNodeWithContentWStr(L"sf:so", x.GetNodeWithContentWStr(L"sf:text-body", text))));
}

}  // namespace nsIWork
