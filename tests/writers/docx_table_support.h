#pragma once
// Helpers of the Word table tests: cells of the page model and small readers of table XML.

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/Tables.h"
#include "Common/CommonFunction/StringConvert.h"

namespace docx_table_test {

inline std::string Utf8(const std::wstring& w)
{
    std::string s;
    wstring_to_utf8string(w, s);
    return s;
}

inline size_t Count(const std::wstring& s, const std::wstring& what)
{
    size_t n = 0;
    for (size_t p = s.find(what); p != std::wstring::npos; p = s.find(what, p + what.size())) ++n;
    return n;
}

// A cell over rows sr..er and columns sc..ec without rules or fill.
inline std::unique_ptr<nsPDFData::CLogicUnitCell> Cell(int sr, int sc, int er, int ec)
{
    auto cell = std::make_unique<nsPDFData::CLogicUnitCell>();
    cell->m_startCell = nsPDFData::CBaseUnitCellNum(sr, sc);
    cell->m_endCell = nsPDFData::CBaseUnitCellNum(er, ec);
    return cell;
}

// The same with a black solid rule of 1 pt on every side.
inline std::unique_ptr<nsPDFData::CLogicUnitCell> RuledCell(int sr, int sc, int er, int ec)
{
    auto cell = Cell(sr, sc, er, ec);
    auto& b = cell->m_attributes.m_borderAttr;
    b.m_leftColor = b.m_rightColor = b.m_topColor = b.m_bottomColor = nsPDFData::CColor(0, 0, 0, 255);
    b.m_fLeftWidth = b.m_fRightWidth = b.m_fTopWidth = b.m_fBottomWidth = 1.0f;
    return cell;
}

// One border element as the builder writes it.
inline std::wstring Border(const std::wstring& side, const std::wstring& color, const std::wstring& val, int sz)
{
    return L"<w:" + side + L" w:space=\"0\" w:color=\"" + color + L"\" w:val=\"" + val + L"\" w:sz=\"" +
           std::to_wstring(sz) + L"\"/>";
}

// For each row of a table without nested tables, the grid columns its cells cover.
inline std::vector<int> ColumnsPerRow(const std::wstring& tbl)
{
    std::vector<int> counts;
    for (size_t row = tbl.find(L"<w:tr>"); row != std::wstring::npos; row = tbl.find(L"<w:tr>", row + 1)) {
        const size_t rowEnd = tbl.find(L"</w:tr>", row);
        int n = 0;
        for (size_t tc = tbl.find(L"<w:tc>", row); tc != std::wstring::npos && tc < rowEnd;
             tc = tbl.find(L"<w:tc>", tc + 1)) {
            const size_t prEnd = tbl.find(L"</w:tcPr>", tc);
            const std::wstring key = L"<w:gridSpan w:val=\"";
            const size_t span = tbl.find(key, tc);
            n += span != std::wstring::npos && span < prEnd ? std::wcstol(tbl.c_str() + span + key.size(), nullptr, 10)
                                                             : 1;
        }
        counts.push_back(n);
    }
    return counts;
}

}  // namespace docx_table_test
