#pragma once
// What the legacy Pages writer tests share: a writer initialised in a scratch folder, the written
// package read back, and the outside checks every package they build goes through.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/Tables.h"
#include "PagesLib/PagesWriterOld.h"
#include "pages_writer_kit.h"

namespace pages_legacy_kit {

using pages_kit::Count;
using package_kit::Utf8;

// A legacy writer converting pageCount pages into dir/out.pages.
struct Session {
    explicit Session(int pageCount, bool textBoxes = false, GetStringWidthFunc measure = &pb::FakeMeasure::Measure)
    {
        ::mkdir(dir.at("tmp").c_str(), 0700);
        writer.InitPagesConvert(pageCount, nsPDFData::emPages, dir.wat("out.pages"),
                                package_kit::ResourceDir(), dir.wat("tmp"), measure, textBoxes);
    }
    std::string Out() const { return dir.at("out.pages"); }
    // The final write and close; every package written is linted and parsed.
    bool Finish()
    {
        const bool ok = writer.WritePagesFile(dir.wat(""));
        writer.Close();
        if (ok) {
            EXPECT_EQ(pages_kit::Lint(Out()), "");
            const std::string index = Index();
            const std::string path = dir.at("index.xml");
            FILE* f = std::fopen(path.c_str(), "wb");
            if (f != nullptr) {
                std::fwrite(index.data(), 1, index.size(), f);
                std::fclose(f);
            }
            if (package_kit::HaveProgram("xmllint")) {
                const package_kit::ToolResult r =
                    package_kit::RunTool({"xmllint", "--noout", path}, dir.at("xmllint.txt"));
                EXPECT_EQ(r.status, 0) << r.output;
            }
        }
        return ok;
    }
    std::string Index() const { return package_kit::ZipArchive(Out()).Text("index.xml"); }
    // The page's share of the body text and drawables so far, as UTF-8.
    std::string Body() const { return Utf8(writer.m_wstrBodyText); }
    std::string Groups() const { return Utf8(writer.m_wstrPageGroups); }

    package_kit::ScratchDir dir;
    nsPagesWriterOld::CPagesWriter writer;
};

// A word with the given font size; FakeMeasure gives it 0.5 x size per character and 1.2 x size high.
inline nsPDFData::CTextWord* Word(const std::wstring& text, float x, float y, float size = 10.0f,
                                  const std::wstring& font = L"Arial")
{
    return pb::Word(text, nsPDFData::CLayout(x, y, 0.5f * size * static_cast<float>(text.size()), 1.2f * size), 0,
                    pb::Font(font, size));
}

// A page holding one flow of one block per given line.
inline std::unique_ptr<nsPDFData::CTextPage> PageOf(std::initializer_list<nsPDFData::CTextLine*> lines)
{
    auto page = pb::MakePage();
    auto* block = new nsPDFData::CTextLine(nsPDFData::CTextBase::emBlock);
    for (nsPDFData::CTextLine* l : lines) block->m_lstChildren.push_back(l);
    if (!block->m_lstChildren.empty()) block->m_layout = pb::UnionOf(block->m_lstChildren);
    auto* flow = new nsPDFData::CTextLine(nsPDFData::CTextBase::emFlow);
    flow->m_lstChildren.push_back(block);
    flow->m_layout = block->m_layout;
    page->m_lstTexts.push_back(flow);
    return page;
}

// A picture of the page at (x, 400), 100 x 80, from the file at path, painted at sequence seq.
inline nsPDFData::CImage* Picture(const std::string& path, float x, int seq)
{
    auto* image = new nsPDFData::CImage();
    image->m_strJpegPath = path;
    image->m_layout = nsPDFData::CLayout(x, 400, 100, 80);
    image->m_fPixelWidth = 200;
    image->m_fPixelHeight = 160;
    image->m_iCommandSeq = seq;
    return image;
}

inline size_t Count8(const std::string& s, const std::string& what) { return pages_kit::Count(s, what); }

}  // namespace pages_legacy_kit
