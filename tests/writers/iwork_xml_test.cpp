// The iWork builders: number text in any locale, element forms, insertion, identifiers.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale>
#include <set>

#include "KeynoteLib/XmlHelper.h"
#include "NumbersLib/XmlHelper.h"
#include "PagesLib/XmlHelper.h"
#include "Writers/IWork/IWorkXml.h"

namespace {

// Checks the low-level text builders: how numbers print, how elements and attributes are put
// together, where content is inserted and how random identifiers are drawn. The number tests run
// under a changed global locale, which a guard object puts back afterwards. The identifier tests
// rely on state that belongs to each family's helper class rather than to an object, so they seed
// it before they draw.
struct FloatCase {
    double value;
    const wchar_t* text;
};

const FloatCase kFloats[] = {
    {1, L"1"},
    {0.5, L"0.5"},
    {12, L"12"},
    {100, L"100"},
    {612.3456, L"612.346"},
    {841.89, L"841.89"},
    {123456.7, L"123457"},
    {999999.4, L"999999"},
    {999999.6, L"1e+06"},
    {1e6, L"1e+06"},
    {1234567, L"1.23457e+06"},
    {0.0001, L"0.0001"},
    {1e-05, L"1e-05"},
    {1e-07, L"1e-07"},
    {-0.25, L"-0.25"},
    {-12.75, L"-12.75"},
    {-0.0, L"-0"},
    {1.0 / 3.0, L"0.333333"},
    {std::numeric_limits<double>::quiet_NaN(), L"0"},
    {std::numeric_limits<double>::infinity(), L"0"},
    {-std::numeric_limits<double>::infinity(), L"0"},
};

// The text must not follow a locale with a decimal comma, which a desktop session may set.
class CommaLocale {
public:
    CommaLocale()
    {
        // Takes the first name the system accepts. The last one has a decimal point, so where no
        // comma locale is installed the test still runs but proves less.
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C.UTF-8"}) {
            if (std::setlocale(LC_ALL, name)) {
                // The C++ library may reject a name that the C library took, and then the
                // constructor throws. Swallowing that keeps the C locale switched and leaves
                // m_previous at its default.
                try {
                    m_previous = std::locale::global(std::locale(name));
                } catch (...) {
                }
                break;
            }
        }
    }
    // The C locale is reset first, because installing a named C++ locale also sets the C one, so
    // the restored locale has the last word.
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, "C");
        std::locale::global(m_previous);
    }

private:
    // Starts as the classic locale so that the destructor has something valid to install when no
    // switch took place.
    std::locale m_previous = std::locale::classic();
};

TEST(IWorkXml, FloatTextIsPrintfGeneralWithSixDigitsInAnyLocale)
{
    CommaLocale comma;
    nsPagesWriter::CXmlHelper x;
    for (const FloatCase& c : kFloats) {
        EXPECT_EQ(nsIWork::FormatFloat(c.value), c.text) << c.value;
        // The helper is given a float, so both sides are narrowed the same way before comparing.
        // The bound keeps the cast within a float's range.
        if (std::isfinite(c.value) && std::fabs(c.value) < 1e30) {
            EXPECT_EQ(x.ConvertValueToWStrByWStream(static_cast<float>(c.value)),
                      nsIWork::FormatFloat(static_cast<float>(c.value)));
        }
    }
    // Integers print in full: 1234567 keeps its seven digits, where the same value as a
    // floating-point number gives 1.23457e+06.
    EXPECT_EQ(x.ConvertValueToWStrByWStream(-42), L"-42");
    EXPECT_EQ(x.ConvertValueToWStrByWStream(1234567), L"1234567");
}

// The leading flag picks the form: true gives a self-closed element, false a start and an end tag
// even with nothing between them.
TEST(IWorkXml, ElementForms)
{
    const nsIWork::CXmlBuilder x;
    EXPECT_EQ(x.GetXmlHeadInfoWStr(), L"<?xml version=\"1.0\" ?>");
    EXPECT_EQ(x.CreateNodeWStr(L"sf:p"), L"<sf:p></sf:p>");
    EXPECT_EQ(x.CreateSubNodeWStr(L"sf:br"), L"<sf:br/>");
    EXPECT_EQ(x.CreateAttriWStr(L"sfa:ID", L""), L" sfa:ID=\"\"");
    EXPECT_EQ(x.GetNode(true, L"sf:br", L""), L"<sf:br/>");
    EXPECT_EQ(x.GetNodeWithAttriWStr(true, L"sl:number", L"sfa:number", L"0", L"sfa:type", L"c"),
              L"<sl:number sfa:number=\"0\" sfa:type=\"c\"/>");
    EXPECT_EQ(x.GetNodeWithAttriWStr(false, L"sf:p", L"sf:id", L"5"), L"<sf:p sf:id=\"5\"></sf:p>");
    EXPECT_EQ(x.GetNodeWithAttriWStr(true, L"a", L"x", L"1", L"y", L"2", L"z", L"3"),
              L"<a x=\"1\" y=\"2\" z=\"3\"/>");
    const std::wstring names[] = {L"sfa:w", L"sfa:h"};
    const std::wstring values[] = {L"12.5", L"3"};
    EXPECT_EQ(x.GetNodeWithAttriWStr(true, 2, L"sf:size", names, values), L"<sf:size sfa:w=\"12.5\" sfa:h=\"3\"/>");
    EXPECT_EQ(x.GetNodeWithAttriWStr(true, 0, L"sf:size", names, values), L"<sf:size/>");
    // With a count of zero or less the arrays are not read, so null pointers are accepted here.
    EXPECT_EQ(x.GetNodeWithAttriWStr(false, -1, L"sf:size", nullptr, nullptr), L"<sf:size></sf:size>");
    // Values are taken verbatim: escaping is the caller's.
    EXPECT_EQ(x.CreateAttriWStr(L"a", L"<&>"), L" a=\"<&>\"");
}

