#include "Common/BaseData/TextTree.h"

#include <algorithm>

#include "Common/BaseData/Graphics.h"
#include "Common/BaseData/Tables.h"
#include "Common/CommonFunction/FileHelpers.h"

namespace nsPDFData {

std::optional<CLayout> CTextWord::GetCharRect(size_t index) const {
    if (!HasCharRects() || index >= m_vecCharRects.size()) {
        return std::nullopt;
    }
    return m_vecCharRects[index];
}

bool PanelOf(const CTextLine& section, CColor& colour, float& right) {
    bool any = false;
    for (const CTextBase* child : section.m_lstChildren) {
        const auto* line = AsTextLine(child);
        if (line == nullptr || line->m_type != CTextBase::emLine) return false;
        for (const CTextBase* e : line->m_lstWords) {
            const auto* w = AsTextWord(e);
            if (w == nullptr) continue;
            if (!w->m_bHighlighted || !(w->m_fPanelRight > 0.0f)) return false;
            if (!any) {
                colour = w->m_highlightColor;
                right = w->m_fPanelRight;
                any = true;
            } else if (!(w->m_highlightColor == colour)) {
                return false;
            }
            right = std::max(right, w->m_fPanelRight);
        }
    }
    return any;
}

CTextLine::CTextLine(const CTextLine& src)
    : CTextBase(src),
      m_lstWords(src.m_lstWords),
      m_lstChildren(src.m_lstChildren),
      m_vecSpaceRects(src.m_vecSpaceRects),
      m_iTextSeq(src.m_iTextSeq),
      m_bBlank(src.m_bBlank),
      m_bCompress(src.m_bCompress),
      m_bUniformStyle(src.m_bUniformStyle),
      m_fLineHeight(src.m_fLineHeight),
      m_fSpaceBefore(src.m_fSpaceBefore),
      m_fSpaceAfter(src.m_fSpaceAfter),
      m_fLeftIndent(src.m_fLeftIndent),
      m_fRightIndent(src.m_fRightIndent),
      m_fFirstLineIndent(src.m_fFirstLineIndent),
      m_fTextRightEnd(src.m_fTextRightEnd),
      m_lineMode(src.m_lineMode),
      m_fLineSpacing(src.m_fLineSpacing),
      m_fMaxFontSize(src.m_fMaxFontSize),
      m_bListItem(src.m_bListItem),
      m_bColumnBreakBefore(src.m_bColumnBreakBefore),
      m_bColumnCarried(src.m_bColumnCarried),
      m_sectionLayout(src.m_sectionLayout),
      // The elements stay owned by the source; this copy only reads them.
      m_bSharesContent(true) {}

CTextLine::~CTextLine() {
    if (!m_bSharesContent) {
        for (CTextBase* word : m_lstWords) {
            delete word;
        }
        for (CTextBase* child : m_lstChildren) {
            delete child;
        }
        for (CLayout* rect : m_vecSpaceRects) {
            delete rect;
        }
    }
    m_lstWords.clear();
    m_lstChildren.clear();
    m_vecSpaceRects.clear();
}

CTextLineCopy::CTextLineCopy(const CTextLine* src) : CTextLine(src != nullptr ? src->m_type : emLine) {
    if (src == nullptr) {
        return;
    }
    m_layout = src->m_layout;
    m_iTextSeq = src->m_iTextSeq;
    m_bBlank = src->m_bBlank;
    m_bCompress = src->m_bCompress;
    m_fTextRightEnd = src->m_fTextRightEnd;
    m_fMaxFontSize = src->m_fMaxFontSize;
    m_bListItem = src->m_bListItem;
    m_sectionLayout = src->m_sectionLayout;

    switch (src->m_type) {
        case emLine:
            // Words are shared, not copied: the cell reads the page's own words.
            m_lstWords = src->m_lstWords;
            break;
        case emBlock:
        case emFlow:
            for (const CTextBase* child : src->m_lstChildren) {
                // Children of blocks and flows are lines, sections and tables, all CTextLine.
                if (const auto* line = AsTextLine(child)) {
                    m_lstChildren.push_back(new CTextLineCopy(line));
                }
            }
            break;
        default:
            break;
    }
}

CTextLineCopy::~CTextLineCopy() {
    // Only line copies hold words; whether they are freed depends on the ownership flag alone.
    if (m_bOwnsWords) {
        for (CTextBase* word : m_lstWords) {
            delete word;
        }
    }
    m_lstWords.clear();

    if (!m_bSharesContent) {
        for (CTextBase* child : m_lstChildren) {
            if (m_bOwnsWords) {
                if (auto* copy = dynamic_cast<CTextLineCopy*>(child)) {
                    copy->m_bOwnsWords = true;
                }
            }
            delete child;
        }
        for (CLayout* rect : m_vecSpaceRects) {
            delete rect;
        }
    }
    m_lstChildren.clear();
    m_vecSpaceRects.clear();
}

CTextFlow::~CTextFlow() {
    for (CTextBase* block : m_lstBlocks) {
        delete block;
    }
    m_lstBlocks.clear();
}

CTextBlock::~CTextBlock() {
    for (CTextBase* line : m_lstLines) {
        delete line;
    }
    m_lstLines.clear();
}

CTextBox::~CTextBox() {
    delete m_pContent;
    m_pContent = nullptr;
}

CTextPage::~CTextPage() {
    if (!m_wstrPageImageFile.empty()) {
        deleteFile(m_wstrPageImageFile);
    }
    for (CTextBase* text : m_lstTexts) {
        delete text;
    }
    m_lstTexts.clear();
    for (CGraphicsLine* graphic : m_vecGraphics) {
        delete graphic;
    }
    m_vecGraphics.clear();
    for (CImage* image : m_lstImages) {
        delete image;
    }
    m_lstImages.clear();
    for (CTextBox* box : m_vecTextBoxes) {
        delete box;
    }
    m_vecTextBoxes.clear();
    m_vecFonts.clear();
    // Links belong to the reader, rules to the graphics deleted above: only the list nodes go.
    m_lstLinks.clear();
    m_lstHoriRules.clear();
    m_lstVertRules.clear();
    // The table areas were made by the engine for this page; a table already handed to the text
    // tree was taken out of its grid, so deleting the grid frees only what the grid still owns.
    for (CGrid* grid : m_vecTables) {
        delete grid;
    }
    m_vecTables.clear();
    // Areas are the user's grids.
    m_vecAreas.clear();
}

}  // namespace nsPDFData
