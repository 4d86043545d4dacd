#pragma once
// Test kit for the text-position spreadsheet writer: run a job on hand-built pages (type 3 or 4, one
// sheet per page or all pages on one sheet), read the workbook or the CSV folder back, and pick
// attributes out of the XML text.
//
//   XlsxJob job;  job.option.m_bAllInOneSheet = true;
//   auto page = pb::MakePage();  page->m_lstTexts.push_back(pb::CapturedFlow({...}));
//   job.Run({page.get()});                 // init, every page, final write -> job.ok
//   job.Part("xl/worksheets/sheet1.xml");  // a part of the archive
// Pages are built with the layout tests' builders (analysis/page_builder.h, namespace pb).

#include <regex>
#include <string>
#include <vector>

#include "analysis/page_builder.h"
#include "writers/package_kit.h"
#include "XlsxLib/XlsxGenerator.h"
#include "XlsxLib/XlsxSetting.h"

namespace xlsx_kit {

using namespace package_kit;

// Every match of the regular expression's first group, in order.
inline std::vector<std::string> All(const std::string& text, const std::string& pattern)
{
    std::vector<std::string> out;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1].str());
    return out;
}

// The first match's first group, or "" when nothing matches.
inline std::string First(const std::string& text, const std::string& pattern)
{
    const std::vector<std::string> all = All(text, pattern);
    return all.empty() ? std::string() : all.front();
}

// One writer job in a private scratch folder: the temporary folder is <scratch>/tmp/, the destination
// <scratch>/out.xlsx, or the folder <scratch>/out for CSV.
struct XlsxJob {
    XlsxJob()
    {
        ::mkdir(scratch.at("tmp").c_str(), 0700);
        tempRoot = scratch.wat("tmp") + L"/";
    }

    std::string Out() const { return scratch.at(type == nsPDFData::emXlsx ? "out.xlsx" : "out"); }
    std::string PackageDir() const { return scratch.at("tmp/TempCreateDir"); }

    void Init(int pageCount)
    {
        writer.letsInitialConvert(pageCount, type, option, Wide(Out()), resourceDir, tempRoot, measure);
    }
    // letsInitialConvert, writePage for every page, letsGenerateXlsxFile; ok holds the final result.
    void Run(const std::vector<const nsPDFData::CTextPage*>& pages)
    {
        Init(static_cast<int>(pages.size()));
        int position = 1;
        for (const nsPDFData::CTextPage* page : pages) writer.writePage(*page, position++);
        ok = writer.letsGenerateXlsxFile(scratch.wat(""));
        zip = ZipArchive(Out());
    }

    std::string Part(const std::string& name) const { return zip.Text(name); }
    std::string Csv(const std::string& name) const { return ReadBytes(scratch.at("out/" + name)); }

    ToolResult Tool(const std::vector<std::string>& argv, const std::string& log = "tool.log") const
    {
        return RunTool(argv, scratch.at(log));
    }

    ScratchDir scratch;
    std::wstring tempRoot;
    std::wstring resourceDir = ResourceDir();
    nsPDFData::EFileType type = nsPDFData::emXlsx;
    nsPDFData::ExcelConvertOption option{2, false, false, false};
    GetStringWidthFunc measure = &pb::FakeMeasure::Measure;
    XlsxGenerator::XlsxGenerator writer;
    bool ok = false;
    ZipArchive zip{""};
};

// A page holding one line per group of words (each group one captured flow).
inline std::unique_ptr<nsPDFData::CTextPage> PageOf(std::initializer_list<std::initializer_list<nsPDFData::CTextWord*>> lines,
                                                    float width = 612.0f, float height = 792.0f)
{
    auto page = pb::MakePage(width, height);
    for (const auto& words : lines) page->m_lstTexts.push_back(pb::CapturedFlow(words));
    return page;
}

// A word of the given font size at x, y, width w, height 1.2 x size.
inline nsPDFData::CTextWord* W(const std::wstring& text, float x, float y, float w, float size = 10.0f,
                               const nsPDFData::CFont& font = pb::Font())
{
    nsPDFData::CFont f = font;
    f.m_fSize = size;
    return pb::Word(text, {x, y, w, 1.2f * size}, 0, f);
}

}  // namespace xlsx_kit