TEST(IWorkXml, InsertionGoesBeforeTheFirstMarker)
{
    const nsIWork::CXmlBuilder x;
    std::wstring nested = L"<a><b></b></a>";
    // The first "</" belongs to the inner element, so the text lands in b and not at the end of a.
    // Callers that insert into nested markup depend on this.
    x.CombineWStr(nested, L"T", L"</");
    EXPECT_EQ(nested, L"<a><b>T</b></a>");

    std::wstring untouched = L"<a/>";
    x.CombineWStr(untouched, L"T", L"</");
    EXPECT_EQ(untouched, L"<a/>");

    unsigned long position = 0;
    EXPECT_TRUE(x.CanCombineWStr(L"<a></a>", L"</", position));
    EXPECT_EQ(position, 3u);
    EXPECT_FALSE(x.CanCombineWStr(L"<a/>", L"</", position));
    // A failed search overwrites the earlier 3. The cast matches the narrowing that takes place
    // where unsigned long is smaller than size_t.
    EXPECT_EQ(position, static_cast<unsigned long>(std::wstring::npos));

    // Content that holds an end tag of its own still lands inside the element.
    EXPECT_EQ(x.GetNodeWithContentWStr(L"sf:text-body", L"<sf:p></sf:p>"),
              L"<sf:text-body><sf:p></sf:p></sf:text-body>");
    EXPECT_EQ(x.GetNodeWithContentWStr(L"n", L""), x.CreateNodeWStr(L"n"));
}

TEST(IWorkXml, IdentifiersAreDistinctUniformAndRepeatableUnderASeed)
{
    nsPagesWriter::CXmlHelper::SeedIdentifiers(20261218);
    nsPagesWriter::CXmlHelper x;
    std::set<std::wstring> seen;
    long counts[16] = {};
    std::wstring first;
    for (int i = 0; i < 1000; ++i) {
        // Reseeding on every pass would make identifiers drawn from std::rand repeat, and the
        // count of distinct ones below would fail.
        std::srand(1);  // someone else's generator must not matter
        const std::wstring id = x.GetRandNumWString();
        if (i == 0) first = id;
        ASSERT_EQ(id.size(), 32u);
        for (wchar_t c : id) {
            ASSERT_TRUE((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'F')) << static_cast<int>(c);
            // Maps a digit to its value, so '7' counts in slot 7 and 'C' in slot 12. The check
            // above keeps the index within 0 to 15.
            ++counts[c <= L'9' ? c - L'0' : c - L'A' + 10];
        }
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
    // Chi-squared with 15 degrees of freedom: 37.7 is the 0.1 % critical value.
    const double expected = 32000.0 / 16.0;
    // 1000 identifiers of 32 digits give 32000 digits, so 2000 are expected for each value. The
    // seed is fixed, so the sum is the same on every run and cannot fail by chance.
    double chi2 = 0;
    for (long n : counts) chi2 += (n - expected) * (n - expected) / expected;
    EXPECT_LT(chi2, 37.7);

    // The same object starts over after a thousand draws, which shows that the seed resets the
    // shared source and not only helpers made later.
    nsPagesWriter::CXmlHelper::SeedIdentifiers(20261218);
    EXPECT_EQ(x.GetRandNumWString(), first);
}

TEST(IWorkXml, EachFamilyDrawsFromItsOwnSource)
{
    nsPagesWriter::CXmlHelper::SeedIdentifiers(7);
    nsNumbersWriter::CXmlHelper::SeedIdentifiers(7);
    nsKeynoteWriter::CXmlHelper::SeedIdentifiers(7);
    nsPagesWriter::CXmlHelper pages;
    nsNumbersWriter::CXmlHelper numbers;
    nsKeynoteWriter::CXmlHelper keynote;
    const std::wstring a = pages.GetRandNumWString();
    // Drawing from one family leaves the others' sequences where they were.
    EXPECT_EQ(numbers.GetRandNumWString(), a);
    EXPECT_EQ(keynote.GetRandNumWString(), a);
    // The second Pages draw has moved on, so the equal values above come from equal seeds and not
    // from a constant.
    EXPECT_NE(pages.GetRandNumWString(), a);
}

}  // namespace
