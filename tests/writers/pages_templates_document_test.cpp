// A minimal Pages document assembled from the builder library alone (root, print and publication
// information, the fixed templates, generated styles and one paragraph), archived and read back by
// the outside readers: the shared package check, our linter, xmllint, the iWork reader tools and
// LibreOffice. Each reader's test skips when the reader is not installed.

#include <gtest/gtest.h>

#include <string>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/FileHelpers.h"
#include "Common/CommonFunction/ZipWriter.h"
#include "PagesLib/PageInfoHelper.h"
#include "PagesLib/PageStyleSheetHelepr.h"
#include "PagesLib/PaegsTextHelper.h"
#include "writers/package_kit.h"

namespace {

using package_kit::HaveProgram;
using package_kit::RunTool;
using package_kit::ToolResult;

// The spaces after a word are kept as a count beside its text. "Hello" with one trailing space
// followed by "world" with none is what the readers must return as "Hello world".
nsPDFData::CTextWord Word(const std::wstring& text, int trailingSpaces)
{
    nsPDFData::CTextWord w;
    w.m_wstrText = text;
    w.m_iTrailingSpaces = trailingSpaces;
    w.m_font.m_wstrPSName = L"Helvetica";
    w.m_font.m_fSize = 12.0f;
    w.m_textColor = nsPDFData::CColor(0, 0, 0, 255);
    return w;
}

// index.xml in the order the writer lays it out.
std::wstring MinimalIndex()
{
    CPageInfoHelper info;
    CPageStyleSheetHelepr sheet;
    CPaegsTextHelper text;
    // The page size has to be set first, because the section style and the page information below
    // are both read from info.
    info.SetMaxPageInfo(612.0f, 792.0f);

    // The anonymous styles open with references to four styles that the default sheet defines
    // inside its cell styles. They resolve because the default sheet is written ahead of this
    // block.
    std::wstring anon = L"<sf:layoutstyle-ref sfa:IDREF=\"SFWPLayoutStyle-13\"/>"
                        L"<sf:paragraphstyle-ref sfa:IDREF=\"SFWPParagraphStyle-12\"/>"
                        L"<sf:layoutstyle-ref sfa:IDREF=\"SFWPLayoutStyle-16\"/>"
                        L"<sf:layoutstyle-ref sfa:IDREF=\"SFWPLayoutStyle-14\"/>";
    anon += sheet.GetEmptyLineStyleStr(10.0f, L"paragraph-style-emptyspace");
    anon += sheet.GetTextBoxStyleStr();

    const nsPDFData::CTextWord hello = Word(L"Hello", 1);
    const nsPDFData::CTextWord world = Word(L"world", 0);
    std::wstring style;
    float unused = 0;
    std::wstring runs;
    // The call gives back two things: the name that the text run uses, and in style the definition
    // that has to be added to the anonymous styles. Without the second, the run would name a style
    // the document does not define.
    const std::wstring helloStyle = sheet.GetCurWordCharacterInfoName(&hello, style, unused, false);
    anon += style;
    // The run for "Hello" names this style for its trailing space, so it is defined here. "world"
    // has no space after it and gets an empty name.
    anon += sheet.GetCharacterStyleStr(&hello, L"character-style-for-space0", false, false, false, false, 2, unused, false);
    runs += text.GetTextWordsStr(&hello, helloStyle, L"character-style-for-space0");
    const std::wstring worldStyle = sheet.GetCurWordCharacterInfoName(&world, style, unused, false);
    anon += style;
    runs += text.GetTextWordsStr(&world, worldStyle, L"");
    const std::wstring paragraphStyle = sheet.GetCurLineStyleNameStr(14.0f, {}, 0, 0, 0, 0, 0, 2, 612.0f);
    anon += sheet.GetAllSectionsStyleStr(info.GetMaxPageWidth(), true);

    // Built from the inside out: the runs go into a paragraph, the paragraph into a page start,
    // and that into the text storage.
    const std::wstring body = text.GetTextStorageElement(
        text.GetTextStoragePageStartElements(text.GetParagraphElement(paragraphStyle, runs), 0), false);
    // The opening text leaves the root element open, so the end tag is added by hand at the very
    // end. Everything between has to be complete XML by itself.
    return info.GetDocumentStrLeakEndFlag() + info.GetPublicationInfoStr() + info.GetMaxPageInfoXmlStr() +
           sheet.GetXmlDefaultSectionPrototypesStr() + L"<sl:stylesheet sfa:ID=\"SFSStylesheet-2\">" +
           sheet.GetDefaultStyleStr() + L"<sf:anon-styles>" + anon + L"</sf:anon-styles> </sl:stylesheet>" + body +
           L"</sl:document>";
}

// Builds a fresh package in a scratch folder for each test and leaves its path in doc, so the
// tests do not depend on one another.
class PagesMinimalDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no reader is started on a
        // half-built package. The archive is written beside the pkg folder, not into it, and so
        // does not pack itself.
        ASSERT_TRUE(CreatePathDir(scratch.wat("pkg")));
        ASSERT_TRUE(fileFromString(scratch.wat("pkg/index.xml"), MinimalIndex()));
        ASSERT_TRUE(writeZipFile(scratch.wat("pkg"), scratch.wat("doc.pages")));
        doc = scratch.at("doc.pages");
    }

    ToolResult Run(const std::vector<std::string>& argv, const std::string& log) { return RunTool(argv, scratch.at(log)); }

    package_kit::ScratchDir scratch;
    std::string doc;
};

