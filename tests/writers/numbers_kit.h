#pragma once
// What the Numbers writer tests share: running the writer over hand-built pages into a scratch
// folder, reading the package back, the outside checks every package they build goes through
// (the shared iWork check, the iWork lint and xmllint, each skipped with a message when missing),
// and small builders of tables and words.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/page_builder.h"
#include "Common/BaseData/BaseData.h"
#include "NumbersLib/NumbersWriter.h"
#include "NumbersLib/XmlHelper.h"
#include "writers/package_kit.h"

namespace numbers_kit {

using package_kit::ScratchDir;
using package_kit::ZipArchive;
using Pages = std::vector<std::unique_ptr<nsPDFData::CTextPage>>;

inline std::string U8(const std::wstring& w) { return package_kit::Utf8(w); }

using package_kit::Count;
inline size_t Count(const std::wstring& hay, const std::wstring& needle) { return Count(U8(hay), U8(needle)); }
inline bool Has(const std::wstring& hay, const std::wstring& needle) { return hay.find(needle) != std::wstring::npos; }
inline bool Has(const std::string& hay, const std::string& needle) { return hay.find(needle) != std::string::npos; }
// Position of needle in hay (npos when absent), for order checks.
inline size_t At(const std::string& hay, const std::string& needle) { return hay.find(needle); }

// The checks every written document must pass: the shared iWork check, the iWork lint, xmllint.
inline void ExpectPackageChecks(const std::string& path, const ScratchDir& dir)
{
    package_kit::ExpectIworkChecks(path, dir, "index.xml");
}

struct Written {
    bool ok = false;
    std::string path;   // the .numbers file
    std::string index;  // its "index.xml"
    std::vector<std::string> names;
};

inline nsPDFData::NumbersConvertOption Option(int tableOption, bool onePageOneSheet, bool cellsToNumbers = false)
{
    nsPDFData::NumbersConvertOption o;
    o.tableOption = tableOption;
    o.bOnePageOneSheet = onePageOneSheet;
    o.bConvertCellToNumber = cellsToNumbers;
    return o;
}

// Init, one WritePage per page (positions 1, 2, ...), final write, Close; identifiers seeded.
inline Written WriteNumbers(const ScratchDir& dir, const Pages& pages, nsPDFData::NumbersConvertOption option,
                            bool keepFormatting = true, const std::string& name = "out.numbers")
{
    nsNumbersWriter::CXmlHelper::SeedIdentifiers(29);
    nsNumbersWriter::CNumbersWriter writer;
    std::filesystem::create_directories(dir.at("tmp"));
    Written w;
    w.path = dir.at(name);
    writer.InitNumbersConvert(static_cast<int>(pages.size()), nsPDFData::emNumbers, dir.wat(name), L"",
                              dir.wat("tmp"), &pb::FakeMeasure::Measure, option);
    int position = 0;
    for (const auto& page : pages) writer.WritePage(*page, ++position, keepFormatting);
    w.ok = writer.WritePagesFile(dir.wat(""));
    writer.Close();
    const ZipArchive zip(w.path);
    w.names = zip.Names();
    w.index = zip.Text("index.xml");
    return w;
}

// A writer opened on a scratch folder, for tests of the page pass's pieces.
struct OpenWriter {
    explicit OpenWriter(nsPDFData::NumbersConvertOption option = Option(1, false), int pageCount = 1)
    {
        nsNumbersWriter::CXmlHelper::SeedIdentifiers(29);
        std::filesystem::create_directories(dir.at("tmp"));
        writer.InitNumbersConvert(pageCount, nsPDFData::emNumbers, dir.wat("doc.numbers"), L"", dir.wat("tmp"),
                                  &pb::FakeMeasure::Measure, option);
    }
    ScratchDir dir;
    nsNumbersWriter::CNumbersWriter writer;
};

inline std::unique_ptr<nsPDFData::CTextPage> PageWith(std::initializer_list<nsPDFData::CTextLine*> flows)
{
    auto page = pb::MakePage();
    for (nsPDFData::CTextLine* f : flows) page->m_lstTexts.push_back(f);
    return page;
}

// A word with fixed measured size under the fake callback: Arial 12 gives 6 pt per character,
// 3 pt per blank and 14.4 pt of height.
inline nsPDFData::CTextWord* W(const std::wstring& text, float x, float y, float size = 12.0f)
{
    return pb::Word(text, {x, y, 0.5f * size * static_cast<float>(text.size()), 1.2f * size}, 0,
                    pb::Font(L"Arial", size));
}

// A one-line cell content.
inline nsPDFData::CTextLine* CellText(std::initializer_list<nsPDFData::CTextWord*> words)
{
    return pb::Block({pb::Line(words)});
}

// A unit cell from (r0, c0) to (r1, c1); content owned by the cell.
inline nsPDFData::CLogicUnitCell* Cell(int r0, int c0, int r1, int c1, nsPDFData::CTextLine* content = nullptr)
{
    auto* cell = new nsPDFData::CLogicUnitCell();
    cell->m_startCell = nsPDFData::CBaseUnitCellNum(r0, c0);
    cell->m_endCell = nsPDFData::CBaseUnitCellNum(r1, c1);
    cell->m_pContent = content;
    return cell;
}

// Every edge set: colour, width, style.
inline void SetEdges(nsPDFData::CLogicUnitCell* cell, const nsPDFData::CColor& c, float width, int style)
{
    nsPDFData::CUnitCellBorderAttributes& b = cell->m_attributes.m_borderAttr;
    b.m_leftColor = b.m_rightColor = b.m_topColor = b.m_bottomColor = c;
    b.m_fLeftWidth = b.m_fRightWidth = b.m_fTopWidth = b.m_fBottomWidth = width;
    b.m_iLeftStyle = b.m_iRightStyle = b.m_iTopStyle = b.m_iBottomStyle = style;
}

// A table at (x, y) with equal rows and columns; cells added by the caller.
inline nsPDFData::CLogicTable* GridTable(float x, float y, int rows, int cols, float rowHeight = 20.0f,
                                         float colWidth = 50.0f)
{
    std::vector<float> rb, cb;
    for (int r = 0; r <= rows; ++r) rb.push_back(y + rowHeight * static_cast<float>(r));
    for (int c = 0; c <= cols; ++c) cb.push_back(x + colWidth * static_cast<float>(c));
    return pb::Table({x, y, colWidth * static_cast<float>(cols), rowHeight * static_cast<float>(rows)}, rb, cb);
}

// The page's flow holding one block that holds the table.
inline nsPDFData::CTextLine* FlowWithTable(nsPDFData::CLogicTable* table) { return pb::Flow({pb::Block({table})}); }

}  // namespace numbers_kit
