// Packages from hand-built pages through the outside checks: the package linter, the shared package
// check, unzip, python-docx and LibreOffice (the last two only where installed).

#include <gtest/gtest.h>

#include <string>

#include "Common/BaseData/TextTree.h"
#include "writers/docx_package_kit.h"

namespace {

using docx_kit::DocxJob;
using docx_kit::HaveProgram;
using docx_kit::Python;
using docx_kit::RunTool;
using docx_kit::ToolResult;
using docx_kit::ZipArchive;

// Builds one flow with one block of two lines; rectangles are left, top, width, height. "Hello"
// ends at x = 72 + 30 = 102 and "World" starts at 110, so the space the tests look for comes only
// from that gap of 8, not from the words themselves. The checks below search for these exact
// texts.
std::unique_ptr<nsPDFData::CTextPage> TwoLinePage() {
    auto page = pb::MakePage();
    page->m_lstTexts.push_back(pb::Flow({pb::Block({pb::Line({pb::Word(L"Hello", {72, 72, 30, 12}),
                                                             pb::Word(L"World", {110, 72, 30, 12})}),
                                                    pb::Line({pb::Word(L"Second", {72, 90, 40, 12})})})}));
    return page;
}

// The linter catches each fault it knows on its own small packages.
TEST(PackageLinter, SelfTest) {
    DocxJob job;
    // The job is never run here; it only lends its scratch folder for the log.
    const ToolResult r = RunTool({Python(), docx_kit::LinterPath(), "--self-test"}, job.scratch.at("self.log"));
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST(PackageChecks, OnePagePackagePassesEveryCheck) {
    DocxJob job;
    auto page = TwoLinePage();
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    EXPECT_LINT_CLEAN(job, job.out);

    // With --text the linter prints the document's text, which shows that the words arrived and
    // not just that the package is well-formed.
    const ToolResult text = RunTool({Python(), docx_kit::LinterPath(), "--text", job.out}, job.scratch.at("c.log"));
    EXPECT_EQ(text.status, 0) << text.output;
    EXPECT_NE(text.output.find("Hello World"), std::string::npos) << text.output;

    // unzip -t reads every entry and compares its checksum; without the program only this step is
    // left out.
    if (HaveProgram("unzip")) {
        const ToolResult unzip = RunTool({"unzip", "-t", job.out}, job.scratch.at("u.log"));
        EXPECT_EQ(unzip.status, 0) << unzip.output;
    }
}

TEST(PackageChecks, ManyPagesPassTheLinter) {
    DocxJob job;
    // Owns the pages while ptrs borrows them. Growth of this vector moves the unique_ptrs but not
    // the pages, so the raw pointers stay valid through Run.
    std::vector<std::unique_ptr<nsPDFData::CTextPage>> pages;
    std::vector<const nsPDFData::CTextPage*> ptrs;
    for (int i = 0; i < 53; ++i) {
        pages.push_back(TwoLinePage());
        ptrs.push_back(pages.back().get());
    }
    job.Run(ptrs);
    ASSERT_TRUE(job.ok);
    EXPECT_LINT_CLEAN(job, job.out);
}

// Text from a PDF may hold XML specials, quotes and characters XML forbids; the document stays
// well-formed and keeps every allowed character.
TEST(PackageChecks, PdfTextIsEscaped) {
    DocxJob job;
    auto page = pb::MakePage();
    // U+0001, U+FFFE and the lone surrogate U+D800 are forbidden in XML 1.0; the bullet U+2022 and
    // the ideograph U+4E2D after them are allowed.
    const std::wstring nasty = std::wstring(L"a<b>&\"c\"'d'") + L'\x01' + L'\xFFFE' + L'\xD800' + L"\x2022" + L"\x4E2D";
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(nasty, {72, 72, 100, 12})}));
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    EXPECT_LINT_CLEAN(job, job.out);
    const ToolResult text = RunTool({Python(), docx_kit::LinterPath(), "--text", job.out}, job.scratch.at("t.log"));
    EXPECT_EQ(text.status, 0) << text.output;
    // The UTF-8 bytes of the two allowed characters follow the last quote directly, so the
    // forbidden ones must vanish without a substitute.
    EXPECT_NE(text.output.find("a<b>&\"c\"'d'\xE2\x80\xA2\xE4\xB8\xAD"), std::string::npos) << text.output;
}

TEST(PackageChecks, PythonDocxOpensThePackage) {
    DocxJob job;
    // Python exits with a nonzero status when the import fails, which tells a missing module from
    // a bad package.
    const ToolResult probe = RunTool({Python(), "-c", "import docx"}, job.scratch.at("p.log"));
    if (probe.status != 0) GTEST_SKIP() << "python3-docx is not installed";
    auto page = TwoLinePage();
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    // After -c the first extra argument is sys.argv[1], here the package path.
    const ToolResult r = RunTool({Python(), "-c",
                                  "import sys, docx\n"
                                  "d = docx.Document(sys.argv[1])\n"
                                  "print('\\n'.join(p.text for p in d.paragraphs))\n",
                                  job.out},
                                 job.scratch.at("d.log"));
    EXPECT_EQ(r.status, 0) << r.output;
    // python-docx also gives a line break inside a paragraph as a newline, so two paragraphs or
    // one broken paragraph both match.
    EXPECT_NE(r.output.find("Hello World\nSecond"), std::string::npos) << r.output;
}

TEST(PackageChecks, LibreOfficeConvertsThePackage) {
    if (!HaveProgram("soffice")) GTEST_SKIP() << "LibreOffice (libreoffice-writer-nogui) is not installed";
    DocxJob job;
    auto page = TwoLinePage();
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    // A profile of its own keeps the run apart from the user's settings and from an instance
    // already open.
    const std::string profile = "-env:UserInstallation=file://" + job.scratch.at("lo-profile");
    const ToolResult r = RunTool({"soffice", profile, "--headless", "--convert-to", "txt:Text (encoded):UTF8",
                                  "--outdir", job.scratch.at("lo"), job.out},
                                 job.scratch.at("lo.log"));
    ASSERT_EQ(r.status, 0) << r.output;
    // The converter keeps the base name, so out.docx becomes out.txt in the --outdir folder.
    const std::string text = helpers_test::ReadBytes(job.scratch.at("lo/out.txt"));
    EXPECT_NE(text.find("Hello World"), std::string::npos) << text << r.output;
    EXPECT_NE(text.find("Second"), std::string::npos) << text;
}

}  // namespace