TEST_F(PagesMinimalDocument, PackageCheckAndLinterPass)
{
    if (!HaveProgram("python3")) GTEST_SKIP() << "python3 is not installed";
    const ToolResult lint = Run({package_kit::Python(), VELMORA_SOURCE_DIR "/tests/tools/iwork_lint.py", doc}, "lint.txt");
    EXPECT_EQ(lint.status, 0) << lint.output;
}

TEST_F(PagesMinimalDocument, XmllintFindsTheMainPartWellFormed)
{
    if (!HaveProgram("xmllint")) GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    // Checks the unpacked index.xml, so a failure here points at the markup and not at the
    // archive.
    const ToolResult r = Run({"xmllint", "--noout", scratch.at("pkg/index.xml")}, "xmllint.txt");
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(PagesMinimalDocument, IWorkReaderToolsReadTheText)
{
    if (!HaveProgram("pages2text") || !HaveProgram("pages2raw")) GTEST_SKIP() << "libetonyek-tools is not installed";
    const ToolResult text = Run({"pages2text", doc}, "text.txt");
    EXPECT_EQ(text.status, 0) << text.output;
    // Finding both words with one space between them shows that the runs kept their order and that
    // the space count became real text.
    EXPECT_NE(text.output.find("Hello world"), std::string::npos) << text.output;
    const ToolResult raw = Run({"pages2raw", doc}, "raw.txt");
    EXPECT_EQ(raw.status, 0) << raw.output.substr(0, 2000);
    // The error text is looked for as well as the exit status, so a message printed alongside
    // status 0 still fails the test.
    EXPECT_EQ(raw.output.find("Unsupported file format"), std::string::npos);
}

TEST_F(PagesMinimalDocument, LibreOfficeImportsIt)
{
    if (!HaveProgram("soffice")) GTEST_SKIP() << "LibreOffice (libreoffice-writer-nogui) is not installed";
    // A profile of its own keeps the run away from the user's settings and from an office instance
    // that is already open.
    const std::string profile = "-env:UserInstallation=file://" + scratch.at("lo-profile");
    // LibreOffice exits 0 even when it cannot load a file: the output must exist.
    const ToolResult txt = Run({"soffice", profile, "--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir",
                                scratch.at("lo"), doc},
                               "lo.txt");
    ASSERT_EQ(txt.status, 0) << txt.output;
    // The converter names its output after the input, so doc.pages becomes doc.txt in the output
    // folder.
    const std::string converted = helpers_test::ReadBytes(scratch.at("lo/doc.txt"));
    EXPECT_NE(converted.find("Hello world"), std::string::npos) << converted << txt.output;
    const ToolResult odt =
        Run({"soffice", profile, "--headless", "--convert-to", "odt", "--outdir", scratch.at("lo"), doc}, "lo-odt.txt");
    ASSERT_EQ(odt.status, 0) << odt.output;
    // The ODT is a zip archive, so its text is not searched; it is enough that the file exists and
    // has content.
    EXPECT_FALSE(helpers_test::ReadBytes(scratch.at("lo/doc.odt")).empty()) << odt.output;
}

}  // namespace
