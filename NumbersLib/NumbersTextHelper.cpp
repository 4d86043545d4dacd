/*
 * Builds the XML strings for links, text storages, text layouts and shapes. Each builder wraps
 * content that must already be finished markup, so the result of one can be passed as the content
 * of another. The builders are const and keep no counters: the numbers in the element IDs come
 * from the caller, which has to keep them distinct within a document. Measuring words and gaps is
 * left to the base class, which gets the measuring function and the gap rules at construction.
 */
#include "NumbersLib/NumbersTextHelper.h"

#include <cmath>
#include <limits>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/XmlEscape.h"
#include "NumbersLib/NumbersStyleSheetHelepr.h"
#include "Writers/IWork/DrawableGeometry.h"
#include "Writers/IWork/ShapePath.h"
#include "Writers/Xml/XmlMarkup.h"

namespace nsNumbersWriter {

namespace {

// The shared font lists; a gap of nothing (touching words) still gets one space.
constexpr nsIWork::CWordGapRules kWordGaps{nsIWork::kWrittenFontNames, nsIWork::kFontsWithoutFaces,
                                           nsIWork::kSymbolFonts, nsIWork::ENoGap::OneSpace};

}  // namespace

// Casting a float outside the int range is undefined behaviour, so the limits are tested before
// the cast. For example, 10.7 gives 10, -3.7 gives -3 and 1e12 gives the largest int.
int NumbersTruncated(float value)
{
    // NaN compares false with both limits and would reach the cast, so it is caught first.
    if (std::isnan(value)) return 0;
    // The largest int has no exact float and rounds up to 2147483648, one too many for an int.
    // That is why the test is >= and not >.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

CNumbersTextHelper::CNumbersTextHelper(GetStringWidthFunc measure) : nsIWork::CWordGapText(measure, kWordGaps) {}

std::wstring CNumbersTextHelper::GetHyperLineElements(int kind, const std::wstring& address,
                                                      const std::wstring& content) const
{
    // The escape also writes '"' as "&quot;", as an attribute value needs.
    std::wstring escaped;
    // Only the address is escaped; content goes in unchanged and must already be valid markup.
    ConvertSpecialChar(address, escaped);
    // Kind 2 is written as a mail link with a fixed subject; other kinds use the escaped address
    // as it stands.
    const std::wstring href = kind == 2 ? L"mailto:" + escaped + L"?subject=email%20subject" : escaped;
    return nsWriters::Element(L"sf:link", {{L"href", href}}, content);
}

std::wstring CNumbersTextHelper::GetTextStorageElement(const std::wstring& content, bool textBox, int number) const
{
    // The stylesheet reference must match the ID of the stylesheet that the writer opens at the
    // start of the document, SFSStylesheet-2.
    return nsWriters::Element(L"sf:text-storage",
                              {{L"sf:kind", textBox ? L"textbox" : L"body"},
                               {L"sfa:ID", L"sf:text-storage-" + ConvertValueToWStrByWStream(number)}},
                              GetNodeWithAttriWStr(true, L"sf:stylesheet-ref", L"sfa:IDREF", L"SFSStylesheet-2") +
                                  GetNodeWithContentWStr(L"sf:text-body", content));
}

std::wstring CNumbersTextHelper::GetTextBoxLayoutElements(const std::wstring& content, const std::wstring& layoutStyle,
                                                          int number) const
{
    return nsWriters::Element(
        L"sf:text", {{L"sfa:ID", L"sf:text-" + ConvertValueToWStrByWStream(number)}, {L"sf:layoutstyle", layoutStyle}},
        content);
}

// A graphic uses path and graphicStyle and ignores pathWidth, pathHeight and angle. A text box
// does the reverse: its frame path is made from the path size and its style is fixed.
std::wstring CNumbersTextHelper::GetTextBoxElements(float x, float y, float width, float height, float pathWidth,
                                                    float pathHeight, const std::wstring& content, bool graphic,
                                                    const std::wstring& path, const std::wstring& graphicStyle,
                                                    int shapeNumber, float angle, int geometryNumber) const
{
    // One number ties the shape's parts together: 7 gives sf:shape-7, sf:bezier-path-7 and
    // bezier-7. The z-order entries refer to the sf:shape ID, so its form must not change on one
    // side only.
    const std::wstring number = ConvertValueToWStrByWStream(shapeNumber);
    std::wstring attrs;
    if (!graphic) attrs = CreateAttriWStr(L"can-autosize-h", L"true") + CreateAttriWStr(L"can-autosize-v", L"true");
    attrs += CreateAttriWStr(L"sfa:sfclass", L"shape") + CreateAttriWStr(L"sfa:ID", L"sf:shape-" + number);

    // Geometries are numbered apart from shapes because pictures and sheets draw on the same
    // geometry counter.
    std::wstring geometryAttrs =
        CreateAttriWStr(L"sfa:ID", L"sf:geometry-" + ConvertValueToWStrByWStream(geometryNumber));
    // Zero and negative angles leave the attribute out.
    if (!graphic && angle > 0.0f) geometryAttrs += CreateAttriWStr(L"sf:angle", ConvertValueToWStrByWStream(angle));
    // The size is handed over twice, first cut to whole units and then exact: a width of 10.7 goes
    // in as 10 and as 10.7.
    std::wstring geometry = nsWriters::ElementWithAttributeText(
        L"sf:geometry", geometryAttrs,
        nsIWork::GeometryChildren(ConvertValueToWStrByWStream(NumbersTruncated(width)),
                                  ConvertValueToWStrByWStream(NumbersTruncated(height)),
                                  ConvertValueToWStrByWStream(width), ConvertValueToWStrByWStream(height),
                                  ConvertValueToWStrByWStream(x), ConvertValueToWStrByWStream(y)));

    const std::wstring style = GetNodeWithContentWStr(
        L"sf:style", GetNodeWithAttriWStr(true, L"sf:graphic-style-ref", L"sfa:IDREF",
                                          graphic ? graphicStyle : std::wstring(L"textbox-style-1")));
    std::wstring bezierPath =
        nsWriters::Element(L"sf:bezier-path", {{L"sfa:ID", L"sf:bezier-path-" + number}},
                           GetNodeWithAttriWStr(true, L"sf:bezier", L"sfa:ID", L"bezier-" + number, L"sfa:path",
                                                graphic ? path : nsIWork::TextBoxFramePath(pathWidth, pathHeight)));
    return nsWriters::ElementWithAttributeText(
        L"sf:shape", attrs, geometry + style + GetNodeWithContentWStr(L"sf:path", bezierPath) + content);
}

}  // namespace nsNumbersWriter
