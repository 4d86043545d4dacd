#pragma once
// What the Keynote writer tests share: running the writer over hand-built pages into a scratch
// folder, reading the package back, and the outside checks every package they build goes through
// (xmllint, the shared iWork check and the iWork lint, each skipped with a message when missing).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "analysis/page_builder.h"
#include "KeynoteLib/KeynoteWriter.h"
#include "writers/package_kit.h"

namespace keynote_kit {

using package_kit::ScratchDir;
using package_kit::ZipArchive;
using Pages = std::vector<std::unique_ptr<nsPDFData::CTextPage>>;

inline std::string U8(const std::wstring& w) { return package_kit::Utf8(w); }

using package_kit::Count;
inline size_t Count(const std::wstring& hay, const std::wstring& needle) { return Count(U8(hay), U8(needle)); }


// xmllint accepts the text as a document.
inline void ExpectWellFormed(const std::string& xml, const ScratchDir& dir, const std::string& name = "part.xml")
{
    if (!package_kit::HaveProgram("xmllint")) GTEST_SKIP() << "xmllint is not installed";
    std::ofstream(dir.at(name), std::ios::binary) << xml;
    const package_kit::ToolResult r = package_kit::RunTool({"xmllint", "--noout", dir.at(name)}, dir.at(name + ".out"));
    EXPECT_EQ(r.status, 0) << r.output;
}

// A fragment of slide markup parses inside an element that declares the four prefixes.
inline void ExpectFragmentParses(const std::wstring& fragment, const ScratchDir& dir)
{
    ExpectWellFormed("<w xmlns:key=\"http://developer.apple.com/namespaces/keynote2\" "
                     "xmlns:sf=\"http://developer.apple.com/namespaces/sf\" "
                     "xmlns:sfa=\"http://developer.apple.com/namespaces/sfa\" "
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">" +
                         U8(fragment) + "</w>",
                     dir, "fragment.xml");
}

// The package checks every written presentation must pass.
inline void ExpectPackageChecks(const std::string& keyPath, const ScratchDir& dir)
{
    package_kit::ExpectIworkChecks(keyPath, dir);
}

struct Written {
    bool ok = false;
    std::string path;   // the .key file
    std::string index;  // its "index.apxl"
    std::vector<std::string> names;
};

// Init, one WritePage per page (positions 1, 2, ...), final write, Close.
inline Written WriteKey(const ScratchDir& dir, const Pages& pages, GetStringWidthFunc measure = &pb::FakeMeasure::Measure,
                        const std::string& name = "out.key")
{
    nsKeynoteWriter::CKeynoteWriter writer;
    std::filesystem::create_directories(dir.at("tmp"));
    Written w;
    w.path = dir.at(name);
    writer.InitKeynoteConvert(static_cast<int>(pages.size()), dir.wat(name), L"", dir.wat("tmp"), measure);
    int position = 0;
    for (const auto& page : pages) writer.WritePage(*page, ++position);
    w.ok = writer.WriteKeynoteFile(dir.wat(""));
    writer.Close();
    ZipArchive zip(w.path);
    w.names = zip.Names();
    w.index = zip.Text("index.apxl");
    return w;
}

// One page holding the given flows (owned by the page).
inline std::unique_ptr<nsPDFData::CTextPage> PageWith(std::initializer_list<nsPDFData::CTextLine*> flows,
                                                      float width = 612.0f, float height = 792.0f)
{
    auto page = pb::MakePage(width, height);
    for (nsPDFData::CTextLine* f : flows) page->m_lstTexts.push_back(f);
    return page;
}

// LibreOffice's PDF of a presentation, or "" with the reason in a failure message.
inline std::string ExportPdf(const ScratchDir& dir, const std::string& keyPath)
{
    const std::string profile = "-env:UserInstallation=file://" + dir.at("lo-profile");
    const package_kit::ToolResult lo = package_kit::RunTool(
        {"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir", dir.at("lo"), keyPath}, dir.at("lo.log"));
    std::string base = keyPath.substr(keyPath.rfind('/') + 1);
    base = base.substr(0, base.rfind('.'));
    const std::string pdf = dir.at("lo/" + base + ".pdf");
    EXPECT_FALSE(helpers_test::ReadBytes(pdf).empty()) << "LibreOffice wrote no PDF: " << lo.output;
    return helpers_test::ReadBytes(pdf).empty() ? std::string() : pdf;
}

inline bool HaveLibreOfficeAndPoppler()
{
    return package_kit::HaveProgram("soffice") && package_kit::HaveProgram("pdftotext") &&
           package_kit::HaveProgram("pdfinfo");
}

// pdftotext's text of the file (with -bbox when asked).
inline std::string PdfText(const ScratchDir& dir, const std::string& pdf, bool bbox = false)
{
    std::vector<std::string> argv = {"pdftotext"};
    if (bbox) argv.push_back("-bbox");
    argv.push_back(pdf);
    argv.push_back(dir.at("pdf.txt"));
    package_kit::RunTool(argv, dir.at("pdftotext.log"));
    return helpers_test::ReadBytes(dir.at("pdf.txt"));
}

inline int PdfPages(const ScratchDir& dir, const std::string& pdf)
{
    const package_kit::ToolResult r = package_kit::RunTool({"pdfinfo", pdf}, dir.at("pdfinfo.out"));
    const size_t at = r.output.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(r.output.c_str() + at + 6);
}

// key2text's exit status and output.
inline package_kit::ToolResult KeyText(const ScratchDir& dir, const std::string& keyPath)
{
    return package_kit::RunTool({"key2text", keyPath}, dir.at("key2text.out"));
}

// Writes the pages, runs the package checks and returns LibreOffice's PDF of the presentation ("" after
// a failure message).
inline std::string WriteCheckAndExport(const ScratchDir& dir, const Pages& pages)
{
    const Written w = WriteKey(dir, pages);
    EXPECT_TRUE(w.ok);
    if (!w.ok) return std::string();
    ExpectPackageChecks(w.path, dir);
    return ExportPdf(dir, w.path);
}

}  // namespace keynote_kit
