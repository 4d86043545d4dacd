// Text boxes of the Word writer: box sizes and the rotation table, the shape type in every box, a
// content that always ends with a paragraph, and positioned output (word option 3), where every
// word of the page model has to reach the document.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "DocxLib/DocxGenerate/PageAssembly.h"
#include "DocxLib/DocxGenerate/TextBoxWriter.h"
#include "writers/docx_package_kit.h"

namespace {

using nsDocxWriter::CRelationshipList;
using nsDocxWriter::CTextboxWriter;
using nsPDFData::CLayout;
using nsPDFData::CTextBox;
using nsPDFData::CTextLine;

size_t Count(const std::wstring& s, const std::wstring& what)
{
    size_t n = 0;
    for (size_t p = s.find(what); p != std::wstring::npos; p = s.find(what, p + what.size())) ++n;
    return n;
}

// A job that links no page: the boxes here hold no page links.
const nsDocxWriter::CWordJobState kJob;

bool Has(const std::wstring& s, const std::wstring& what) { return s.find(what) != std::wstring::npos; }

const wchar_t kShapeType[] = L"<v:shapetype id=\"_x0000_t202\" o:spt=\"202\" coordsize=\"21600,21600\"";

std::wstring Style(const wchar_t* left, const wchar_t* top, const wchar_t* width, const wchar_t* height)
{
    return std::wstring(L"<v:shape style=\"position:absolute;margin-left:") + left + L"pt;margin-top:" + top +
           L"pt;width:" + width + L"pt;height:" + height +
           L"pt;mso-position-horizontal-relative:page;mso-position-vertical-relative:page;z-index:0\" "
           L"type=\"#_x0000_t202\" filled=\"f\" stroked=\"f\">";
}

CTextLine* BlockOf(const std::wstring& text, const CLayout& rect)
{
    CTextLine* block = pb::Block({pb::Line({pb::Word(text, rect)})});
    block->m_layout = rect;
    return block;
}

TEST(DocxTextBoxes, HorizontalBoxIsATenthLarger)
{
    std::unique_ptr<CTextLine> block(BlockOf(L"Boxed", CLayout(40, 60, 100, 20)));
    CRelationshipList rels;
    const std::wstring s = CTextboxWriter::writeTextbox(rels, kJob, CLayout(40, 60, 100, 20), 1, *block, false);
    EXPECT_TRUE(Has(s, Style(L"40.000", L"60.000", L"110.000", L"22.000"))) << s;
    EXPECT_TRUE(Has(s, L"\n\t\t\t<v:textbox inset=\"0,0,0,0\">\n\t\t\t\t<w:txbxContent>")) << s;
    EXPECT_TRUE(Has(s, L">Boxed</w:t>"));
    EXPECT_EQ(Count(s, kShapeType), 1u);
    // The wrap setting stands in the shape, after the text box; the w:pict holds only VML.
    EXPECT_TRUE(Has(s, L"</v:textbox>\n\t\t\t<w10:wrap type=\"none\"/>\n\t\t</v:shape>\n\t</w:pict>")) << s;
    EXPECT_EQ(s.rfind(L"\n\t<w:pict>\n\t\t<v:shapetype", 0), 0u) << s;
}

TEST(DocxTextBoxes, TableBoxKeepsTheTableWidth)
{
    auto* wrapper = new CTextLine(nsPDFData::CTextBase::emLine);
    wrapper->m_lstChildren.push_back(pb::Table(CLayout(10, 10, 200, 50), {10, 35, 60}, {10, 210}));
    std::unique_ptr<CTextLine> block(pb::Block({wrapper}));
    CRelationshipList rels;
    const std::wstring s = CTextboxWriter::writeTextbox(rels, kJob, CLayout(10, 10, 200, 50), 1, *block, false);
    EXPECT_TRUE(Has(s, Style(L"10.000", L"10.000", L"200.000", L"50.500"))) << s;
    // Whatever the table gives, the box content ends with a paragraph.
    EXPECT_TRUE(Has(s, L"</w:p>\n\t\t\t\t</w:txbxContent>")) << s;
}

TEST(DocxTextBoxes, RotationChoosesTheBox)
{
    enum Kind { kHorizontal, kBottomToTop, kTopToBottom };
    const struct {
        int rotation;
        Kind kind;
    } cases[] = {{89, kBottomToTop},  {90, kBottomToTop},  {91, kBottomToTop},  {269, kTopToBottom},
                 {270, kTopToBottom}, {271, kTopToBottom}, {0, kHorizontal},    {88, kHorizontal},
                 {92, kHorizontal},   {180, kHorizontal},  {268, kHorizontal},  {272, kHorizontal},
                 {-90, kHorizontal},  {INT_MIN, kHorizontal}, {INT_MAX, kHorizontal}};
    for (const auto& c : cases) {
        CTextBox box;
        box.m_layout = CLayout(50, 300, 20, 120);
        box.m_pContent = BlockOf(L"Turned", CLayout(10, 20, 100, 20));
        box.m_iRotation = c.rotation;
        CRelationshipList rels;
        const std::wstring s = CTextboxWriter::writeRotatedTextbox(rels, kJob, box, 1);
        switch (c.kind) {
        case kBottomToTop:
            EXPECT_TRUE(Has(s, Style(L"50.000", L"298.000", L"20.000", L"122.000"))) << c.rotation << s;
            EXPECT_TRUE(Has(s, L"<v:textbox inset=\"0,0,0,0\" style=\"layout-flow:vertical;"
                               L"mso-layout-flow-alt:bottom-to-top\">"))
                << c.rotation;
            break;
        case kTopToBottom:
            EXPECT_TRUE(Has(s, Style(L"50.000", L"300.000", L"20.000", L"122.000"))) << c.rotation << s;
            EXPECT_TRUE(Has(s, L"<v:textbox inset=\"0,0,0,0\" style=\"layout-flow:vertical\">")) << c.rotation;
            break;
        case kHorizontal:
            // Sized from the content's own rectangle, not the box's.
            EXPECT_TRUE(Has(s, Style(L"10.000", L"20.000", L"110.000", L"22.000"))) << c.rotation << s;
            EXPECT_TRUE(Has(s, L"<v:textbox inset=\"0,0,0,0\">")) << c.rotation;
            break;
        }
        EXPECT_TRUE(Has(s, L">Turned</w:t>")) << c.rotation;
        EXPECT_EQ(Count(s, kShapeType), 1u) << c.rotation;
    }
}

TEST(DocxTextBoxes, ContentAlwaysEndsWithAParagraph)
{
    CRelationshipList rels;
    // A block with nothing to write still gets a paragraph.
    std::unique_ptr<CTextLine> empty(pb::Block({pb::EmptyLine(CLayout(0, 0, 10, 10))}));
    std::wstring s = CTextboxWriter::writeTextbox(rels, kJob, CLayout(0, 0, 10, 10), 1, *empty, false);
    EXPECT_TRUE(Has(s, L"<w:txbxContent><w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" w:line=\"20\" "
                       L"w:lineRule=\"exact\"/></w:pPr></w:p>\n\t\t\t\t</w:txbxContent>"))
        << s;
    // A table standing alone in a floating box, vertical or not.
    for (int rotation : {0, 90}) {
        CTextBox box;
        box.m_pContent = pb::Table(CLayout(10, 10, 200, 50), {10, 60}, {10, 210});
        box.m_iRotation = rotation;
        s = CTextboxWriter::writeRotatedTextbox(rels, kJob, box, 1);
        EXPECT_TRUE(Has(s, L"</w:p>\n\t\t\t\t</w:txbxContent>")) << rotation << s;
    }
    // A text box whose content is no line, block or table writes nothing.
    CTextBox odd;
    odd.m_pContent = pb::Word(L"loose", CLayout(0, 0, 10, 10));
    EXPECT_EQ(CTextboxWriter::writeRotatedTextbox(rels, kJob, odd, 1), L"");
    CTextBox none;
    EXPECT_EQ(CTextboxWriter::writeRotatedTextbox(rels, kJob, none, 1), L"");
    EXPECT_TRUE(rels.empty());
}

// Every box repeats the shape type: two floating boxes on one page give two definitions.
TEST(DocxTextBoxes, EveryBoxCarriesTheShapeType)
{
    auto page = pb::MakePage();
    for (float y : {100.0f, 200.0f}) {
        auto* box = new CTextBox();
        box->m_pContent = BlockOf(L"Float", CLayout(72, y, 50, 12));
        box->m_layout = CLayout(72, y, 50, 12);
        page->m_vecTextBoxes.push_back(box);
    }
    CRelationshipList rels;
    nsDocxWriter::CWordJobState job;
    const std::wstring s = nsDocxWriter::CPageWriter::getPageString(*page, rels, job, L"/nonexistent", false, 1,
                                                                    nsPDFData::emWordOption1);
    EXPECT_EQ(Count(s, kShapeType), 2u);
    EXPECT_EQ(Count(s, L"<w:r>\n\t<w:pict>"), 2u);
}

// ---- positioned output ----------------------------------------------------------------------------

// Word texts of the w:t elements of a document part, split at white space, in document order.
std::vector<std::string> WordsInRuns(const std::string& doc)
{
    std::vector<std::string> words;
    static const std::regex text("<w:t(?: [^>]*)?>([^<]*)</w:t>");
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), text); it != std::sregex_iterator(); ++it) {
        std::istringstream in((*it)[1].str());
        for (std::string w; in >> w;) words.push_back(w);
    }
    return words;
}

