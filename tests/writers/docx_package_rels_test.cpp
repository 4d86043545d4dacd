// The relationship list and "word/_rels/document.xml.rels".

#include <gtest/gtest.h>

#include <string>

#include "DocxLib/DocxGenerate/DocxRelationships.h"
#include "writers/docx_package_kit.h"

namespace {

using namespace nsDocxWriter;
using docx_kit::Utf8;

// Compared as whole strings, so each blank counts, including the space before "?>" and the one
// ahead of the line break.
const std::string kRelHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?> \n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
const std::string kT = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// Ids rId1 to rId6 are taken by these lines whatever the list holds, which is why entries of the
// list start at 7. Four of the lines end in a blank after "/>" and two do not; the comparison is
// exact, so an editor that trims literals would break it.
const std::string kFixed =
    "\n\t<Relationship Id=\"rId1\" Type=\"" + kT + "styles\" Target=\"styles.xml\" /> "
    "\n\t<Relationship Id=\"rId2\" Type=\"" + kT + "settings\" Target=\"settings.xml\" />"
    "\n\t<Relationship Id=\"rId3\" Type=\"" + kT + "webSettings\" Target=\"webSettings.xml\" />"
    "\n\t<Relationship Id=\"rId4\" Type=\"" + kT + "footnotes\" Target=\"footnotes.xml\" /> "
    "\n\t<Relationship Id=\"rId5\" Type=\"" + kT + "endnotes\" Target=\"endnotes.xml\" /> "
    "\n\t<Relationship Id=\"rId6\" Type=\"" + kT + "theme\" Target=\"theme/theme1.xml\" /> ";
const std::string kEnd = "\n</Relationships>";

// Gives the expected line for an external link. The target goes in as it stands, so a caller
// passes it already escaped: "&amp;" for "&" as in entry 8. Images need their own text, as their
// line has no TargetMode.
std::string Link(int n, const std::string& target) {
    return "\n\t<Relationship Id=\"rId" + std::to_string(n) + "\" Type=\"" + kT + "hyperlink\" Target=\"" + target +
           "\" TargetMode=\"External\" />";
}

// An empty list still gives a complete part, since the six fixed lines do not depend on it.
TEST(RelationshipsPart, FixedLinesOnly) {
    EXPECT_EQ(Utf8(BuildRelationshipsPart({}, emWebTargetAsGiven)), kRelHead + kFixed + kEnd);
}

// Each appender gets the id of the entry it appends, starting at rId7.
TEST(RelationshipsPart, EntriesInListOrder) {
    CRelationshipList list;
    EXPECT_EQ(AppendRelationship(list, emRelImage, L"image"), 7);
    // The list keeps the address as given; the "&" turns into "&amp;" only when the part is built.
    EXPECT_EQ(AppendRelationship(list, emRelWebLink, L"http://a/?x=1&y=2"), 8);
    EXPECT_EQ(AppendRelationship(list, emRelMailLink, L"x@y.z"), 9);
    EXPECT_EQ(AppendRelationship(list, emRelMailLink, L"mailto:q@r.s"), 10);
    EXPECT_EQ(AppendRelationship(list, emRelMailLink, L"mailto:"), 11);
    // Five entries are in the list, so the next number is 7 + 5 = 12. Asking for it appends
    // nothing, as the part built below still ends at rId11.
    EXPECT_EQ(RelationshipId(NextRelationshipNumber(list)), L"rId12");
    const std::string expected =
        kRelHead + kFixed + "\n\t<Relationship Id=\"rId7\" Type=\"" + kT +
        "image\" Target=\"media/image/7.jpeg\" />" + Link(8, "http://a/?x=1&amp;y=2") + Link(9, "mailto:x@y.z") +
        Link(10, "mailto:q@r.s") + Link(11, "mailto:mailto:") + kEnd;
    EXPECT_EQ(Utf8(BuildRelationshipsPart(list, emWebTargetAsGiven)), expected);
}

// An entry of another kind writes no line but uses up its number; an image as third entry is rId9.
TEST(RelationshipsPart, EveryEntryUsesUpItsNumber) {
    // The list is filled directly here, past the check in AppendRelationship, so that a kind
    // without a line can get in. Index 0 takes rId7, the link at index 1 is rId8 and the image at
    // index 2 is rId9.
    CRelationshipList list = {{5, L"other"}, {emRelWebLink, L"https://x/"}, {emRelImage, L"image"}};
    EXPECT_EQ(Utf8(BuildRelationshipsPart(list, emWebTargetAsGiven)),
              kRelHead + kFixed + Link(8, "https://x/") + "\n\t<Relationship Id=\"rId9\" Type=\"" + kT +
                  "image\" Target=\"media/image/9.jpeg\" />" + kEnd);
    // The file name carries the relationship number and not a count of images: the only image of
    // this list is 9.jpeg, not 1.jpeg.
    EXPECT_EQ(ImagePartTarget(9), L"media/image/9.jpeg");
}

// A link address from the page cannot break out of the attribute or add relationships, and the
// bullet in a URL stays a bullet.
TEST(RelationshipsPart, TargetsAreEscapedForAttributes) {
    CRelationshipList list;
    // Holds the characters that could end the attribute or open an element, then U+2022 and the
    // control character U+0001. XML 1.0 does not allow U+0001 even as a reference, so the expected
    // line has nothing between the bullet and the closing quote.
    ASSERT_EQ(AppendRelationship(list, emRelWebLink,
                                 L"http://e/\" TargetMode=\"Internal\" /><Relationship Id=\"rId1\" a='b' \x2022\x01"),
              7);
    const std::string part = Utf8(BuildRelationshipsPart(list, emWebTargetAsGiven));
    EXPECT_NE(part.find(Link(7, "http://e/&quot; TargetMode=&quot;Internal&quot; /&gt;&lt;Relationship "
                                "Id=&quot;rId1&quot; a=&apos;b&apos; \xE2\x80\xA2")),
              std::string::npos)
        << part;
}

// One row of the table below. The field written counts only when allowed is true; refused rows
// leave it empty and it is not compared.
struct TargetCase {
    uint64_t kind;
    std::wstring target;
    EWebTargetRule rule;
    bool allowed;
    std::wstring written;
};

class LinkTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(LinkTargetTest, AllowListAndPrefixes) {
    const TargetCase& c = GetParam();
    EXPECT_EQ(IsAllowedLinkTarget(c.kind, c.target, c.rule), c.allowed);
    if (c.allowed) {
        EXPECT_EQ(ExternalTarget(c.kind, c.target, c.rule), c.written);
    }
    CRelationshipList list;
    // A refused target returns 0 and leaves the list as it was, so it uses up no number and the
    // next accepted one would still be rId7. Callers can take 0 as "no link", because real ids
    // start at 7.
    EXPECT_EQ(AppendRelationship(list, c.kind, c.target, c.rule), c.allowed ? 7 : 0);
    EXPECT_EQ(list.size(), c.allowed ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, LinkTargetTest,
    ::testing::Values(TargetCase{emRelWebLink, L"http://a.b/c", emWebTargetAsGiven, true, L"http://a.b/c"},
                      TargetCase{emRelWebLink, L"HTTPS://a.b/", emWebTargetAsGiven, true, L"HTTPS://a.b/"},
                      TargetCase{emRelWebLink, L"ftp://f/x", emWebTargetAsGiven, true, L"ftp://f/x"},
                      TargetCase{emRelWebLink, L"mailto:a@b", emWebTargetAsGiven, true, L"mailto:a@b"},
                      TargetCase{emRelWebLink, L"file:///etc/passwd", emWebTargetAsGiven, false, L""},
                      TargetCase{emRelWebLink, L"javascript:alert(1)", emWebTargetAsGiven, false, L""},
                      TargetCase{emRelWebLink, L"\\\\host\\share", emWebTargetAsGiven, false, L""},
                      TargetCase{emRelWebLink, L"www.a.b", emWebTargetAsGiven, false, L""},
                      TargetCase{emRelWebLink, L"", emWebTargetAsGiven, false, L""},
                      TargetCase{emRelMailLink, L"x@y.z", emWebTargetAsGiven, true, L"mailto:x@y.z"},
                      TargetCase{emRelMailLink, L"mailto:", emWebTargetAsGiven, true, L"mailto:mailto:"},
                      // the legacy writer's web rule
                      TargetCase{emRelWebLink, L"www.a.b", emWebTargetHttpPrefix, true, L"http://www.a.b"},
                      TargetCase{emRelWebLink, L"https://a", emWebTargetHttpPrefix, true, L"https://a"},
                      TargetCase{emRelWebLink, L"http://", emWebTargetHttpPrefix, true, L"http://http://"}));

}  // namespace
