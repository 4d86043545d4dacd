// Pictures of the Word writer: the picture shape, the image part named after its relationship, and
// pictures that cannot be shipped, which leave neither a shape nor a relationship behind.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <string>

#include "Common/BaseData/Graphics.h"
#include "DocxLib/DocxGenerate/DocxPackage.h"
#include "DocxLib/DocxGenerate/ImageWriter.h"
#include "writers/docx_package_kit.h"

namespace {

using docx_kit::Wide;
using nsDocxWriter::CImageWriter;
using nsDocxWriter::CRelationshipList;
using nsPDFData::CImage;
using nsPDFData::CLayout;

// A small stand-in JPEG: the writer copies bytes and only looks at the start marker.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "not really a picture" + std::string("\x00\x01\xFF\xD9", 4);

std::unique_ptr<CImage> Image(const std::string& bytes, const CLayout& rect = CLayout(100.5f, 50.25f, 200.75f, 150.125f))
{
    auto image = std::make_unique<CImage>();
    image->m_layout = rect;
    if (!bytes.empty()) {
        image->m_pData = new unsigned char[bytes.size()];
        std::memcpy(image->m_pData, bytes.data(), bytes.size());
    }
    image->m_nByteCount = bytes.size();
    return image;
}

struct Package {
    Package() { EXPECT_TRUE(nsDocxWriter::CreatePackageTree(dir)); }
    std::string Part(int n) const { return scratch.at("pkg/word/media/image/" + std::to_string(n) + ".jpeg"); }
    bool Exists(int n) const
    {
        struct stat st;
        return ::stat(Part(n).c_str(), &st) == 0;
    }
    helpers_test::ScratchDir scratch;
    std::wstring dir = scratch.wat("pkg");
};

TEST(DocxImages, PictureNamesItsOwnPart)
{
    Package pkg;
    CRelationshipList rels;
    auto image = Image(kJpeg);
    const std::wstring s = CImageWriter::writeImage(*image, rels, pkg.dir, false);
    EXPECT_EQ(s, L"\n\t<w:pict>\n\t\t<v:shape style=\"position:absolute;margin-left:100.500pt;margin-top:50.250pt;"
                 L"width:200.750pt;height:150.125pt;mso-position-horizontal-relative:page;"
                 L"mso-position-vertical-relative:page;z-index:0\" type=\"#_x0000_t75\" stroked=\"f\">"
                 L"\n\t\t\t<v:imagedata r:id=\"rId7\" o:title=\"\"/>\n\t\t</v:shape>\n\t</w:pict>");
    ASSERT_EQ(rels.size(), 1u);
    EXPECT_EQ(rels[0].kind, nsDocxWriter::emRelImage);
    EXPECT_EQ(helpers_test::ReadBytes(pkg.Part(7)), kJpeg);  // byte for byte

    // Numbers are shared with the links: after two links and one picture the next is 10.
    nsDocxWriter::AppendRelationship(rels, nsDocxWriter::emRelWebLink, L"https://example.org/a");
    nsDocxWriter::AppendRelationship(rels, nsDocxWriter::emRelMailLink, L"a@example.org");
    const std::wstring behind = CImageWriter::writeImage(*Image(kJpeg + "2"), rels, pkg.dir, true);
    EXPECT_NE(behind.find(L"r:id=\"rId10\""), std::wstring::npos) << behind;
    EXPECT_NE(behind.find(L"z-index:-10\" type=\"#_x0000_t75\" stroked=\"f\""), std::wstring::npos) << behind;
    EXPECT_EQ(helpers_test::ReadBytes(pkg.Part(10)), kJpeg + "2");
    EXPECT_FALSE(pkg.Exists(8));
    EXPECT_EQ(rels.size(), 4u);
}

// Data that cannot make a picture is left out entirely: no shape, no relationship, no part. Only a
// picture whose file could not be written is reported as failed (the document would lack it).
TEST(DocxImages, PicturesThatCannotBeShippedAreDropped)
{
    Package pkg;
    struct Case {
        const char* what;
        std::string bytes;
        bool missingFolder;
        bool writeFailed;
    } cases[] = {{"no bytes", "", false, false},
                 {"PNG bytes", std::string("\x89PNG\r\n\x1a\n", 8) + "data", false, false},
                 {"two bytes of a marker", std::string("\xFF\xD8", 2), false, false},
                 {"unwritable part", kJpeg, true, true}};
    for (const Case& c : cases) {
        CRelationshipList rels;
        auto image = Image(c.bytes);
        const std::wstring dir = c.missingFolder ? pkg.scratch.wat("absent") : pkg.dir;
        EXPECT_EQ(CImageWriter::writeImage(*image, rels, dir, false), L"") << c.what;
        EXPECT_TRUE(rels.empty()) << c.what;
        EXPECT_FALSE(pkg.Exists(7)) << c.what;
        bool failed = false;
        EXPECT_EQ(CImageWriter::writeImage(*image, rels, dir, false, &failed), L"") << c.what;
        EXPECT_EQ(failed, c.writeFailed) << c.what;
    }
    // A byte count without a buffer is not read.
    CImage hollow;
    hollow.m_nByteCount = 100;
    CRelationshipList rels;
    EXPECT_EQ(CImageWriter::writeImage(hollow, rels, pkg.dir, false), L"");
    EXPECT_TRUE(rels.empty());
    EXPECT_EQ(CImageWriter::writeImage(*Image(kJpeg), rels, L"", false), L"");
}

// Through the whole writer: the good picture lands in the package under the first number, the bad
// one leaves no dangling relationship, and the package passes the linter.
TEST(DocxImages, PackageHoldsExactlyThePicturesItNames)
{
    docx_kit::DocxJob job;
    auto page = pb::MakePage();
    auto good = Image(kJpeg, CLayout(72, 72, 100, 50));
    good->m_iCommandSeq = 2;
    auto empty = Image("", CLayout(72, 200, 100, 50));
    empty->m_iCommandSeq = 1;
    page->m_lstImages.push_back(empty.release());
    page->m_lstImages.push_back(good.release());
    page->m_lstTexts.push_back(pb::CapturedFlow({pb::Word(L"Caption", {72, 300, 40, 12})}));
    // The same bytes on a second page are a second part with a number of its own.
    auto second = pb::MakePage();
    second->m_lstImages.push_back(Image(kJpeg, CLayout(10, 10, 20, 20)).release());
    job.Run({page.get(), second.get()});
    ASSERT_TRUE(job.ok);
    EXPECT_LINT_CLEAN(job, job.out);

    docx_kit::ZipArchive zip(job.out);
    EXPECT_EQ(zip.Text("word/media/image/7.jpeg"), kJpeg);
    EXPECT_EQ(zip.Text("word/media/image/8.jpeg"), kJpeg);
    EXPECT_FALSE(zip.Has("word/media/image/9.jpeg"));
    const std::string rels = zip.Text("word/_rels/document.xml.rels");
    EXPECT_NE(rels.find("Id=\"rId7\""), std::string::npos);
    EXPECT_NE(rels.find("Id=\"rId8\""), std::string::npos);
    EXPECT_EQ(rels.find("Id=\"rId9\""), std::string::npos) << rels;
    const std::string doc = zip.Text("word/document.xml");
    EXPECT_NE(doc.find("<w:r>\n\t<w:pict>\n\t\t<v:shape style=\"position:absolute;margin-left:72.000pt"),
              std::string::npos)
        << doc;
}

}  // namespace