// A page as the reader leaves it under word option 3: flows of blocks of bare lines (no paragraph
// pass) and floating boxes holding a bare line.
std::unique_ptr<nsPDFData::CTextPage> PositionedPage(std::vector<std::string>& words)
{
    auto page = pb::MakePage();
    int n = 0;
    auto word = [&](float x, float y) {
        const std::string text = "w" + std::to_string(++n);
        words.push_back(text);
        return pb::Word(docx_kit::Wide(text), CLayout(x, y, 20, 12));
    };
    for (float top : {100.0f, 400.0f}) {
        std::vector<CTextLine*> blocks;
        for (float x : {36.0f, 220.0f, 400.0f}) {
            CTextLine* a = pb::Line({word(x, top), word(x + 25, top)});
            CTextLine* b = pb::Line({word(x, top + 14)});
            CTextLine* block = pb::Block({a, b});
            blocks.push_back(block);
        }
        page->m_lstTexts.push_back(pb::Flow({blocks[0], blocks[1], blocks[2]}));
    }
    auto* box = new CTextBox();
    box->m_pContent = pb::Line({word(300, 700), word(325, 700)});
    box->m_layout = box->m_pContent->m_layout;
    page->m_vecTextBoxes.push_back(box);
    // A picture, which positioned output puts behind the text.
    auto* image = new nsPDFData::CImage();
    const std::string jpeg("\xFF\xD8\xFF\xE0 tiny", 9);
    image->m_pData = new unsigned char[jpeg.size()];
    std::copy(jpeg.begin(), jpeg.end(), image->m_pData);
    image->m_nByteCount = jpeg.size();
    image->m_layout = CLayout(500, 700, 30, 30);
    page->m_lstImages.push_back(image);
    return page;
}

