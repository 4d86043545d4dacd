// Presentation packages: whole writer jobs on hand-built pages, read back from the archive, and the
// package checked by the outside programs (the linter, xmllint, LibreOffice Impress, pdfinfo).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analysis/page_builder.h"
#include "Common/BaseData/BaseData.h"
#include "PptxLib/PptxPackage.h"
#include "PptxLib/PptxWriter.h"
#include "PptxLib/SlideWriter.h"
#include "writers/mini_xml.h"
#include "writers/package_kit.h"

namespace {

using namespace package_kit;
using nsPDFData::CColor;
using nsPDFData::CTextPage;

// One job in a private scratch folder: temporary folder <scratch>/tmp/, destination <scratch>/out.pptx.
struct PptxJob {
    // The temporary folder has to exist before Run hands its path to the writer. tempRoot ends in
    // a slash, and the writer's own package folder, the one PackageDir names, appears below it.
    PptxJob()
    {
        ::mkdir(scratch.at("tmp").c_str(), 0700);
        tempRoot = scratch.wat("tmp") + L"/";
        out = scratch.at("out.pptx");
    }
    std::string PackageDir() const { return scratch.at("tmp/QuorvelPDFTempDir"); }

    // Tests may change out, resourceDir and tempRoot up to this call, because the writer gets them
    // here and not in the constructor. The order is fixed: initConvert first, then the page
    // selection, then the pages numbered from 1, and createPptxFile last. The result is kept in ok
    // without a check, so that failure tests can use the same path.
    void Run(const std::vector<const CTextPage*>& pages, const std::vector<int>& selected = {})
    {
        writer.initConvert(static_cast<int>(pages.size()), Wide(out), resourceDir, tempRoot, &pb::FakeMeasure::Measure);
        if (!selected.empty()) writer.setSelectedPages(selected);
        int position = 1;
        for (const CTextPage* page : pages) writer.writePage(*page, position++);
        ok = writer.createPptxFile(scratch.wat(""));
    }
    // Opens the finished archive again for each call and returns the parsed part by value. A part
    // that does not parse is recorded as a failure and comes back as an empty node, so the test
    // goes on. Kid and Kids give pointers into the node, so the caller must keep the result in a
    // variable while using them.
    mini_xml::Node Part(const std::string& name) const
    {
        auto n = mini_xml::Parse(ZipArchive(out).Text(name));
        EXPECT_TRUE(n.has_value()) << name;
        return n.value_or(mini_xml::Node{});
    }
    ToolResult Tool(const std::vector<std::string>& argv) const { return RunTool(argv, scratch.at("tool.log")); }

    // Declared first and so destroyed last: the writer goes away before the folder it has worked
    // in.
    ScratchDir scratch;
    std::wstring tempRoot;
    std::wstring resourceDir = ResourceDir();
    std::string out;
    PptxWriter::CPptxWriter writer;
    bool ok = false;
};

// The stream is a temporary, so the bytes are flushed and the file is closed when the statement
// ends. Callers can read the file, or hand it to a program, straight away.
void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A picture with real JPEG data, taken from the template's thumbnail and read from disk once. Each
// picture gets its own new[] copy of the bytes. seq is its place in the paint order shared with
// graphics, so a picture with 1 lies under a graphic with 2.
nsPDFData::CImage* Jpeg(const nsPDFData::CLayout& rect, int seq)
{
    static const std::string bytes = ReadBytes(VELMORA_SOURCE_DIR "/Resource/PptxRes/docProps/thumbnail.jpeg");
    auto* img = new nsPDFData::CImage();
    img->m_layout = rect;
    img->m_iCommandSeq = seq;
    img->m_nByteCount = bytes.size();
    img->m_pData = new unsigned char[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), img->m_pData);
    return img;
}

