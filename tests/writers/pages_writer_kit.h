#pragma once
// What the Pages writer tests share: a writer initialised in a scratch folder, hand-built pages,
// reading the written package back and the outside checkers (iwork_lint, xmllint, libetonyek).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PagesLib/PageStyleSheetHelepr.h"
#include "PagesLib/PagesWriter.h"
#include "analysis/page_builder.h"
#include "package_kit.h"

namespace pages_kit {

using package_kit::Utf8;

inline size_t Count(const std::wstring& s, const std::wstring& what)
{
    size_t n = 0;
    for (size_t p = s.find(what); p != std::wstring::npos; p = s.find(what, p + what.size())) ++n;
    return n;
}

using package_kit::Count;

// A writer converting pageCount pages into dir/out.pages.
struct Session {
    explicit Session(int pageCount, bool textBoxes = false)
    {
        ::mkdir(dir.at("tmp").c_str(), 0700);
        writer.InitPagesConvert(pageCount, nsPDFData::emPages, dir.wat("out.pages"),
                                package_kit::ResourceDir(), dir.wat("tmp"), &pb::FakeMeasure::Measure, textBoxes);
    }
    // The path of the package written by Finish.
    std::string Out() const { return dir.at("out.pages"); }
    bool Finish()
    {
        const bool ok = writer.WritePagesFile(dir.wat(""));
        writer.Close();
        return ok;
    }
    std::string Index() const
    {
        const package_kit::ZipArchive zip(Out());
        for (const auto& e : zip.entries)
            if (e.first == "index.xml") return e.second;
        return std::string();
    }

    package_kit::ScratchDir dir;
    nsPagesWriter::CPagesWriter writer;
};

// A word of one line with its measured height pinned.
inline nsPDFData::CTextWord* W(const std::wstring& text, float x, float y, float h = 10.0f)
{
    nsPDFData::CTextWord* w = pb::MeasuredWord(text, nsPDFData::CLayout(x, y, 6.0f * text.size(), h), h);
    return w;
}

// A paragraph (section) holding the lines.
inline nsPDFData::CTextLine* Para(std::initializer_list<nsPDFData::CTextLine*> lines)
{
    return pb::Node(nsPDFData::CTextBase::emSection, lines);
}

// A page of one flow of one block of one paragraph of one line with the given words.
inline std::unique_ptr<nsPDFData::CTextPage> TextPage(std::initializer_list<nsPDFData::CTextWord*> words)
{
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::Flow({pb::Block({Para({pb::Line(words)})})}));
    return page;
}

// iwork_lint on a package; the empty string when clean (or when the linter is not there).
inline std::string Lint(const std::string& path)
{
    const std::string linter = VELMORA_SOURCE_DIR "/tests/tools/iwork_lint.py";
    if (::access(linter.c_str(), R_OK) != 0) return std::string();
    const package_kit::ToolResult r =
        package_kit::RunTool({package_kit::Python(), linter, path}, path + ".lint.txt");
    return r.status == 0 ? std::string() : r.output;
}

// A libetonyek dump of a package (pages2text, pages2raw); empty when the tool is missing.
inline package_kit::ToolResult Etonyek(const std::string& tool, const std::string& path)
{
    if (!package_kit::HaveProgram(tool)) return package_kit::ToolResult{};
    return package_kit::RunTool({tool, path}, path + "." + tool + ".txt");
}

}  // namespace pages_kit
