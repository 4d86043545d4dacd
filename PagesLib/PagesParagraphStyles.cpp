// Text paragraph styles (recorded, built at the end of the document), empty-line styles (one per
// distinct height) and the column entries of multi-column text boxes.

#include "Common/CommonFunction/NumberFormat.h"
#include "PagesLib/PageStyleSheetHelepr.h"
#include "Writers/Xml/XmlMarkup.h"

// Only records the paragraph's values and returns the ID to refer to. The XML comes later from
// GetAllSectionsStyleStr, once the widest page is known. Equal paragraphs are not merged: each
// call adds a record.
std::wstring CPageStyleSheetHelepr::GetCurLineStyleNameStr(float lineSpacing, const std::vector<float>& tabStops,
                                                           float spaceBefore, float spaceAfter, float leftIndent,
                                                           float rightIndent, float firstLineIndent,
                                                           int lineSpacingMode, float pageWidth)
{
    auto record = std::make_unique<SectionInfo>();
    // The number is taken before the record is added, so an empty list gives 33, the next call 34.
    record->m_styleId = L"paragraph-new-style-" + ConvertIntToWstring(33L + static_cast<long>(m_vecSectionInfo.size()), 10);
    record->m_pageWidth = pageWidth;
    record->m_spaceBefore = spaceBefore;
    record->m_spaceAfter = spaceAfter;
    record->m_leftIndent = leftIndent;
    record->m_rightIndent = rightIndent;
    record->m_firstLineIndent = firstLineIndent;
    record->m_lineSpacing = lineSpacing;
    record->m_lineSpacingMode = lineSpacingMode;
    record->m_vecTabStops = tabStops;
    m_vecSectionInfo.push_back(std::move(record));
    // The record has been moved from and is null here, so the ID is read back through the list.
    return m_vecSectionInfo.back()->m_styleId;
}

// Writes one paragraph style from plain values, for a recorded paragraph whose right indent may
// already have been adjusted.
std::wstring CPageStyleSheetHelepr::GetCurLineStyleStr(float lineSpacing, const std::wstring& id,
                                                       const std::vector<float>& tabStops, float spaceBefore,
                                                       float spaceAfter, float leftIndent, float rightIndent,
                                                       float firstLineIndent, int lineSpacingMode) const
{
    const nsPagesWriter::CXmlHelper& x = *m_pXmlHelper;
    // Mode 2 means the spacing value is an absolute height; any other mode writes it as relative
    // to the line.
    std::wstring props = CreateLineSpacingStr(x.ConvertValueToWStrByWStream(lineSpacing),
                                              lineSpacingMode == 2 ? L"absolute" : L"relative");
    props += CreateIndentStr(leftIndent, L"f", L"sf:leftIndent");
    props += CreateIndentStr(rightIndent, L"f", L"sf:rightIndent");
    props += CreateIndentStr(firstLineIndent, L"f", L"sf:firstLineIndent");
    props += CreateIndentStr(spaceBefore, L"f", L"sf:spaceBefore");
    props += CreateIndentStr(spaceAfter, L"f", L"sf:spaceAfter");
    props += CreateTabStopsStr(tabStops);
    // The parent is the ident the page templates give their Body style, so properties not set here
    // come from that parent.
    return nsWriters::Element(L"sf:paragraphstyle", {{L"sf:parent-ident", L"paragraph-style-32"}, {L"sfa:ID", id}},
                              CreatePropertyMapStr(props));
}

// Returns the style ID for an empty line of this height. The style text is filled only on the
// first use of a height, and the caller must add it to the style sheet then. Heights 12, 9 and 12
// give the numbers 1, 2 and 1, with empty text for the third call.
std::wstring CPageStyleSheetHelepr::GetEmptyLineStyleNameStr(float height, std::wstring& styleText)
{
    for (size_t k = 0; k < m_vecEmptyLineHeight.size(); ++k) {
        // The comparison is exact, so heights that differ by a rounding error get separate styles.
        if (m_vecEmptyLineHeight[k] == height) {
            // Clearing tells the caller that the style is already written; leftover text would
            // define the same ID twice.
            styleText.clear();
            return L"paragraph-empty-new-style-" + ConvertIntToWstring(static_cast<long>(k + 1), 10);
        }
    }
    m_vecEmptyLineHeight.push_back(height);
    // After the push the size equals the new entry's index plus one, the same number the search
    // above gives for it later.
    const std::wstring id =
        L"paragraph-empty-new-style-" + ConvertIntToWstring(static_cast<long>(m_vecEmptyLineHeight.size()), 10);
    styleText = GetEmptyLineStyleStr(height, id);
    return id;
}

std::wstring CPageStyleSheetHelepr::GetEmptyLineStyleStr(float height, const std::wstring& id) const
{
    const nsPagesWriter::CXmlHelper& x = *m_pXmlHelper;
    return nsWriters::Element(
        L"sf:paragraphstyle", {{L"sf:parent-ident", L"paragraph-style-default"}, {L"sfa:ID", id}},
        CreatePropertyMapStr(CreateLineSpacingStr(x.ConvertValueToWStrByWStream(height), L"absolute")));
}

// Writes the recorded styles in the order they were recorded. It has to run after the last
// paragraph is recorded, or the IDs handed out later would have no style.
std::wstring CPageStyleSheetHelepr::GetAllSectionsStyleStr(float maxPageWidth, bool adjust) const
{
    std::wstring out;
    for (const auto& record : m_vecSectionInfo) out += GetSectionStyleStr(maxPageWidth, record.get(), adjust);
    return out;
}

std::wstring CPageStyleSheetHelepr::GetSectionStyleStr(float maxPageWidth, const SectionInfo* record,
                                                       bool adjust) const
{
    // In flowing layout every paragraph takes the widest page's width: a narrower page's paragraph
    // keeps its right edge by a larger right indent.
    float adjustment = 0.0f;
    // A page width of -1 marks a record that is never adjusted. With a widest page of 612 and a
    // page of 595, a right indent of 20 becomes 37.
    if (adjust && record->m_pageWidth != -1.0f) adjustment = maxPageWidth - record->m_pageWidth;
    return GetCurLineStyleStr(record->m_lineSpacing, record->m_styleId, record->m_vecTabStops, record->m_spaceBefore,
                              record->m_spaceAfter, record->m_leftIndent, record->m_rightIndent + adjustment,
                              record->m_firstLineIndent, record->m_lineSpacingMode);
}

// Without spacing the attribute is left out altogether and the spacing argument is ignored.
std::wstring CPageStyleSheetHelepr::GetColumnStr(int index, float spacing, float width, bool withSpacing) const
{
    const nsPagesWriter::CXmlHelper& x = *m_pXmlHelper;
    const std::wstring indexText = ConvertIntToWstring(index, 10);
    if (withSpacing) {
        return x.GetNodeWithAttriWStr(true, L"sf:column", L"sf:index", indexText, L"sf:spacing",
                                      x.ConvertValueToWStrByWStream(spacing), L"sf:width",
                                      x.ConvertValueToWStrByWStream(width));
    }
    return x.GetNodeWithAttriWStr(true, L"sf:column", L"sf:index", indexText, L"sf:width",
                                  x.ConvertValueToWStrByWStream(width));
}
