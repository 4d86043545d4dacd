/*
 * Builds the text fragments of the line-exact layout: gaps between words, paragraph heads and
 * spacer paragraphs. CreateWordSpaceStr remembers where the previous word ended, so the words of a
 * line have to come in left to right. Vertical distances turn into ten-point spacers, and a small
 * remainder stays pending until the next spacer, line head or table takes it, so these calls
 * depend on their order as well.
 */
#include "RtfLibOld/RTFCreateOld.h"

#include <cmath>

#include "Writers/Text/GapBound.h"

namespace {
std::string Num(long v) { return std::to_string(v); }
const char kTenPointSpacer[] = "\\sl-200\\slmult0\\par";
}  // namespace

int PoundToTi(float points)
{
    const float t = points * 20.0f;
    if (!std::isfinite(t)) return 0;
    // 2147483520 is the largest float below 2^31; the clamp keeps the cast to int within range.
    if (t >= 2147483520.0f) return 2147483520;
    if (t <= -2147483520.0f) return -2147483520;
    return static_cast<int>(t);
}

std::string RTFCreateOld::CreateColumnsStr(int column, float width, bool, float) const
{
    return "\\colno" + Num(column) + "\\colw" + Num(T(width));
}

std::string RTFCreateOld::BodyStart(const RtfRun& run)
{
    float gap = run.gap != nullptr ? *run.gap : 0.0f;
    const std::string out = CreateWordSpaceStr(run.x - run.xOrigin, run.width, run.spaceWidth, gap);
    if (run.gap != nullptr) *run.gap = gap;
    return out;
}

void RTFCreateOld::AppendTail(const RtfRun& run, bool propsWritten, std::string& body)
{
    if (propsWritten && (body.empty() || body.back() != ' ')) body += ' ';
    body += run.text;
}

std::string RTFCreateOld::CreateWordSpaceStr(float x, float width, float w, float& gap)
{
    std::string out;
    if (m_bLineStart) {
        m_bLineStart = false;
        gap = 0.0f;
    } else {
        // With a space width of 3 and the last word ending at 100, a word at 102 gets one space
        // counted as 3, at 105 one space counted as 5, at 110 two spaces, and at 115 a tab stop at
        // 2300 twips. A space width of 0 turns a positive distance into a tab.
        const float d = x - m_fLastWordEnd;
        if (d > 0.0f) {
            float chosen;
            if (d < w) {
                out = " ";
                chosen = w;
            } else if (d < 2.0f * w) {
                out = " ";
                chosen = d;
            } else if (d < 4.0f * w) {
                out = "  ";
                chosen = d;
            } else {
                out = "\\tx" + Num(PoundToTi(x)) + "\\tab ";
                chosen = d;
            }
            if (chosen > 0.0f) gap = chosen;
        }
    }
    m_fLastWordEnd = x + width;
    return out;
}

std::string RTFCreateOld::CreateCurrentLineInfo(bool multiple, float spacing, float indent, int scale,
                                                float tabOrigin, bool inTable)
{
    std::string out = inTable ? "\\pard\\intbl" : "\\pard";
    out += "\\charscalex" + Num(scale);
    out += multiple ? "\\sl" + Num(T(spacing)) + "\\slmult1" : "\\sl-" + Num(T(spacing)) + "\\slmult0";
    // A remainder too small for its own spacer becomes space before this paragraph; clearing it
    // keeps it from being spent twice.
    if (m_bHasSurplus) {
        out += "\\sb" + Num(T(m_fSurplus));
        ClearSurplus();
    }
    const float offset = indent - tabOrigin;
    if (std::isfinite(offset) && std::trunc(offset) > 0.0f) out += "\\tx" + Num(T(offset)) + " \\tab";
    return out;
}

// Points lost by truncation: 12.34 points are 246.8 twips, written as 246, which leaves 0.04 to
// carry on.
float RTFCreateOld::GetErrorValue(int twips, float value)
{
    return (20.0f * value - static_cast<float>(twips)) / 20.0f;
}

float RTFCreateOld::GetErrorValue(float from, float to)
{
    const float d = 20.0f * (to - from);
    if (!std::isfinite(d)) return 0.0f;
    return (d - std::trunc(d)) / 20.0f;
}

std::string RTFCreateOld::Spacer(float points, bool inTable) const
{
    return std::string(inTable ? "\\pard\\intbl" : "\\pard") + "\\sl-" + Num(T(points)) + "\\slmult0\\par";
}

std::string RTFCreateOld::CreateEmptyLinesStr(float y, float start, float error, bool inTable)
{
    std::string out;
    // An older remainder goes out first, since the code below replaces or clears it.
    if (m_bHasSurplus && T(m_fSurplus) > 0) {
        out += Spacer(m_fSurplus, inTable);
        ClearSurplus();
    }
    const float total = nsWriters::BoundedGap(y - start + error);
    if (!(total > 0.0f) || !std::isfinite(total)) {
        ClearSurplus();
        return out;
    }
    const long n = static_cast<long>(std::trunc(total)) / 10;
    const std::string ten = std::string(inTable ? "\\pard\\intbl" : "\\pard") + kTenPointSpacer;
    for (long i = 0; i < n; ++i) out += ten;
    const float rest = total - 10.0f * static_cast<float>(n);
    // A total of 27.5 gives two ten-point spacers and one of 7.5; a total of 23 leaves 3 pending,
    // below the 4-point limit.
    if (rest < 4.0f) {
        m_bHasSurplus = true;
        m_fSurplus = rest;
    } else {
        out += Spacer(rest, inTable);
        ClearSurplus();
    }
    return out;
}

std::string RTFCreateOld::CreateGapLinesStr(float gap, bool writeRemainder, float error, bool inTable)
{
    if (!(gap > 0.0f) || !std::isfinite(gap)) {
        ClearSurplus();
        return std::string();
    }
    std::string out;
    const float total = nsWriters::BoundedGap(gap + error);
    const long n = total >= 10.0f ? static_cast<long>(std::trunc(total)) / 10 : 0;
    const std::string ten = std::string(inTable ? "\\pard\\intbl" : "\\pard") + kTenPointSpacer;
    for (long i = 0; i < n; ++i) out += ten;
    const float rest = total - 10.0f * static_cast<float>(n);
    // Written here, the remainder needs just one twip, not 4 points; left pending, it can come
    // close to 10 points.
    if (writeRemainder) {
        if (T(rest) > 0) out += Spacer(rest, inTable);
    } else {
        m_bHasSurplus = true;
        m_fSurplus = rest;
    }
    return out;
}

// y cancels out: a distance of 14 with 12 used asks for 2 points.
std::string RTFCreateOld::CreateSurPlusEmptyLineStr(float y, float distance, float used, float error, bool inTable)
{
    return CreateEmptyLinesStr(y + distance, y + used, error, inTable);
}

std::string RTFCreateOld::CreateBeforeTblSurplusLines()
{
    if (!m_bHasSurplus) return std::string();
    std::string out;
    if (T(m_fSurplus) > 0) out = "\\pard\\sl-" + Num(T(m_fSurplus)) + "\\slmult0\\par";
    ClearSurplus();
    return out;
}
