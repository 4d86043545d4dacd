// Time of rebuilding one page's table from text positions (rows, then columns, then the grid) and of
// writing it as a worksheet. The row and column passes compare candidates pairwise, so the cost grows with
// the square of a page's candidates: these pages hold 5,000.
#include <benchmark/benchmark.h>

#include "analysis/page_builder.h"
#include "XlsxLib/SheetGenerator.h"
#include "XlsxLib/XlsxSetting.h"

namespace {

using nsPDFData::CTable;
using XlsxGenerator::SheetGenerator;

// rows x columns one-word cells, 60 pt apart across and 14 pt down.
std::unique_ptr<nsPDFData::CTextPage> GridPage(int rows, int columns)
{
    auto page = pb::MakePage(60.0f * columns + 100, 14.0f * rows + 100);
    for (int r = 0; r < rows; ++r) {
        auto* line = new nsPDFData::CTextLine(nsPDFData::CTextBase::emLine);
        for (int c = 0; c < columns; ++c)
            line->m_lstWords.push_back(pb::Word(L"12.5", {50.0f + 60.0f * c, 50.0f + 14.0f * r, 30, 12}, 0,
                                                pb::Font(L"Arial", 10)));
        line->m_layout = pb::UnionOf(line->m_lstWords);
        page->m_lstTexts.push_back(pb::Flow({pb::Block({line})}));
    }
    return page;
}

// Ragged text: every line its own row, starting at one of 37 positions, 1 to 6 words long.
std::unique_ptr<nsPDFData::CTextPage> RaggedPage(int lines)
{
    auto page = pb::MakePage(2000, 14.0f * lines + 100);
    for (int r = 0; r < lines; ++r) {
        const float x = 20.0f + 37.0f * static_cast<float>((r * 17) % 37);
        auto* line = new nsPDFData::CTextLine(nsPDFData::CTextBase::emLine);
        for (int w = 0; w <= r % 6; ++w)
            line->m_lstWords.push_back(pb::Word(L"word", {x + 25.0f * w, 50.0f + 14.0f * r, 22, 12}, 0,
                                                pb::Font(L"Arial", 10)));
        line->m_layout = pb::UnionOf(line->m_lstWords);
        page->m_lstTexts.push_back(pb::Flow({pb::Block({line})}));
    }
    return page;
}

void RunTable(benchmark::State& state, const nsPDFData::CTextPage& page, bool sheet)
{
    nsPDFData::TableGetAttr area;
    area.m_layout = page.m_layout;
    size_t cells = 0;
    for (auto _ : state) {
        std::vector<CTable*> tables;
        SheetGenerator::letsGetTablesFromTableBaseTextLayout(page, {area}, tables);
        cells = tables.front()->m_vecShowCells.size();
        if (sheet) {
            std::wstring shared;
            int64_t count = 0;
            std::vector<nsPDFData::CCellFmt> formats;
            benchmark::DoNotOptimize(SheetGenerator::SheetXml(*tables.front(), true, shared, count, formats, &pb::FakeMeasure::Measure));
        }
        XlsxGenerator::XlsxSetting::GetInstance()->ReleaseRegisters();
    }
    state.counters["candidates"] = static_cast<double>(cells);
}

void BM_GridTable(benchmark::State& state)
{
    auto page = GridPage(100, 50);
    RunTable(state, *page, false);
}
void BM_GridSheet(benchmark::State& state)
{
    auto page = GridPage(100, 50);
    RunTable(state, *page, true);
}
void BM_RaggedTable(benchmark::State& state)
{
    auto page = RaggedPage(5000);  // 5,000 lines of 1 to 6 words 3 pt apart: one candidate each
    RunTable(state, *page, false);
}

BENCHMARK(BM_GridTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RaggedTable)->Unit(benchmark::kMillisecond);

}  // namespace
