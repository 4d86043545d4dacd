#pragma once
// One word's character formatting as the iWork writers register it for a character style. The
// colours keep the page model's scales: the text colour on 0..1 (alpha 255 when captured), the
// underline and highlight colours on 0..255.

#include <string>

#include "Common/BaseData/Geometry.h"

namespace nsPDFData {

struct CharacterInfo {
    std::wstring m_wstrPSName;  // PostScript name of the font
    float m_fSize = 0.0f;       // points
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bStrike = false;
    bool m_bUnderLine = false;
    CColor m_underLineColor;
    CColor m_textColor;
    int m_underLineType = 0;
    int m_strikeType = 0;
    CColor m_highlightColor;
};

}  // namespace nsPDFData
