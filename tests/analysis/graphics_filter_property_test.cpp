// Seeded random pages through the graphics pass. The sanitizers check that every graphic and image
// taken out of the page is freed once and nothing leaks; the test checks what the page holds after.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

#include "Analysis/Graphics/Graphics.h"
#include "page_builder.h"

using namespace nsAnalysis;
using nsPDFData::CColor;
using nsPDFData::CImage;
using pb::CGraphicsLine;
using pb::CGrid;
using pb::CLayout;
using pb::CTextPage;

namespace {

// Makes a whole page from one random stream. Each draw depends on the number of draws before it,
// so adding, removing or moving a draw changes the pages of the existing seeds. The standard
// leaves the distributions' algorithms open, so a failing seed is sure to repeat only with the
// same toolchain.
class RandomPage {
public:
    explicit RandomPage(uint32_t seed) : rng_(seed) {}

    // Real takes its upper bound as exclusive, while Int can return both of its bounds. The
    // probabilities below rely on this: Int(0, 9) has ten outcomes.
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    // Mostly ordinary rectangles, sometimes degenerate, negative or enormous ones.
    CLayout Rect() {
        // Three outcomes in ten are unusual. Case 1 stays just under the largest float, so an edge
        // such as 1e30 + 3e38 is still finite, but width times height can overflow to infinity.
        // Case 2 has no width at all.
        switch (Int(0, 9)) {
            case 0: return CLayout(Real(-50, 650), Real(-50, 850), Real(-3, 3), Real(-3, 3));
            case 1: return CLayout(Real(-1e30f, 1e30f), Real(-1e30f, 1e30f), Real(0, 3e38f), Real(0, 3e38f));
            case 2: return CLayout(Real(0, 600), Real(0, 780), 0, Real(0, 50));
            default: return CLayout(Real(-50, 620), Real(-50, 800), Real(0, 120), Real(0, 120));
        }
    }

