// Ruled tables in real PDFs read through the page reader with table detection on: the tables found
// and their rows x columns against the shapes listed beside each file (tables/<name>/tableN.csv).
// The number of exact matches is a floor that may only go up; the tables found, and those the page
// view's recognition finds, are recorded exactly per file. Files without a shape folder are
// still read, for the sanitizers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "PdfCapture/MuInterface.h"
#include "pipeline/reader_support.h"
#include "capture/page_dump.h"

namespace {

namespace fs = std::filesystem;
using Shape = std::pair<size_t, size_t>;  // rows, columns

// Exact shape matches over all files with expected shapes; raise it when detection improves.
constexpr size_t kMatchFloor = 3;

struct FixtureFile {
    const char* name;
    const char* password;
    // The tables found, rows x columns in page order, exactly: a change either way shows here. Most of
    // these files draw their rules as thin filled rectangles, which give rules as strokes of that width.
    const char* found;
};

const FixtureFile kFiles[] = {
    {"camelot__column_span_1", "", " 50x8"},
    {"camelot__twotables_2", "", " 13x8 13x8"},
    // A nested table: the outer grid and the small table inside one of its cells.
    {"camelot__tableception", "", " 11x10 2x9"},
    // Its columns are white gaps between filled cell backgrounds, with only 2 pt stubs of column rule
    // where the row rules cross: fills give no rules, so the grid has no inner column and is rejected.
    {"camelot__health_protected", "userpass", " none"},
    {"pdfplumber__nics-background-checks-2015-11", "", " 15x25"},
    {"tabula__award-bids-transport", "", " 14x11 12x11 10x11 10x11 5x11"},
};

// Records of a CSV file (quoted fields may hold commas, quotes and line breaks): rows x widest row.
Shape CsvShape(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string s = ss.str();
    size_t rows = 0;
    size_t cols = 0;
    size_t fields = 1;
    bool quoted = false;
    bool any = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (quoted) {
            if (c == '"' && i + 1 < s.size() && s[i + 1] == '"') ++i;
            else if (c == '"') quoted = false;
            continue;
        }
        if (c == '"') quoted = true;
        else if (c == ',') ++fields;
        else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            ++rows;
            cols = std::max(cols, fields);
            fields = 1;
            any = false;
            continue;
        }
        any = true;
    }
    if (any || fields > 1) {
        ++rows;
        cols = std::max(cols, fields);
    }
    return {rows, cols};
}

std::vector<Shape> ExpectedShapes(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder)) {
        if (e.path().extension() == ".csv") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<Shape> out;
    for (const fs::path& f : files) out.push_back(CsvShape(f));
    return out;
}

// Each expected shape matched by a distinct found table.
size_t CountMatches(std::vector<Shape> found, const std::vector<Shape>& expected) {
    size_t matches = 0;
    for (const Shape& e : expected) {
        auto it = std::find(found.begin(), found.end(), e);
        if (it != found.end()) {
            ++matches;
            found.erase(it);
        }
    }
    return matches;
}

void AddShape(std::vector<Shape>& found, const nsPDFData::CLogicTable* t) {
    if (t != nullptr && t->m_vecRowBounds.size() >= 2 && t->m_vecColBounds.size() >= 2)
        found.emplace_back(t->m_vecRowBounds.size() - 1, t->m_vecColBounds.size() - 1);
}

// The tables found, rows x columns in page order: by the conversion's page read, or by the page
// view's whole-page recognition.
std::vector<Shape> FindTables(const fs::path& pdf, const char* password, bool pageView) {
    std::vector<Shape> found;
    std::wstring wide;
    utf8string_to_wstring(pdf.string(), wide);
    reader_test::Reader reader;
    reader.settings.measure = capture_test::StubMeasure;
    // No layout pass: each table stays whole, in its grid or in a flow of its own.
    reader.setType(nsPDFData::emDocx, nsPDFData::emWordOption3);
    const int pages = reader.Open(wide, password, "");
    EXPECT_GT(pages, 0) << pdf;
    for (int i = 1; i <= pages; ++i) {
        if (pageView) {
            nsPDFData::CTextPage* page = reader.RecognizeTable(i, false, false);
            if (page == nullptr) continue;
            for (nsPDFData::CGrid* g : page->m_vecTables) {
                AddShape(found, g != nullptr ? g->m_pLogicTable : nullptr);
                delete g;
            }
            page->m_vecTables.clear();
            delete page;
            continue;
        }
        const nsPDFData::CTextPage* page = reader.Read(i, true, false, false);
        if (page == nullptr) continue;
        for (const nsPDFData::CGrid* g : page->m_vecTables)
            if (g != nullptr) AddShape(found, g->m_pLogicTable);
        for (const nsPDFData::CTextBase* f : page->m_lstTexts)
            for (const nsPDFData::CTextBase* b : static_cast<const nsPDFData::CTextLine*>(f)->m_lstChildren)
                for (const nsPDFData::CTextBase* c : static_cast<const nsPDFData::CTextLine*>(b)->m_lstChildren)
                    if (c->m_type == nsPDFData::CTextBase::emTable)
                        AddShape(found, static_cast<const nsPDFData::CLogicTable*>(c));
    }
    reader.Close();
    return found;
}

std::string Describe(const std::vector<Shape>& shapes) {
    std::string out;
    for (const Shape& s : shapes) out += " " + std::to_string(s.first) + "x" + std::to_string(s.second);
    return out.empty() ? " none" : out;
}

TEST(TablePipelineFixtures, RuledTablesFoundWithTheirShapes) {
    const fs::path root = VELMORA_CORPUS_DIR;
    ASSERT_TRUE(fs::is_directory(root)) << root;
    size_t matches = 0;
    size_t expectedTotal = 0;
    for (const FixtureFile& file : kFiles) {
        const char* name = file.name;
        const fs::path pdf = root / (std::string(name) + ".pdf");
        ASSERT_TRUE(fs::exists(pdf)) << pdf;
        const std::vector<Shape> found = FindTables(pdf, file.password, false);
        EXPECT_EQ(Describe(found), file.found) << name;
        // The page view finds the same tables on the same pages.
        EXPECT_EQ(Describe(FindTables(pdf, file.password, true)), file.found) << name << " in the page view";
        const fs::path shapes = root / "tables" / name;
        if (!fs::is_directory(shapes)) {
            std::printf("%s: found%s (no expected shapes)\n", name, Describe(found).c_str());
            continue;
        }
        const std::vector<Shape> expected = ExpectedShapes(shapes);
        const size_t m = CountMatches(found, expected);
        std::printf("%s: found%s, expected%s, %zu exact\n", name, Describe(found).c_str(), Describe(expected).c_str(), m);
        matches += m;
        expectedTotal += expected.size();
    }
    std::printf("exact matches %zu of %zu (floor %zu)\n", matches, expectedTotal, kMatchFloor);
    EXPECT_GE(matches, kMatchFloor);
}

TEST(TablePipelineFixtures, CsvShapeCountsQuotedFields) {
    const fs::path tmp = fs::temp_directory_path() / "velmora_table_shape_test.csv";
    {
        std::ofstream out(tmp, std::ios::binary);
        out << "\"a,b\",\"c\"\"d\",e\r\n\"multi\nline\",2\n1,2,3,4\n";
    }
    EXPECT_EQ(CsvShape(tmp), Shape(3, 4));
    fs::remove(tmp);
}

}  // namespace