// A filled rectangle outlined by four segments. The fifth point repeats the first, so the last
// segment ends exactly where the first began, which the freeform writer needs to treat the figure
// as closed.
nsPDFData::CGraphicsLine* Box(const nsPDFData::CLayout& r, int seq)
{
    const float x0 = r.pos.x, y0 = r.pos.y, x1 = x0 + r.siz.sx, y1 = y0 + r.siz.sy;
    auto* g = new nsPDFData::CGraphicsLine();
    g->m_bounds = r;
    g->m_iCommandSeq = seq;
    g->m_fillColor = CColor(200, 220, 240, 255);
    const nsPDFData::CPoint pts[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    for (int i = 0; i < 4; ++i) {
        // The start point is passed three times, for the start and both control points, which
        // makes the segment straight. A control point elsewhere would turn it into a curve.
        auto* s = new nsPDFData::CLineObject(pts[i], pts[i], pts[i], pts[i + 1], false);
        s->m_strokeColor = CColor(0, 0, 0, 255);
        s->m_fWidth = 1.0f;
        g->m_vecSegments.push_back(s);
    }
    return g;
}

// A flow of one block of one section per text, each a line of words at y.
nsPDFData::CTextLine* TextFlow(const std::wstring& text, float x, float y, const nsPDFData::CHyperLink& link = {})
{
    // The word is 8 points wide per character and 14 high, so "Heading" with its 7 letters is 56
    // points wide. These are made-up measures, good enough to give the flow a plausible box.
    auto* w = pb::Word(text, {x, y, 8.0f * static_cast<float>(text.size()), 14});
    w->m_iTrailingSpaces = 0;
    w->m_link = link;
    w->m_textColor = CColor(0, 0, 0, 255);
    auto* section = pb::Node(nsPDFData::CTextBase::emSection, {pb::Line({w})});
    section->m_lineMode = nsPDFData::emLineSingle;
    auto* block = pb::Block({section});
    // The block carries two rectangles. They are made equal here, so the text has the same place
    // and size whichever one is read.
    block->m_sectionLayout = block->m_layout;
    return pb::Flow({block});
}

// A floating box holding a 2 x 2 ruled table whose cells hold words.
nsPDFData::CTextBox* TableBox(float x, float y)
{
    // The two lists are the edges of the rows and of the columns, one more than there are rows or
    // columns: three edges for two rows of 20 points and three for two columns of 100 points.
    auto* t = pb::Table({x, y, 200, 40}, {y, y + 20, y + 40}, {x, x + 100, x + 200});
    const wchar_t* words[] = {L"north", L"south", L"seven", L"twelve"};
    for (int k = 0; k < 4; ++k) {
        auto* cell = new nsPDFData::CLogicUnitCell();
        // Cell numbers start at 1 and run along the rows: k = 2 gives row 2, column 1, and k = 3
        // gives row 2, column 2. Start and end are equal because no cell is merged.
        cell->m_startCell = cell->m_endCell = nsPDFData::CBaseUnitCellNum(k / 2 + 1, k % 2 + 1);
        auto& b = cell->m_attributes.m_borderAttr;
        b.m_leftColor = b.m_rightColor = b.m_topColor = b.m_bottomColor = CColor(0, 0, 0, 255);
        b.m_fLeftWidth = b.m_fRightWidth = b.m_fTopWidth = b.m_fBottomWidth = 1.0f;
        // The text starts 2 points inside the cell's left and top edges. For k = 3 that is x +
        // 102, y + 22.
        auto* content = TextFlow(words[k], x + 100.0f * (k % 2) + 2, y + 20.0f * (k / 2) + 2);
        auto* block = static_cast<nsPDFData::CTextLine*>(content->m_lstChildren.front());
        // A cell takes a block, not a flow, so the block is lifted out of the flow TextFlow made.
        // The child list is cleared before the delete, so that the flow cannot take the block down
        // with it.
        content->m_lstChildren.clear();
        delete content;
        cell->m_pContent = block;
        t->m_vecCells.push_back(cell);
    }
    auto* section = pb::Node(nsPDFData::CTextBase::emSection, {t});
    auto* block = pb::Block({section});
    auto* box = new nsPDFData::CTextBox();
    box->m_pContent = block;
    return box;
}

// A page holding every kind of shape: paint order picture, graphic, picture; text; a table box.
std::unique_ptr<CTextPage> EveryShapePage(const nsPDFData::CHyperLink& pictureLink = {})
{
    // Pictures and graphics sit in separate lists, so their order on the slide can come only from
    // the sequence numbers 1, 2 and 3. The text and the table box have no number here and are
    // expected after them.
    auto page = pb::MakePage();
    nsPDFData::CImage* first = Jpeg({300, 300, 40, 40}, 1);
    first->m_link = pictureLink;
    page->m_lstImages.push_back(first);
    page->m_vecGraphics.push_back(Box({50, 400, 100, 50}, 2));
    page->m_lstImages.push_back(Jpeg({350, 300, 40, 40}, 3));
    page->m_lstTexts.push_back(TextFlow(L"Heading", 72, 72));
    page->m_vecTextBoxes.push_back(TableBox(72, 500));
    return page;
}

// The smallest job, one blank page, shows what the package holds whatever the page content. Some
// checks compare raw text, because the parsed tree would hide the order of attributes, a missing
// XML declaration or characters after the last tag.
TEST(PptxPackage, OnePageGivesOneSlideAndTheFixedParts)
{
    PptxJob job;
    auto page = pb::MakePage(612, 792);
    job.Run({page.get()});
    ASSERT_TRUE(job.ok);
    ZipArchive zip(job.out);
    ASSERT_TRUE(zip.opened);
    EXPECT_TRUE(zip.Has("ppt/slides/slide1.xml"));
    EXPECT_TRUE(zip.Has("ppt/slides/_rels/slide1.xml.rels"));
    EXPECT_TRUE(zip.Has("_rels/.rels"));
    // The template keeps this part under the name temp.rels, and the copy into the package must
    // rename it. An archive with the old name would lack its root relationships.
    EXPECT_FALSE(zip.Has("_rels/temp.rels"));
    for (int k = 1; k <= 11; ++k) EXPECT_TRUE(zip.Has("ppt/slideLayouts/slideLayout" + std::to_string(k) + ".xml"));

    // An empty page: the shape tree holds only the group, the relationships only the layout.
    const std::string slide = zip.Text("ppt/slides/slide1.xml");
    // A result of 0 from rfind with position 0 means the text starts with the pattern. The slide
    // part begins directly with its root element, while the relationships part below begins with
    // an XML declaration.
    EXPECT_EQ(slide.rfind("<p:sld ", 0), 0u);
    EXPECT_EQ(slide.back(), '>');
    const auto sld = job.Part("ppt/slides/slide1.xml");
    const auto* tree = sld.Kid("p:cSld")->Kid("p:spTree");
    EXPECT_EQ(tree->ChildNames(), (std::vector<std::string>{"p:nvGrpSpPr", "p:grpSpPr"}));
    EXPECT_EQ(tree->Kid("p:nvGrpSpPr")->Kid("p:cNvPr")->Attr("id"), "1");
    const std::string rels = zip.Text("ppt/slides/_rels/slide1.xml.rels");
    EXPECT_EQ(rels.rfind("<?xml", 0), 0u);
    EXPECT_EQ(job.Part("ppt/slides/_rels/slide1.xml.rels").Kids("Relationship").size(), 1u);
    EXPECT_NE(rels.find("<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/slideLayout\" Target=\"../slideLayouts/slideLayout1.xml\"/>"),
              std::string::npos);

    const std::string ct = zip.Text("[Content_Types].xml");
    // The fixed text and the entries put in by code meet here, so the string covers the join: the
    // jpeg default directly followed by the override for layout 4.
    EXPECT_NE(ct.find("<Default Extension=\"jpeg\" ContentType=\"image/jpeg\"/><Override PartName=\"/ppt/"
                      "slideLayouts/slideLayout4.xml\""),
              std::string::npos);
    const auto types = job.Part("[Content_Types].xml");
    // There are 23 fixed entries and one for each slide, 24 here. The slide entries come last, so
    // the final child is slide 1.
    EXPECT_EQ(types.children.size(), 24u);
    EXPECT_EQ(types.children.back().Attr("PartName"), "/ppt/slides/slide1.xml");
    EXPECT_EQ(types.Kids("Default").size(), 4u);

    // The document is held in a variable because Kids returns pointers into it. Calling Kids on
    // the temporary from Part would leave them dangling.
    const auto prelsDoc = job.Part("ppt/_rels/presentation.xml.rels");


    const auto prels = prelsDoc.Kids("Relationship");
    std::vector<std::string> ids;
    for (const auto* r : prels) ids.push_back(r->Attr("Id") + "=" + r->Attr("Target"));
    // The order in the part is not the order of the ids: rId1, the slide master, stands near the
    // end. Slides are numbered on from rId8, and presentation.xml refers to them by these ids.
    EXPECT_EQ(ids, (std::vector<std::string>{"rId3=printerSettings/printerSettings1.bin", "rId4=presProps.xml",
                                             "rId5=viewProps.xml", "rId6=theme/theme1.xml", "rId7=tableStyles.xml",
                                             "rId1=slideMasters/slideMaster1.xml", "rId8=slides/slide1.xml"}));

    const std::string presentation = zip.Text("ppt/presentation.xml");
    EXPECT_EQ(presentation.back(), '>');
    const auto pres = job.Part("ppt/presentation.xml");
    // The schema lets master ids start at 2147483648 and slide ids at 256, so both numbers checked
    // here are the lowest allowed. Lower ones would make the presentation invalid.
    EXPECT_EQ(pres.Kid("p:sldMasterIdLst")->Kid("p:sldMasterId")->Attr("id"), "2147483648");
    EXPECT_EQ(pres.Kid("p:sldIdLst")->Kid("p:sldId")->attrs,
              (std::map<std::string, std::string>{{"id", "256"}, {"r:id", "rId8"}}));
    // One point is 12700 units, so 612 x 792 points become 7772400 x 10058400. The notes size
    // below does not follow the page.
    EXPECT_EQ(pres.Kid("p:sldSz")->attrs, (std::map<std::string, std::string>{{"cx", "7772400"}, {"cy", "10058400"}}));
    EXPECT_EQ(pres.Kid("p:notesSz")->Attr("cx"), "6858000");
    const auto* style = pres.Kid("p:defaultTextStyle");
    ASSERT_EQ(style->children.size(), 10u);
    EXPECT_EQ(style->children[9].name, "a:lvl9pPr");
    // Each outline level is indented by 457200 more than the one before, so level 9 stands at 8 x
    // 457200 = 3657600. The text size is in hundredths of a point, and 1800 is 18 points.
    EXPECT_EQ(style->children[9].Attr("marL"), "3657600");
    EXPECT_EQ(style->children[9].Kid("a:defRPr")->Attr("sz"), "1800");
    // After a successful job the working folder is gone and just the archive remains.
    EXPECT_FALSE(std::filesystem::exists(job.PackageDir()));
}

// Width and height are maximised separately, so a portrait and a landscape page give a square
// slide of 792 x 792 points. The limits are 914400 and 51206400 units: a 50-point width would be
// 635000 and is raised, and a 14400-point height would be 182880000 and is cut. A job with no
// pages still succeeds, at the lower limit both ways.
TEST(PptxPackage, SlideSizeIsTheLargestPageClampedToTheSchema)
{
    const struct {
        std::vector<std::pair<float, float>> pages;
        const char* cx;
        const char* cy;
    } cases[] = {
        {{{612, 792}, {792, 612}}, "10058400", "10058400"},
        {{{612, 792}, {300, 300}}, "7772400", "10058400"},
        {{{300, 300}, {612, 792}}, "7772400", "10058400"},
        {{{50, 14400}}, "914400", "51206400"},
        {{}, "914400", "914400"},
    };
    for (const auto& c : cases) {
        PptxJob job;
        // pages owns the page objects and raw holds the pointers Run takes, so pages has to live
        // until the job is done.
        std::vector<std::unique_ptr<CTextPage>> pages;
        std::vector<const CTextPage*> raw;
        for (const auto& [w, h] : c.pages) {
            pages.push_back(pb::MakePage(w, h));
            raw.push_back(pages.back().get());
        }
        job.Run(raw);
        ASSERT_TRUE(job.ok);
        const auto pres = job.Part("ppt/presentation.xml");
        EXPECT_EQ(pres.Kid("p:sldSz")->Attr("cx"), c.cx);
        EXPECT_EQ(pres.Kid("p:sldSz")->Attr("cy"), c.cy);
        // The slide list element must be there even for the job without pages, where it has no
        // children.
        EXPECT_EQ(pres.Kid("p:sldIdLst")->children.size(), c.pages.size());
        EXPECT_EQ(job.Part("[Content_Types].xml").children.size(), 23u + c.pages.size());
    }
}

// Three counters are followed through one job: shape ids are unique within a slide, relationship
// ids start again on each slide, and media numbers run on through the whole job.
TEST(PptxPackage, StackingOrderIdsAndMediaNumbers)
{
    PptxJob job;
    nsPDFData::CHyperLink web;
    web.m_iKind = 1;
    web.m_wstrAddress = L"example.com/?a=1&b=\"2\"";
    auto page1 = EveryShapePage(web);
    auto page2 = pb::MakePage();
    page2->m_lstImages.push_back(Jpeg({10, 10, 20, 20}, 1));
    auto empty = pb::MakePage();
    empty->m_lstImages.push_back(new nsPDFData::CImage());  // no bytes: skipped, no media number used
    page2->m_lstImages.push_back(new nsPDFData::CImage());
    job.Run({page1.get(), page2.get()});
    ASSERT_TRUE(job.ok);

    const auto sld = job.Part("ppt/slides/slide1.xml");
    const auto* tree = sld.Kid("p:cSld")->Kid("p:spTree");
    EXPECT_EQ(tree->ChildNames(), (std::vector<std::string>{"p:nvGrpSpPr", "p:grpSpPr", "p:pic", "p:sp", "p:pic",
                                                            "p:sp", "p:graphicFrame"}));
    std::set<std::string> seen;
    for (const auto* pr : tree->All("p:cNvPr")) {
        // insert reports false for an id already in the set, which is how a duplicate is found. Id
        // 1 belongs to the shape group and is left out of the name check; the names of the other
        // shapes contain their id.
        EXPECT_TRUE(seen.insert(pr->Attr("id")).second) << pr->Attr("id");
        if (pr->Attr("id") != "1") {
            EXPECT_NE(pr->Attr("name").find(pr->Attr("id")), std::string::npos);
        }
    }
    EXPECT_EQ(seen.size(), 6u);
    // The first shape is a picture with a web link: the link is rId2, its image rId3.
    const auto relsDoc = job.Part("ppt/slides/_rels/slide1.xml.rels");

    const auto rels = relsDoc.Kids("Relationship");
    // Four entries: the layout, the link and two images. The second picture has no link and adds
    // just its image.
    ASSERT_EQ(rels.size(), 4u);
    EXPECT_EQ(rels[1]->Attr("Id"), "rId2");
    EXPECT_EQ(rels[1]->Attr("TargetMode"), "External");
    EXPECT_EQ(rels[1]->Attr("Target"), "http://example.com/?a=1&amp;b=&quot;2&quot;");
    EXPECT_EQ(rels[2]->Attr("Target"), "../media/1image.jpeg");
    EXPECT_EQ(rels[3]->Attr("Target"), "../media/2image.jpeg");
    const auto rels2Doc = job.Part("ppt/slides/_rels/slide2.xml.rels");

    const auto rels2 = rels2Doc.Kids("Relationship");
    ASSERT_EQ(rels2.size(), 2u);
    // Page 1 used media numbers 1 and 2, so this picture gets 3. The picture without bytes on the
    // same page adds no relationship and no file numbered 4.
    EXPECT_EQ(rels2[1]->Attr("Target"), "../media/3image.jpeg");
    ZipArchive zip(job.out);
    EXPECT_TRUE(zip.Has("ppt/media/3image.jpeg"));
    EXPECT_FALSE(zip.Has("ppt/media/4image.jpeg"));
    // The table's cell words are in the slide.
    EXPECT_NE(zip.Text("ppt/slides/slide1.xml").find("twelve"), std::string::npos);
}

TEST(PptxPackage, LinkTargets)
{
    const struct {
        int kind;
        const wchar_t* address;
        const char* target;
    } cases[] = {
        {1, L"example.com", "http://example.com"}, {1, L"https://x.org/a", "https://x.org/a"},
        {1, L"http://", "http://http://"},        {2, L"bob@x.org", "mailto:bob@x.org"},
        {2, L"mailto:bob@x.org", "mailto:bob@x.org"},
    };
    for (const auto& c : cases) {
        PptxWriter::SlideRelationList list{{static_cast<uint64_t>(c.kind), c.address}};
        auto parsed = mini_xml::Parse(Utf8(PptxWriter::CSlideWriter::RelationshipsPart(list)));
        ASSERT_TRUE(parsed.has_value());
        // Index 0 is the layout relationship, which is written even though the list does not
        // contain it. The first entry of the list is therefore index 1, with the id rId2.
        EXPECT_EQ(parsed->Kids("Relationship")[1]->Attr("Target"), c.target);
    }
    const std::string part = Utf8(PptxWriter::CSlideWriter::RelationshipsPart({{1, L"x.org"}, {3, L"2"}}));
    EXPECT_NE(part.find("<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                        "relationships/hyperlink\" Target=\"http://x.org\" TargetMode=\"External\"/>"),
              std::string::npos);
    // For kind 3 the address is a slide number, so "2" becomes slide2.xml. Such a target lies
    // inside the package and has no TargetMode.
    EXPECT_NE(part.find("relationships/slide\" Target=\"slide2.xml\"/>"), std::string::npos);
}

// A jump names a page of the source document and must be turned into a slide number. With pages 1
// and 3 selected, page 3 is the second slide, so the target is slide2.xml. Without a selection,
// page and slide numbers are the same. A page that was not converted, or an address that is not a
// number, drops the jump.
TEST(PptxPackage, PageJumpsLandOnTheSlideShowingThePage)
{
    const struct {
        const wchar_t* page;
        std::vector<int> selected;
        const char* target;  // "" when the jump is dropped
    } cases[] = {
        {L"3", {1, 3}, "slide2.xml"},
        {L"2", {1, 3}, ""},
        {L"8", {1, 3}, ""},
        {L"2", {}, "slide2.xml"},
        {L"3", {}, ""},  // beyond the two slides
        {L"x", {}, ""},
    };
    for (const auto& c : cases) {
        PptxJob job;
        nsPDFData::CHyperLink jump;
        jump.m_iKind = 3;
        jump.m_wstrAddress = c.page;
        auto p1 = pb::MakePage();
        p1->m_lstImages.push_back(Jpeg({10, 10, 20, 20}, 1));
        p1->m_lstImages.back()->m_link = jump;
        auto p2 = pb::MakePage();
        job.Run({p1.get(), p2.get()}, c.selected);
        ASSERT_TRUE(job.ok);
        const auto relsDoc = job.Part("ppt/slides/_rels/slide1.xml.rels");

        const auto rels = relsDoc.Kids("Relationship");
        const auto sld = job.Part("ppt/slides/slide1.xml");
        if (std::string(c.target).empty()) {
            // A dropped jump leaves the layout and the image. The click element has to go as well,
            // or it would point at a relationship id that does not exist or belongs to the image.
            EXPECT_EQ(rels.size(), 2u) << Utf8(c.page);
            EXPECT_TRUE(sld.All("a:hlinkClick").empty());
        } else {
            ASSERT_EQ(rels.size(), 3u);
            EXPECT_EQ(rels[1]->Attr("Target"), c.target);
            EXPECT_EQ(sld.All("a:hlinkClick")[0]->Attr("action"), "ppaction://hlinksldjump");
        }
    }
}

TEST(PptxPackage, TemplateCopyRenamesOnlyTempRels)
{
    ScratchDir res;
    namespace fs = std::filesystem;
    // The template is copied so that files can be added without touching the source tree.
    fs::copy(VELMORA_SOURCE_DIR "/Resource/PptxRes", res.at("PptxRes"), fs::copy_options::recursive);
    fs::create_directories(res.at("PptxRes/ppt/extra"));
    WriteFile(res.at("PptxRes/ppt/extra/temp.rels"), "<x/>");
    // Differs from the file above just in the case of one letter, so the test needs a file system
    // that tells the two names apart.
    WriteFile(res.at("PptxRes/ppt/extra/Temp.rels"), "<x/>");
    WriteFile(res.at("PptxRes/ppt/extra/temp.rels.bak"), "<x/>");
    WriteFile(res.at("PptxRes/ppt/.DS_Store"), "junk");
    ScratchDir dest;
    ASSERT_TRUE(PptxWriter::InitialPptxResW(res.wat("PptxRes"), dest.wat("")));
    EXPECT_TRUE(fs::exists(dest.at("ppt/extra/.rels")));
    EXPECT_TRUE(fs::exists(dest.at("ppt/extra/Temp.rels")));
    EXPECT_TRUE(fs::exists(dest.at("ppt/extra/temp.rels.bak")));
    EXPECT_FALSE(fs::exists(dest.at("ppt/extra/temp.rels")));
    EXPECT_TRUE(fs::exists(dest.at("_rels/.rels")));

    PptxJob job;
    // The job gets the parent folder and finds PptxRes below it, while InitialPptxResW above is
    // given the PptxRes folder itself.
    job.resourceDir = res.wat("");
    auto page = pb::MakePage();
    job.Run({page.get()});
    ZipArchive zip(job.out);
    for (const std::string& name : zip.Names()) EXPECT_EQ(name.find(".DS_Store"), std::string::npos) << name;
    EXPECT_FALSE(PptxWriter::InitialPptxResW(res.wat("missing"), dest.wat("")));
}

TEST(PptxPackage, ThumbnailIsTheCoverOnlyWhenItIsAJpeg)
{
    // The literal is split because the c of "cover" is a hex digit and would be read as part of
    // the escape before it. The length of 4 covers the four escaped bytes.
    const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "cover";
    const std::string templ = ReadBytes(VELMORA_SOURCE_DIR "/Resource/PptxRes/docProps/thumbnail.jpeg");
    const struct {
        std::string cover;  // "" for no cover file
        bool replaced;
    } cases[] = {{jpeg, true}, {"II*\0tiff", false}, {"", false}};
    for (const auto& c : cases) {
        PptxJob job;
        auto page = pb::MakePage();
        if (!c.cover.empty()) {
            WriteFile(job.scratch.at("cover.img"), c.cover);
            page->m_wstrPageImageFile = job.scratch.wat("cover.img");  // the page deletes it
        }
        job.Run({page.get()});
        ASSERT_TRUE(job.ok);
        const std::string thumb = ZipArchive(job.out).Text("docProps/thumbnail.jpeg");
        // A cover is copied byte for byte when it starts as a JPEG; otherwise the template's
        // picture stays. Either way the part begins with the JPEG signature, as its file name
        // promises.
        EXPECT_EQ(thumb, c.replaced ? c.cover : templ);
        EXPECT_EQ(thumb.compare(0, 3, "\xFF\xD8\xFF"), 0);
    }
}

TEST(PptxPackage, FailuresAreReportedAndLeaveNothingBehind)
{
    // One page serves all four jobs, since the writer takes it as const.
    auto page = pb::MakePage();
    {
        PptxJob job;  // a missing template
        job.resourceDir = job.scratch.wat("nowhere") + L"/";
        job.Run({page.get()});
        EXPECT_FALSE(job.ok);
        EXPECT_FALSE(std::filesystem::exists(job.out));
        EXPECT_FALSE(std::filesystem::exists(job.PackageDir()));
    }
    {
        PptxJob job;  // a destination folder that does not exist
        // Changed before Run, so the writer gets this path from the start. The package folder must
        // be removed even though the archive could not be put in place.
        job.out = job.scratch.at("missing/out.pptx");
        job.Run({page.get()});
        EXPECT_FALSE(job.ok);
        EXPECT_FALSE(std::filesystem::exists(job.PackageDir()));
    }
    {
        PptxJob job;  // no temporary folder at all
        job.tempRoot.clear();
        job.Run({page.get()});
        EXPECT_FALSE(job.ok);
    }
    {
        PptxJob job;  // a leftover package from a canceled job is replaced by the next init
        std::filesystem::create_directories(job.PackageDir() + "/ppt/slides");
        WriteFile(job.PackageDir() + "/ppt/slides/slide9.xml", "<stale/>");
        job.Run({page.get()});
        EXPECT_TRUE(job.ok);
        EXPECT_FALSE(ZipArchive(job.out).Has("ppt/slides/slide9.xml"));
    }
}

TEST(PptxPackage, OutsideReadersAcceptEveryShapeKind)
{
    PptxJob job;
    nsPDFData::CHyperLink mail;
    mail.m_iKind = 2;
    mail.m_wstrAddress = L"bob@x.org";
    auto page1 = EveryShapePage(mail);
    // A landscape page after a portrait one makes the slide larger than either page, so the
    // readers also see pages that do not fill their slide.
    auto page2 = pb::MakePage(792, 612);
    page2->m_lstTexts.push_back(TextFlow(L"Landscape", 72, 72));
    job.Run({page1.get(), page2.get()});
    ASSERT_TRUE(job.ok);

    const ToolResult lint = job.Tool({Python(), LinterPath(), job.out});
    EXPECT_EQ(lint.status, 0) << lint.output;
    if (HaveProgram("xmllint")) {
        ZipArchive zip(job.out);
        for (const std::string name : {"ppt/slides/slide1.xml", "ppt/slides/_rels/slide1.xml.rels"}) {
            WriteFile(job.scratch.at("part.xml"), zip.Text(name));
            const ToolResult r = job.Tool({"xmllint", "--noout", job.scratch.at("part.xml")});
            EXPECT_EQ(r.status, 0) << name << ": " << r.output;
        }
    }
    // The linter and xmllint checks have already run by now, so a machine without these programs
    // still gets their results before the test is marked as skipped.
    if (!HaveProgram("soffice") || !HaveProgram("pdfinfo") || !HaveProgram("pdftotext")) {
        GTEST_SKIP() << "LibreOffice or poppler-utils missing";
    }
    // A profile inside the scratch folder keeps the conversion apart from the user's settings and
    // from an office instance that is already running.
    const std::string profile = "-env:UserInstallation=file://" + job.scratch.at("profile");
    const ToolResult lo = job.Tool({"soffice", profile, "--headless", "--convert-to", "pdf", "--outdir",
                                    job.scratch.at("lo"), job.out});
    const std::string pdf = job.scratch.at("lo/out.pdf");
    // Success is judged by the PDF being there, not by the exit status, and the program's output
    // is shown if it is missing.
    ASSERT_TRUE(std::filesystem::exists(pdf)) << lo.output;
    const ToolResult info = job.Tool({"pdfinfo", pdf});
    EXPECT_NE(info.output.find("Pages:           2"), std::string::npos) << info.output;
    const ToolResult text = job.Tool({"pdftotext", pdf, "-"});
    // One word comes from running text, one from a table cell and one from the second slide, so
    // losing any of these shows up here.
    for (const char* word : {"Heading", "twelve", "Landscape"})
        EXPECT_NE(text.output.find(word), std::string::npos) << word << "\n" << text.output;
}

}  // namespace