    // Fills the two sets with the sequence numbers it hands out, so the caller can later tell
    // where a survivor came from. The areas go to userAreas, which owns them; the page receives
    // plain pointers.
    std::unique_ptr<CTextPage> Make(std::vector<std::unique_ptr<CGrid>>& userAreas, std::set<int64_t>& graphicSeqs,
                                    std::set<int64_t>& imageSeqs) {
        auto page = pb::MakePage(Real(100, 700), Real(100, 900));
        const int graphics = Int(0, 60);
        for (int i = 0; i < graphics; ++i) {
            const CLayout b = Rect();
            auto* g = new CGraphicsLine();
            g->m_bounds = b;
            g->m_iGraphicSeq = 1000 + i;  // unique, so the survivors can be told apart
            graphicSeqs.insert(g->m_iGraphicSeq);
            g->m_bFilled = Int(0, 1) == 1;
            // About one graphic in ten is invisible and one in seven clipped, so the filter
            // usually has both to remove without emptying the page.
            g->m_bVisible = Int(0, 9) != 0;
            g->m_bClipped = Int(0, 6) == 0;
            g->m_clipLayout = Rect();
            // Zero is possible, so the filter also meets graphics that have bounds but no
            // segments.
            const int segments = Int(0, 12);
            for (int s = 0; s < segments; ++s) {
                auto* seg = pb::Segment({b.pos.x, b.pos.y}, {b.pos.x + b.siz.sx, b.pos.y + b.siz.sy});
                seg->m_fWidth = Real(0, 4);
                g->m_vecSegments.push_back(seg);
            }
            page->m_vecGraphics.push_back(g);
        }
        const int images = Int(0, 15);
        for (int i = 0; i < images; ++i) {
            auto* image = new CImage();
            image->m_layout = Rect();
            // Image numbers stop at 900 and graphics start at 1000, so the two sets cannot share a
            // number. Images may repeat a number among themselves.
            image->m_iGraphicSeq = Int(0, 900);
            imageSeqs.insert(image->m_iGraphicSeq);
            // One image in four carries a buffer, which goes with the image when the filter drops
            // it. The byte count has to match the array's length.
            if (Int(0, 3) == 0) {
                image->m_nByteCount = 4;
                image->m_pData = new unsigned char[4]{};
            }
            page->m_lstImages.push_back(image);
        }
        const int areas = Int(0, 2);
        for (int i = 0; i < areas; ++i) {
            userAreas.push_back(std::make_unique<CGrid>());
            userAreas.back()->m_gridType = 2;
            userAreas.back()->m_layout = Rect();
            page->m_vecAreas.push_back(userAreas.back().get());
        }
        const int tables = Int(0, 2);
        for (int i = 0; i < tables; ++i) {
            const CLayout r = Rect();
            // One entry in four is a grid without a table, which the filter must tolerate when it
            // walks m_vecTables.
            if (Int(0, 3) == 0) {
                page->m_vecTables.push_back(pb::Grid(r, {r.pos.x}, {r.pos.y}));  // no table
                continue;
            }
            nsPDFData::CTextWord* word = pb::Word(L"w", r, -1);
            // Picks light or dark text for the table's word, so both kinds of text colour reach
            // the filter.
            const double shade = Int(0, 1) == 1 ? 0.95 : 0.2;
            word->m_textColor = CColor(shade, shade, shade, 255);
            page->m_vecTables.push_back(pb::GridWithTable(pb::TableWithCells(r, {pb::Line({word})})));
        }
        return page;
    }

private:
    std::mt19937 rng_;
};

TEST(GraphicsFilterProperty, RandomPagesKeepOwnershipAndOrder) {
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        RandomPage gen(seed);
        std::vector<std::unique_ptr<CGrid>> userAreas;
        std::set<int64_t> graphicSeqs;
        std::set<int64_t> imageSeqs;
        std::unique_ptr<CTextPage> page = gen.Make(userAreas, graphicSeqs, imageSeqs);
        // Counted before the filter runs, because it changes both containers in place.
        const size_t imagesIn = page->m_lstImages.size();
        const size_t graphicsIn = page->m_vecGraphics.size();

        GraphicsFilter(page.get());

        std::set<int64_t> seen;
        // Lies below any number the generator gives out, the smallest being 0, so the first
        // comparison passes.
        int64_t previous = -1;
        for (const CGraphicsLine* g : page->m_vecGraphics) {
            ASSERT_NE(g, nullptr);
            EXPECT_TRUE(g->m_bVisible) << "seed " << seed;
            EXPECT_FALSE(g->m_bClipped) << "seed " << seed;
            // A graphic is dropped when both sides are at most 2. A thin rule such as 100 by 1 may
            // stay, so the two conditions must not be tested separately.
            EXPECT_FALSE(g->m_bounds.siz.sx <= 2.0f && g->m_bounds.siz.sy <= 2.0f) << "seed " << seed;
            EXPECT_TRUE(graphicSeqs.count(g->m_iGraphicSeq)) << "seed " << seed;
            EXPECT_TRUE(seen.insert(g->m_iGraphicSeq).second) << "graphic kept twice, seed " << seed;
            EXPECT_LE(previous, g->m_iGraphicSeq) << "seed " << seed;
            previous = g->m_iGraphicSeq;
        }
        // The filter may turn a graphic into an image, so the image list can grow, but by no more
        // than one image per graphic. This is also why the check below accepts numbers from either
        // set.
        EXPECT_LE(page->m_lstImages.size(), imagesIn + graphicsIn) << "seed " << seed;
        previous = -1;
        for (const CImage* image : page->m_lstImages) {
            ASSERT_NE(image, nullptr);
            const int64_t s = image->m_iGraphicSeq;
            EXPECT_TRUE(imageSeqs.count(s) || graphicSeqs.count(s)) << "seed " << seed << " seq " << s;
            // Equal neighbours are allowed, since two images can have drawn the same number; for
            // that reason duplicates are not checked as they are for graphics.
            EXPECT_LE(previous, s) << "images out of sequence order, seed " << seed;
            previous = s;
        }

        // A second run over the result must be just as safe.
        GraphicsFilter(page.get());
        // userAreas owns these grids, so the page lets go of them before it is destroyed at the
        // end of the round. Were the page to free them as well, they would be deleted twice.
        page->m_vecAreas.clear();
    }
}

}  // namespace
