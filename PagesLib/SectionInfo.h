#pragma once
// One text paragraph style, recorded while the pages are written and turned into its
// sf:paragraphstyle at the end of the document, when the widest page is known.

#include <string>
#include <vector>

struct SectionInfo {
    float m_pageWidth = 0.0f;  // width of the paragraph's page, points; -1 when not given
    std::wstring m_styleId;    // "paragraph-new-style-" and a number
    float m_spaceBefore = 0.0f;
    float m_spaceAfter = 0.0f;
    float m_leftIndent = 0.0f;
    float m_rightIndent = 0.0f;  // before the widest-page adjustment
    float m_firstLineIndent = 0.0f;
    float m_lineSpacing = 0.0f;
    int m_lineSpacingMode = 0;  // 2 exact ("absolute"), anything else "relative"
    std::vector<float> m_vecTabStops;
};
