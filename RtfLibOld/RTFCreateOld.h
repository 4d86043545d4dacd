#pragma once
// Fragment builder of the line-exact RTF writer: the flowing builder's runs with a gap rebuilt from
// the words' positions instead of the flowing tail, twips by plain truncation, and the per-line
// paragraph heads and spacer paragraphs that reproduce vertical distances exactly.

#include <string>

#include "RtfLib/RTFCreate.h"

// Points to twips by truncation of points x 20; values that are not finite give 0.
int PoundToTi(float points);

class RTFCreateOld : public RTFCreate {
public:
    int T(float points) const override { return PoundToTi(points); }
    std::string CreateColumnsStr(int column, float width, bool withSpacing, float spacing) const override;

    // The gap before a word at x (relative to the line's origin) of the given width: spaces or a tab
    // stop, judged against the width of one space. gap receives the distance the result stands for.
    std::string CreateWordSpaceStr(float x, float width, float spaceWidth, float& gap);
    // Head of one text line's paragraph.
    std::string CreateCurrentLineInfo(bool multiple, float spacing, float indent, int scale, float tabOrigin,
                                      bool inTable);
    static float GetErrorValue(int twips, float value);
    static float GetErrorValue(float from, float to);
    // Spacers from start down to y.
    std::string CreateEmptyLinesStr(float y, float start, float error, bool inTable);
    // Spacers for a gap; the remainder is written or left pending.
    std::string CreateGapLinesStr(float gap, bool writeRemainder, float error, bool inTable);
    std::string CreateSurPlusEmptyLineStr(float y, float distance, float used, float error, bool inTable);
    std::string CreateBeforeTblSurplusLines();
    std::string Spacer(float points, bool inTable) const;

    bool HasSurplus() const { return m_bHasSurplus; }
    float Surplus() const { return m_fSurplus; }

protected:
    void AppendTail(const RtfRun& run, bool propsWritten, std::string& body) override;
    std::string BodyStart(const RtfRun& run) override;

private:
    void ClearSurplus() {
        m_bHasSurplus = false;
        m_fSurplus = 0.0f;
    }
    float m_fLastWordEnd = -1.0f;
    bool m_bHasSurplus = false;
    float m_fSurplus = 0.0f;
};
