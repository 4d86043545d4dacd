// The empty paragraphs that the Keynote and Numbers text boxes write for the vertical gap above a
// line: whole 10 pt paragraphs, one for the rest, and a bound for the gaps of damaged pages.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Writers/IWork/TextBoxLines.h"

namespace {

size_t Count(const std::wstring& text, const std::wstring& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

TEST(IWorkTextBoxLines, EmptyParagraphsForAGap)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float gap;
        size_t tens;
        std::vector<float> rests;  // the rests the style hook was asked for
    } cases[] = {
        {0.0f, 0, {}},
        {-4.0f, 0, {}},
        {std::nanf(""), 0, {}},
        {inf, 0, {}},
        {6.5f, 0, {6.5f}},
        {25.0f, 2, {5.0f}},
        {30.0f, 3, {}},          // an exact multiple leaves no rest
        {25000.5f, 1500, {0.5f}},  // far taller than any page: the bound, and the rest all the same
        {3e38f, 1500, {}},         // the rest of a gap this wide is lost in its rounding
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "gap " << c.gap);
        std::vector<float> asked;
        const std::wstring out = nsIWork::EmptyParagraphs(c.gap, L"ten", [&](float rest) {
            asked.push_back(rest);
            return std::wstring(L"rest");
        });
        EXPECT_EQ(Count(out, L"<sf:p sf:style=\"ten\"><sf:br/></sf:p>"), c.tens);
        EXPECT_EQ(Count(out, L"<sf:p sf:style=\"rest\"><sf:br/></sf:p>"), c.rests.size());
        EXPECT_EQ(Count(out, L"<sf:p "), c.tens + c.rests.size());
        ASSERT_EQ(asked.size(), c.rests.size());
        for (size_t i = 0; i < asked.size(); ++i) EXPECT_NEAR(asked[i], c.rests[i], 1e-3f);
    }
}

}  // namespace
