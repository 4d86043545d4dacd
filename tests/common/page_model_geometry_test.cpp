// Value records, segments, graphics and images of the page model.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Common/BaseData/BaseData.h"

using namespace nsPDFData;

namespace {

// Checks the page model's small value types and heap-owned records directly, without a page or a
// document. The first tests fix what counts as equal, a tolerance for colours and exact values for
// points, and the later ones rely on that equality when they check defaults and copies. The rest
// build records with new, copy or delete them, and then read whatever the deleted object pointed
// to, which shows what it owns and what it only refers to. ColorCase is one row of the colour
// comparison table.
struct ColorCase {
    const char* name;
    CColor lhs;
    CColor rhs;
    bool equal;
};

// Two colours match when each component differs by less than 1e-10, so a gap of exactly 1e-10
// already counts as different. That row starts from 0 so that the subtraction is exact. Components
// are compared as stored, with no scaling: opaque as 1 and opaque as 255 are different colours.
TEST(PageModelColor, EqualityUsesStrictAbsoluteToleranceOnAllFourComponents) {
    const ColorCase cases[] = {
        {"identical", {10, 20, 30, 255}, {10, 20, 30, 255}, true},
        {"red off by 1e-11", {0.5, 0.5, 0.5, 1}, {0.5 + 1e-11, 0.5, 0.5, 1}, true},
        {"green off by 1e-9", {0.5, 0.5, 0.5, 1}, {0.5, 0.5 + 1e-9, 0.5, 1}, false},
        {"blue off by 5e-11", {0, 0, 0, 1}, {0, 0, 5e-11, 1}, true},
        {"blue off by exactly 1e-10", {0, 0, 0, 0}, {0, 0, 1e-10, 0}, false},
        {"alpha off by 1e-11", {1, 2, 3, 255}, {1, 2, 3, 255 - 1e-11}, true},
        {"alpha off by 1e-9", {1, 2, 3, 255}, {1, 2, 3, 255 + 1e-9}, false},
        {"alpha painted vs unpainted", {0, 0, 0, 255}, {0, 0, 0, 0}, false},
        {"default vs zero alpha", CColor(), {0, 0, 0, 0}, false},
        {"default vs explicit default", CColor(), {0, 0, 0, 1}, true},
        {"NaN never equal", {std::nan(""), 0, 0, 1}, {std::nan(""), 0, 0, 1}, false},
    };
    // Both orders are tried because a comparison that forgot the absolute value would accept a
    // large negative difference in one of them. For the NaN row, == is false and != is true even
    // against the same value.
    for (const ColorCase& c : cases) {
        EXPECT_EQ(c.lhs == c.rhs, c.equal) << c.name;
        EXPECT_EQ(c.rhs == c.lhs, c.equal) << c.name << " (swapped)";
        EXPECT_EQ(c.lhs != c.rhs, !c.equal) << c.name;
    }
}

TEST(PageModelColor, DefaultIsOpaqueBlackAndCopiesKeepAllComponents) {
    const CColor def;
    EXPECT_EQ(def.r, 0.0);
    EXPECT_EQ(def.g, 0.0);
    EXPECT_EQ(def.b, 0.0);
    EXPECT_EQ(def.a, 1.0);

    // 254/255 has no exact binary form, so the exact comparisons below fail if a copy passes
    // through float. The other three values would survive that unnoticed.
    const CColor src(254.0 / 255.0, 0.25, 128, 255);
    CColor assigned;
    assigned = src;
    const CColor copied(src);
    for (const CColor& c : {assigned, copied}) {
        EXPECT_EQ(c.r, src.r);
        EXPECT_EQ(c.g, src.g);
        EXPECT_EQ(c.b, src.b);
        EXPECT_EQ(c.a, src.a);
    }
}

// Points have no tolerance, unlike colours. The neighbour of 12.5f is only about 0.00000095 away
// and still counts as another point, once in x and once in y.
TEST(PageModelPoint, EqualityIsExact) {
    const float x = 12.5f;
    const float next = std::nextafter(x, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(CPoint(x, 3.0f) == CPoint(x, 3.0f));
    EXPECT_FALSE(CPoint(x, 3.0f) == CPoint(next, 3.0f));
    EXPECT_FALSE(CPoint(3.0f, x) == CPoint(3.0f, next));
    EXPECT_TRUE(CPoint() == CPoint(0.0f, 0.0f));
}

// The default is not the identity: e and f are 1, not 0. Code that needs no translation has to set
// both itself.
TEST(PageModelMatrix, EveryMatrixStartsWithUnitTranslation) {
    CTextPage page;
    CGraphicsLine graphic;
    CImage image;
    for (const CMatrix& m : {CMatrix(), page.m_matrix, graphic.m_matrix, image.m_matrix}) {
        EXPECT_EQ(m.a, 1.0f);
        EXPECT_EQ(m.b, 0.0f);
        EXPECT_EQ(m.c, 0.0f);
        EXPECT_EQ(m.d, 1.0f);
        EXPECT_EQ(m.e, 1.0f);
        EXPECT_EQ(m.f, 1.0f);
    }
}

TEST(PageModelDefaults, NewRecordsStartAsDocumented) {
    const CGraphicsLine graphic;
    EXPECT_TRUE(graphic.m_bFilled);
    EXPECT_TRUE(graphic.m_bVisible);
    EXPECT_FALSE(graphic.m_bConsumed);
    EXPECT_FALSE(graphic.m_bClipped);
    EXPECT_TRUE(graphic.m_fillColor == CColor(0, 0, 0, 1));

    const CTextWord word;
    EXPECT_EQ(word.m_type, CTextBase::emWord);
    EXPECT_EQ(word.m_link.m_iKind, -1);
    EXPECT_TRUE(word.m_link.m_wstrAddress.empty());
    EXPECT_EQ(word.m_link.m_nBookmarkId, 0u);
    EXPECT_TRUE(word.m_textColor == CColor(0, 0, 0, 1));
    // The highlight and underline colours start with alpha 0 while the text colour starts with
    // alpha 1, so a default CColor() would be wrong for the first two.
    EXPECT_TRUE(word.m_highlightColor == CColor(0, 0, 0, 0));
    EXPECT_TRUE(word.m_font.m_underLineColor == CColor(0, 0, 0, 0));
    // Nothing is measured until a writer asks.
    EXPECT_EQ(word.m_measuredSize.sx, 0.0f);
    EXPECT_EQ(word.m_measuredSize.sy, 0.0f);
    EXPECT_EQ(word.m_spaceSize.sx, 0.0f);
    EXPECT_EQ(word.m_spaceSize.sy, 0.0f);
    EXPECT_EQ(word.m_iHScale, 100);
    EXPECT_EQ(word.m_iSpaceHScale, 100);
    EXPECT_EQ(word.m_iTrailingSpaces, 1);

    const CTextLine line(CTextBase::emLine);
    EXPECT_TRUE(line.m_bUniformStyle);
    // The largest font size starts at -1, which keeps a line with no size recorded distinct from
    // one whose size is 0.
    EXPECT_EQ(line.m_fMaxFontSize, -1.0f);
    EXPECT_EQ(line.m_lineMode, emLineModeNone);

    const CImage image;
    EXPECT_EQ(image.m_link.m_iKind, -1);
    EXPECT_EQ(image.m_pData, nullptr);

    const CLineObject segment;
    EXPECT_TRUE(segment.m_bStroked);
    EXPECT_FALSE(segment.m_bCurve);
    EXPECT_TRUE(segment.m_strokeColor == CColor(0, 0, 0, 1));
}

// For (50,40) to (10,30) the box starts at the smaller coordinates, (10,30), and measures 50-10=40
// by 40-30=10. The control points (1,2) and (3,4) lie outside that box and do not widen it.
TEST(PageModelLineObject, StraightSegmentTakesBoundsAndRuleFromEndPoints) {
    // End point above and left of the start: the box is normalised.
    const CLineObject straight(CPoint(50, 40), CPoint(1, 2), CPoint(3, 4), CPoint(10, 30), false);
    EXPECT_TRUE(straight.m_ptStart == CPoint(50, 40));
    EXPECT_TRUE(straight.m_ptControl1 == CPoint(1, 2));
    EXPECT_TRUE(straight.m_ptControl2 == CPoint(3, 4));
    EXPECT_TRUE(straight.m_ptEnd == CPoint(10, 30));
    for (const CLayout& box : {straight.m_bounds, straight.m_tableLine.m_ruleLayout}) {
        EXPECT_EQ(box.pos.x, 10.0f);
        EXPECT_EQ(box.pos.y, 30.0f);
        EXPECT_EQ(box.siz.sx, 40.0f);
        EXPECT_EQ(box.siz.sy, 10.0f);
    }

    // With the curve flag set, the constructor leaves both boxes at zero width, even though the
    // end points are 10 apart.
    const CLineObject curve(CPoint(0, 0), CPoint(1, 2), CPoint(3, 4), CPoint(10, 30), true);
    EXPECT_TRUE(curve.m_bCurve);
    EXPECT_EQ(curve.m_bounds.siz.sx, 0.0f);
    EXPECT_EQ(curve.m_tableLine.m_ruleLayout.siz.sx, 0.0f);
}

// The copy lists the same merged and related pointers as its source, so those segments must
// outlive both. Cut ranges belong to one segment and are not carried over.
TEST(PageModelLineObject, CopySharesMergedSegmentsAndStartsWithoutCutRanges) {
    auto* merged = new CLineObject(CPoint(0, 0), CPoint(), CPoint(), CPoint(5, 0), false);
    auto* related = new CLineObject();
    auto* src = new CLineObject(CPoint(0, 0), CPoint(), CPoint(), CPoint(20, 0), false);
    src->m_strokeColor = CColor(255, 0, 0, 255);
    src->m_fWidth = 1.5f;
    src->m_bTableLine = true;
    src->m_iDashStyle = 2;
    src->m_iOwnerSeq = 7;
    src->m_tableLine.m_bHorizontal = true;
    src->m_tableLine.m_vecMergedLines.push_back(merged);
    src->m_tableLine.m_vecRelatedLines.push_back(related);
    src->m_lstCutRanges.emplace_back(2.0f, 3.0f);

    auto* copy = new CLineObject(src);
    EXPECT_TRUE(copy->m_strokeColor == src->m_strokeColor);
    EXPECT_EQ(copy->m_fWidth, 1.5f);
    EXPECT_TRUE(copy->m_bTableLine);
    EXPECT_EQ(copy->m_iDashStyle, 2);
    EXPECT_EQ(copy->m_iOwnerSeq, 7);
    EXPECT_TRUE(copy->m_tableLine.m_bHorizontal);
    EXPECT_EQ(copy->m_tableLine.m_ruleLayout.siz.sx, 20.0f);
    ASSERT_EQ(copy->m_tableLine.m_vecMergedLines.size(), 1u);
    EXPECT_EQ(copy->m_tableLine.m_vecMergedLines[0], merged);
    EXPECT_EQ(copy->m_tableLine.m_vecRelatedLines[0], related);
    EXPECT_TRUE(copy->m_lstCutRanges.empty());

    // Neither rule frees the segments it lists.
    delete copy;
    delete src;
    // Reading the listed segments after both owners are gone makes a memory checker report any
    // that were freed with them.
    EXPECT_EQ(merged->m_ptEnd.x, 5.0f);
    EXPECT_TRUE(related->m_bStroked);
    delete merged;
    delete related;
}

TEST(PageModelImage, FreesItsBufferWhetherRgbOrJpeg) {
    auto* rgb = new CImage();
    rgb->m_fPixelWidth = 2;
    rgb->m_fPixelHeight = 2;
    // Two by two pixels at three bytes each give 12 bytes.
    rgb->m_nByteCount = 12;
    rgb->m_pData = new unsigned char[12]();
    delete rgb;

    static const unsigned char kJpegStart[] = {0xFF, 0xD8, 0xFF, 0xE0};
    auto* jpeg = new CImage();
    jpeg->m_nByteCount = sizeof(kJpegStart);
    jpeg->m_pData = new unsigned char[sizeof(kJpegStart)];
    std::memcpy(jpeg->m_pData, kJpegStart, sizeof(kJpegStart));
    // The path is only a string here: no such file is created, and setting it must not stop the
    // buffer from being freed.
    jpeg->m_strJpegPath = "/tmp/never-written.jpg";
    delete jpeg;
    SUCCEED();  // LeakSanitizer reports a buffer that was not freed
}

// The same rule sits in a parent and in its child group, and the same graphic likewise, so a
// destructor that freed members would free them twice. Child groups are owned, down to the
// grandchild, and are not deleted here.
TEST(PageModelGroups, RuleGroupsAndClustersFreeChildrenButNotMembers) {
    auto* rule = new CLineObject();
    auto* graphic = new CGraphicsLine();

    auto* root = new sLineObjects();
    auto* child = new sLineObjects();
    child->m_lstChildren.push_back(new sLineObjects());
    child->m_lstHoriLines.push_back(rule);
    root->m_lstChildren.push_back(child);
    root->m_lstVertLines.push_back(rule);
    delete root;

    auto* cluster = new sGraphics();
    auto* sub = new sGraphics();
    sub->m_lstGraphics.push_back(graphic);
    cluster->m_lstChildren.push_back(sub);
    cluster->m_lstGraphics.push_back(graphic);
    delete cluster;

    EXPECT_TRUE(rule->m_bStroked);
    EXPECT_TRUE(graphic->m_bFilled);
    delete rule;
    delete graphic;
}

}  // namespace