TEST(DocxTextBoxes, PositionedOutputKeepsEveryWord)
{
    std::vector<std::string> words;
    auto page = PositionedPage(words);
    docx_kit::DocxJob job;
    job.Run({page.get()}, nsPDFData::emWordOption3);
    ASSERT_TRUE(job.ok);
    EXPECT_LINT_CLEAN(job, job.out);

    docx_kit::ZipArchive zip(job.out);
    const std::string doc = zip.Text("word/document.xml");
    // Floating boxes come ahead of the flows' boxes, so compare regardless of order.
    std::vector<std::string> written = WordsInRuns(doc);
    std::sort(written.begin(), written.end());
    std::sort(words.begin(), words.end());
    EXPECT_EQ(written, words);
    const std::wstring wide = docx_kit::Wide(doc);
    // Six blocks and one floating box, each in a box of its own; none of them empty.
    EXPECT_EQ(Count(wide, kShapeType), 7u);
    EXPECT_EQ(Count(wide, L"<w:txbxContent>"), 7u);
    EXPECT_EQ(Count(wide, L"<w:txbxContent>\n\t\t\t\t</w:txbxContent>"), 0u);
    EXPECT_TRUE(Has(wide, L"z-index:-10\" type=\"#_x0000_t75\"")) << doc;
}

}  // namespace
