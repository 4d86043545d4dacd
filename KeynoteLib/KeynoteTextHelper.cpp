/*
 * Turns the text and paths of a slide into XML fragments that nest from the inside out: each
 * helper method wraps content that is already markup and returns the result as a string. The
 * methods are const and keep no record of what they wrote, so the caller supplies the numbers that
 * make ids unique. GetTextBoxElements builds the positioned shape for both text boxes and vector
 * graphics, while link addresses pass a scheme filter before they are written.
 */
#include "KeynoteLib/KeynoteTextHelper.h"

#include <cmath>
#include <cwctype>
#include <limits>

#include "Common/BaseData/TextTree.h"
#include "Common/CommonFunction/XmlEscape.h"
#include "KeynoteLib/MarkupEmitter.h"
#include "Writers/IWork/DrawableGeometry.h"
#include "Writers/IWork/ShapePath.h"

namespace nsKeynoteWriter {

namespace {

// Addresses that may become links; anything else (javascript:, file:, ...) stays plain text.
bool AllowedScheme(const std::wstring& scheme)
{
    // Lowers A to Z by hand, so the result does not depend on the locale; HTTPS matches as https.
    std::wstring lower;
    for (wchar_t c : scheme) lower += (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    return lower == L"http" || lower == L"https" || lower == L"ftp" || lower == L"mailto";
}

// The scheme of an address ("^[A-Za-z][A-Za-z0-9+.-]*:"), or empty when it has none.
std::wstring SchemeOf(const std::wstring& address)
{
    // iswalpha can accept letters beyond ASCII, depending on the locale, so the range test limits
    // the first character to ASCII letters.
    if (address.empty() || !std::iswalpha(address[0]) || address[0] > 127) return {};
    for (size_t i = 1; i < address.size(); ++i) {
        const wchar_t c = address[i];
        if (c == L':') return address.substr(0, i);
        const bool ok = c < 128 && (std::iswalnum(c) || c == L'+' || c == L'.' || c == L'-');
        if (!ok) return {};
    }
    return {};
}

}  // namespace

int TruncatedInt(float value)
{
    // Converting a float outside the int range is undefined in C++, so such values are handled
    // before the cast. 2147483520 is the largest float below 2^31, where floats lie 128 apart. NaN
    // and both infinities give 0, not a limit, and -3.7 gives -3.
    if (!std::isfinite(value)) return 0;
    if (value >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (value <= -2147483520.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

std::wstring CKeynoteTextHelper::GetHyperLineElements(int kind, const std::wstring& address,
                                                      const std::wstring& content) const
{
    std::wstring escaped;
    ConvertSpecialChar(address, escaped);
    std::wstring href;
    if (kind == nsPDFData::emLinkMail) {
        href = L"mailto:" + escaped + L"?subject=email%20subject";
    } else {
        // The scheme is read from the raw address, not the escaped text. Without one the address
        // is taken as a web address; a scheme outside the list returns the content alone, so the
        // words stay and only the link is lost.
        const std::wstring scheme = SchemeOf(address);
        if (scheme.empty())
            href = L"http://" + escaped;
        else if (AllowedScheme(scheme))
            href = escaped;
        else
            return content;
    }
    return Element(L"sf:link", {{L"href", href}}, content);
}

std::wstring CKeynoteTextHelper::GetTextStorageElement(const std::wstring& content, bool textBox, int storageNum,
                                                       const std::wstring& styleSheetId) const
{
    return Element(L"sf:text-storage",
                   {{L"sf:excl", L"G"},
                    {L"sf:kind", textBox ? L"textbox" : L"body"},
                    {L"sfa:ID", L"sf:text-storage-" + ConvertValueToWStrByWStream(storageNum)}},
                   EmptyElement(L"sf:stylesheet-ref", {{L"sfa:IDREF", styleSheetId}}) +
                       Element(L"sf:text-body", {}, content));
}

std::wstring CKeynoteTextHelper::GetTextBoxLayoutElements(const std::wstring& content,
                                                          const std::wstring& layoutStyle, int textNum) const
{
    return Element(L"sf:text",
                   {{L"sfa:ID", L"sf:text-" + ConvertValueToWStrByWStream(textNum)}, {L"sf:layoutstyle", layoutStyle}},
                   content);
}

// A graphic takes path and graphicStyle and ignores pathWidth, pathHeight and angle. A text box
// does the reverse, with a frame path built from the sizes and the slide's own style,
// SFDGraphicStyle-3-57 for slide index 3. shapeNum goes into the ids of the shape, the bezier path
// and the bezier, so it must differ from shape to shape.
std::wstring CKeynoteTextHelper::GetTextBoxElements(float x, float y, float width, float height, float pathWidth,
                                                    float pathHeight, const std::wstring& content, bool graphic,
                                                    const std::wstring& path, const std::wstring& graphicStyle,
                                                    int shapeNum, float angle, int geometryNum, int slideIndex) const
{
    const std::wstring s = ConvertValueToWStrByWStream(shapeNum);
    std::wstring out = graphic ? L"<sf:shape" : L"<sf:shape can-autosize-h=\"true\" can-autosize-v=\"true\"";
    out += L" sfa:sfclass=\"shape\" sfa:ID=\"sf:shape-" + s + L"\">";
    out += L"<sf:geometry sfa:ID=\"sf:geometry-" + ConvertValueToWStrByWStream(geometryNum) + L"\"";
    // Rotated text boxes keep their angle whichever way they turn; -1 means "not rotated".
    if (!graphic && angle != 0.0f && angle != -1.0f && std::isfinite(angle))
        out += L" sf:angle=\"" + ConvertValueToWStrByWStream(angle) + L"\"";
    out += L">";
    // Passes each size twice, first cut to a whole number and then exact: a width of 120.7 goes in
    // as 120 and as 120.7.
    out += nsIWork::GeometryChildren(ConvertValueToWStrByWStream(TruncatedInt(width)),
                                     ConvertValueToWStrByWStream(TruncatedInt(height)),
                                     ConvertValueToWStrByWStream(width), ConvertValueToWStrByWStream(height),
                                     ConvertValueToWStrByWStream(x), ConvertValueToWStrByWStream(y));
    out += L"</sf:geometry><sf:style>";
    out += GetNodeWithAttriWStr(true, L"sf:graphic-style-ref", L"sfa:IDREF",
                                graphic ? graphicStyle
                                        : L"SFDGraphicStyle-" + ConvertValueToWStrByWStream(slideIndex) + L"-57");
    out += L"</sf:style><sf:path><sf:bezier-path sfa:ID=\"sf:bezier-path-" + s + L"\">";
    const std::wstring pathText = graphic ? path : nsIWork::TextBoxFramePath(pathWidth, pathHeight);
    out += GetNodeWithAttriWStr(true, L"sf:bezier", L"sfa:ID", L"bezier-" + s, L"sfa:path", pathText);
    out += L"</sf:bezier-path></sf:path>";
    out += content;
    out += L"</sf:shape>";
    return out;
}

}  // namespace nsKeynoteWriter
