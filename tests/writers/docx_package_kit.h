#pragma once
// Test kit for the Word writer: run a writer job on hand-built pages, read the archive back, and run
// the outside checks (the package linter, the shared package check, unzip, python-docx, LibreOffice).
//
//   DocxJob job;                                      // scratch folder + resource folder of the tree
//   auto page = pb::MakePage();  page->m_lstTexts.push_back(pb::CapturedFlow({...}));
//   job.Run({page.get()});                            // init, every page, final write -> job.ok
//   ZipArchive zip(job.out);  zip.Text("word/document.xml");
//   EXPECT_LINT_CLEAN(job.out);
// Pages are built with the layout tests' builders (analysis/page_builder.h, namespace pb).

#include "writers/package_kit.h"

#include "analysis/page_builder.h"
#include "DocxLib/DocxGenerate/DocxWriter.h"

namespace docx_kit {

using namespace package_kit;

// One writer job in a private scratch folder: the temporary folder is <scratch>/tmp/, the
// destination <scratch>/out.docx.
struct DocxJob {
    DocxJob()
    {
        ::mkdir(scratch.at("tmp").c_str(), 0700);
        tempRoot = scratch.wat("tmp") + L"/";
        out = scratch.at("out.docx");
    }

    // The writer's package folder for this job.
    std::string PackageDir() const { return scratch.at("tmp/QuorvelPDFTempDir"); }

    // initConvert, writePage for every page, writeDocxFile; ok holds the final result.
    void Run(const std::vector<const nsPDFData::CTextPage*>& pages,
             nsPDFData::EWordOption option = nsPDFData::emWordOption1)
    {
        writer->initConvert(static_cast<int>(pages.size()), nsPDFData::emDocx, option, Wide(out), ResourceDir(),
                            tempRoot, false, &pb::FakeMeasure::Measure);
        int position = 1;
        for (const nsPDFData::CTextPage* page : pages) writer->writePage(*page, position++);
        ok = writer->writeDocxFile(scratch.wat(""));
    }

    ToolResult Lint(const std::string& path) const
    {
        return RunTool({Python(), LinterPath(), path}, scratch.at("lint.log"));
    }

    ScratchDir scratch;
    std::wstring tempRoot;
    std::string out;
    nsDocxWriter::CDocxWriter own;
    nsDocxWriter::CDocxWriter* writer = &own;
    bool ok = false;
};

}  // namespace docx_kit

// The package linter passes on the package (a .docx or an unpacked folder).
#define EXPECT_LINT_CLEAN(job, path)                                      \
    do {                                                                  \
        const docx_kit::ToolResult lint_ = (job).Lint(path);              \
        EXPECT_EQ(lint_.status, 0) << lint_.output;                       \
    } while (0)
