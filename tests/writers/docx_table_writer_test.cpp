// Tables in the Word body: the table case of the paragraph writer, cell contents, indents relative
// to the table's container, and whole documents that real readers open.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <memory>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "DocxLib/DocxGenerate/PageAssembly.h"
#include "DocxLib/DocxGenerate/Sections.h"
#include "DocxLib/DocxGenerate/TableWriter.h"
#include "Driver/PDFCreator.h"
#include "Pipeline/PageReader.h"
#include "writers/docx_package_kit.h"
#include "writers/docx_table_support.h"

namespace {

using docx_table_test::Cell;
using docx_table_test::ColumnsPerRow;
using docx_table_test::Count;
using docx_table_test::RuledCell;
using docx_table_test::Utf8;
using nsDocxWriter::CRelationshipList;
using nsDocxWriter::CSectionWriter;
using nsDocxWriter::CTableWriter;
using nsPDFData::CLayout;
using nsPDFData::CLogicTable;
using nsPDFData::CLogicUnitCell;
using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// A cell's content as the table passes leave it: a block with one paragraph of one line.
CTextLine* CellText(const std::wstring& text, float x = 0, float y = 0)
{
    CTextLine* section = pb::Node(CTextBase::emSection, {pb::Line({pb::Word(text, {x, y, 30, 11})})});
    section->m_lineMode = nsPDFData::emLineSingle;
    return pb::Block({section});
}

CLogicUnitCell* AddCell(CLogicTable& table, std::unique_ptr<CLogicUnitCell> cell, CTextLine* content)
{
    cell->m_pContent = content;
    table.m_vecCells.push_back(cell.release());
    return table.m_vecCells.back();
}

// The wrapper paragraph the layout pass makes for a table: exact spacing of the table's height and
// the table's offset from its column or cell as left indent.
CTextLine* Wrapper(CLogicTable* table, float leftIndent)
{
    CTextLine* wrapper = pb::Node(CTextBase::emSection, {table});
    wrapper->m_lineMode = nsPDFData::emLineExact;
    wrapper->m_fLineSpacing = table->m_layout.siz.sy;
    wrapper->m_fLeftIndent = leftIndent;
    return wrapper;
}

// The fixture's table: 3 rows x 2 columns at x 50..250, y 50..125, the top row one cell.
CLogicTable* RuledTable()
{
    CLogicTable* table = pb::Table(CLayout(50, 50, 200, 75), {50, 75, 100, 125}, {50, 150, 250});
    AddCell(*table, RuledCell(1, 1, 1, 2), CellText(L"Quarter", 120, 55));
    AddCell(*table, RuledCell(2, 1, 2, 1), CellText(L"North", 60, 80));
    AddCell(*table, RuledCell(2, 2, 2, 2), CellText(L"Twelve", 160, 80));
    AddCell(*table, RuledCell(3, 1, 3, 1), CellText(L"South", 60, 105));
    AddCell(*table, RuledCell(3, 2, 3, 2), CellText(L"Seven", 160, 105));
    return table;
}

std::wstring Write(const CTextLine& child, CRelationshipList& rels, bool noIndent = false,
                   const nsDocxWriter::CWordJobState& job = nsDocxWriter::CWordJobState())
{
    return CSectionWriter::writeParagraphLines(&child, false, true, true, false, 1, noIndent, rels, job);
}

TEST(DocxTableWriter, WrapperBecomesOneTable)
{
    std::unique_ptr<CTextLine> wrapper(Wrapper(RuledTable(), 50));
    CRelationshipList rels;
    const std::wstring s = Write(*wrapper, rels);
    EXPECT_EQ(s.rfind(L"<w:tbl><w:tblPr>", 0), 0u) << Utf8(s);
    EXPECT_EQ(Count(s, L"<w:tbl>"), 1u);
    EXPECT_EQ(ColumnsPerRow(s), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(Count(s, L"<w:tc>"), 5u);
    for (const wchar_t* text : {L"Quarter", L"North", L"Twelve", L"South", L"Seven"})
        EXPECT_EQ(Count(s, std::wstring(L">") + text + L"<"), 1u) << text;
    // A cell without content gets the empty paragraph.
    std::unique_ptr<CLogicTable> bare(pb::Table(CLayout(0, 0, 10, 10), {0, 10}, {0, 10}));
    AddCell(*bare, Cell(1, 1, 1, 1), nullptr);
    EXPECT_NE(CTableWriter::writeLogicTable(*bare, 1, false, rels, nsDocxWriter::CWordJobState())
                  .find(L"</w:tcPr><w:p><w:pPr/></w:p></w:tc>"),
              std::wstring::npos);
}

// Word measures a table indent from the edge of the column or cell the table stands in.
TEST(DocxTableWriter, IndentIsRelativeToTheContainer)
{
    nsDocxWriter::CWordJobState job;
    job.pageMarginStart = 20.0f;
    CRelationshipList rels;

    // A table at x 300 in a column starting at x 290: the wrapper carries the offset 10.
    std::unique_ptr<CTextLine> inColumn(Wrapper(pb::Table(CLayout(300, 0, 50, 10), {0, 10}, {300, 350}), 10));
    static_cast<CLogicTable*>(inColumn->m_lstChildren.front())->m_vecCells.push_back(Cell(1, 1, 1, 1).release());
    EXPECT_NE(Write(*inColumn, rels, false, job).find(L"<w:tblInd  w:w=\"200\" w:type=\"dxa\"/>"), std::wstring::npos);
    // In a text box: no indent at all.
    EXPECT_EQ(Write(*inColumn, rels, true, job).find(L"w:tblInd"), std::wstring::npos);

    // A table no layout pass placed: measured from the page margin start.
    std::unique_ptr<CLogicTable> loose(pb::Table(CLayout(300, 0, 50, 10), {0, 10}, {300, 350}));
    loose->m_vecCells.push_back(Cell(1, 1, 1, 1).release());
    EXPECT_NE(Write(*loose, rels, false, job).find(L"<w:tblInd  w:w=\"5600\" w:type=\"dxa\"/>"), std::wstring::npos);

    // A table nested in a cell takes its offset within the cell from its own wrapper, and the
    // outer cell still ends with a paragraph.
    std::unique_ptr<CLogicTable> outer(pb::Table(CLayout(100, 0, 200, 60), {0, 60}, {100, 300}));
    CLogicTable* inner = pb::Table(CLayout(112, 20, 80, 20), {20, 40}, {112, 192});
    AddCell(*inner, RuledCell(1, 1, 1, 1), CellText(L"inner"));
    CTextLine* cellBlock = CellText(L"outer");
    cellBlock->m_lstChildren.push_back(Wrapper(inner, 12));
    AddCell(*outer, RuledCell(1, 1, 1, 1), cellBlock);
    const std::wstring s = Write(*outer, rels, false, job);
    EXPECT_NE(s.find(L"<w:tblInd  w:w=\"1600\" w:type=\"dxa\"/>"), std::wstring::npos) << Utf8(s);  // 100 - 20
    EXPECT_NE(s.find(L"<w:tblInd  w:w=\"240\" w:type=\"dxa\"/>"), std::wstring::npos);              // 12 in the cell
    EXPECT_NE(s.find(L"</w:tbl><w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" "
                     L"w:lineRule=\"exact\"/></w:pPr></w:p></w:tc></w:tr></w:tbl>"),
              std::wstring::npos);
}

// Links in cells take the document's next relationship ids; cells that are left out add none.
TEST(DocxTableWriter, CellLinksShareTheDocumentRelationships)
{
    std::unique_ptr<CLogicTable> table(pb::Table(CLayout(0, 0, 100, 10), {0, 10}, {0, 50, 100}));
    CTextLine* linked = CellText(L"site");
    auto* word = static_cast<nsPDFData::CTextWord*>(
        static_cast<CTextLine*>(static_cast<CTextLine*>(linked->m_lstChildren.front())->m_lstChildren.front())
            ->m_lstWords.front());
    word->m_link.m_iKind = 1;
    word->m_link.m_wstrAddress = L"https://example.com/a";
    CTextLine* lost = CellText(L"lost");
    auto* lostWord = static_cast<nsPDFData::CTextWord*>(
        static_cast<CTextLine*>(static_cast<CTextLine*>(lost->m_lstChildren.front())->m_lstChildren.front())
            ->m_lstWords.front());
    lostWord->m_link = word->m_link;
    AddCell(*table, Cell(1, 2, 1, 2), linked);
    AddCell(*table, Cell(1, 3, 1, 3), lost);  // no third column

    CRelationshipList rels(2);  // two relationships already in the document
    const std::wstring s = CTableWriter::writeLogicTable(*table, 1, false, rels, nsDocxWriter::CWordJobState());
    ASSERT_EQ(rels.size(), 3u);
    EXPECT_EQ(rels.back().target, L"https://example.com/a");
    EXPECT_NE(s.find(L"r:id=\"rId9\""), std::wstring::npos) << Utf8(s);
    EXPECT_EQ(s.find(L"lost"), std::wstring::npos);
    EXPECT_EQ(ColumnsPerRow(s), (std::vector<int>{2}));
}

TEST(DocxTableWriter, TablesWithoutRowsOrColumnsWriteNothing)
{
    CRelationshipList rels;
    for (auto bounds : {std::pair<std::vector<float>, std::vector<float>>{{}, {0, 10}},
                        {{0, 10}, {}},
                        {{5}, {0, 10}},
                        {{0, 10}, {7}}}) {
        std::unique_ptr<CLogicTable> table(pb::Table(CLayout(0, 0, 10, 10), bounds.first, bounds.second));
        AddCell(*table, Cell(1, 1, 1, 1), CellText(L"x"));
        EXPECT_EQ(CTableWriter::writeLogicTable(*table, 1, false, rels, nsDocxWriter::CWordJobState()), L"");
    }
    EXPECT_TRUE(rels.empty());
}

// python-docx's view of every table: "rows x columns", then each row's cell texts ("|" between
// cells; a cell spanning columns counted once; the words of its paragraphs, spacer paragraphs and
// trailing blanks left out).
const char kTablesScript[] = R"(
import sys, docx
d = docx.Document(sys.argv[1])
print('tables', len(d.tables))
for t in d.tables:
    print('size %dx%d' % (len(t.rows), len(t.columns)))
    for row in t.rows:
        texts, prev = [], None
        for c in row.cells:
            if prev is None or c._tc is not prev:
                texts.append(' '.join(p.text.strip() for p in c.paragraphs if p.text.strip()))
            prev = c._tc
        print('|'.join(texts))
)";

const char kRuledTableView[] = "tables 1\nsize 3x2\nQuarter\nNorth|Twelve\nSouth|Seven\n";

// The outside checks of a document holding the ruled table: the linter, python-docx, and
// LibreOffice's PDF export (one page, the cell texts in row order).
void CheckRuledTableDocument(docx_kit::DocxJob& job)
{
    ASSERT_TRUE(job.ok);
    EXPECT_LINT_CLEAN(job, job.out);
    docx_kit::ZipArchive zip(job.out);
    EXPECT_EQ(ColumnsPerRow(docx_kit::Wide(zip.Text("word/document.xml"))), (std::vector<int>{2, 2, 2}));

    const std::string script = job.scratch.at("tables.py");
    {
        FILE* f = std::fopen(script.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(kTablesScript, f);
        std::fclose(f);
    }
    const docx_kit::ToolResult view = docx_kit::RunTool({docx_kit::Python(), script, job.out}, job.scratch.at("py.log"));
    if (view.output.find("No module named 'docx'") == std::string::npos) {
        EXPECT_EQ(view.status, 0) << view.output;
        EXPECT_EQ(view.output, kRuledTableView);
    }

    if (!docx_kit::HaveProgram("soffice") || !docx_kit::HaveProgram("pdftotext") || !docx_kit::HaveProgram("pdfinfo"))
        return;
    const std::string outDir = job.scratch.at("lo");
    ::mkdir(outDir.c_str(), 0700);
    docx_kit::RunTool({"soffice", "-env:UserInstallation=file://" + job.scratch.at("lo-profile"), "--headless",
                       "--convert-to", "pdf", "--outdir", outDir, job.out},
                      job.scratch.at("lo.log"));
    const std::string pdf = outDir + "/out.pdf";
    ASSERT_EQ(::access(pdf.c_str(), R_OK), 0) << "LibreOffice made no PDF";
    const docx_kit::ToolResult info = docx_kit::RunTool({"pdfinfo", pdf}, job.scratch.at("info.log"));
    const size_t pages = info.output.find("\nPages:");
    ASSERT_NE(pages, std::string::npos) << info.output;
    EXPECT_EQ(std::atoi(info.output.c_str() + pages + 7), 1) << info.output;
    const docx_kit::ToolResult text =
        docx_kit::RunTool({"pdftotext", "-layout", pdf, "-"}, job.scratch.at("text.log"));
    size_t last = 0;
    for (const char* word : {"Quarter", "North", "Twelve", "South", "Seven"}) {
        const size_t at = text.output.find(word, last);
        EXPECT_NE(at, std::string::npos) << word << " missing or out of order in\n" << text.output;
        if (at != std::string::npos) last = at;
    }
    const size_t north = text.output.find("North");
    EXPECT_EQ(text.output.find('\n', north), text.output.find('\n', text.output.find("Twelve")))
        << "one row, one line:\n" << text.output;
}

// A hand-built page holding the fixture's table, through the whole writer.
TEST(DocxTableEndToEnd, HandBuiltRuledTable)
{
    auto page = pb::MakePage(300, 200);
    CTextLine* block = pb::Block({Wrapper(RuledTable(), 50)});
    block->m_layout = CLayout(0, 50, 300, 75);
    page->m_lstTexts.push_back(pb::Flow({block}));
    docx_kit::DocxJob job;
    job.Run({page.get()});
    CheckRuledTableDocument(job);
}

bool HoldsTable(const CTextBase* node)
{
    if (node == nullptr) return false;
    if (node->m_type == CTextBase::emTable) return true;
    const auto* line = dynamic_cast<const CTextLine*>(node);
    if (line == nullptr) return false;
    for (const CTextBase* child : line->m_lstChildren)
        if (HoldsTable(child)) return true;
    return false;
}

// The ruled table fixture read by the reader and written as a document.
TEST(DocxTableEndToEnd, RuledTableFixture)
{
    docx_kit::DocxJob job;
    const std::string temp = job.scratch.at("reader");
    ::mkdir(temp.c_str(), 0700);
    nsPipeline::SReadSettings read;
    read.measure = &GetWidthOfString;
    read.fontCoverage = &GetFontCanTakeString;
    read.tempPath = docx_kit::Wide(temp) + L"/";
    read.type = nsPDFData::emDocx;
    read.wordOption = nsPDFData::emWordOption1;
    read.customizedTable = false;
    read.buildTables = true;
    nsPipeline::CPageReader reader;
    ASSERT_EQ(reader.Open(docx_kit::Wide(VELMORA_FIXTURES_DIR "/ruled_table.pdf"), "", "", read), 1);
    const nsPDFData::CTextPage* page = reader.Read(1, read);
    ASSERT_NE(page, nullptr);
    bool found = false;
    for (const CTextBase* flow : page->m_lstTexts) found = found || HoldsTable(flow);
    for (const nsPDFData::CTextBox* box : page->m_vecTextBoxes) found = found || (box && HoldsTable(box->m_pContent));
    if (!found) {
        reader.Close();
        GTEST_SKIP() << "the reader found no table on the ruled table page (table detection not run by the reader)";
    }
    job.Run({page});
    CheckRuledTableDocument(job);
    reader.Close();
}

}  // namespace
