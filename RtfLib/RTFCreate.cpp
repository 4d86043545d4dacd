/*
 * Turns words, paragraphs, sections and columns into RTF fragments. For text, each run is compared
 * with the one before it: properties are written mostly where they differ, and groups for links
 * and decorations stay open across runs that share them. That memory covers one line, so runs must
 * come in line order, one call per word, with the state reset between lines. The other builders
 * keep no state, and lengths pass through the virtual T, so a derived family can change the
 * rounding for all of them.
 */
#include "RtfLib/RTFCreate.h"

#include <cmath>

#include "Common/CommonFunction/NumberFormat.h"
#include "Common/CommonFunction/StringConvert.h"
#include "Writers/Ooxml/Relationships.h"

namespace {
std::string Num(long v) { return std::to_string(v); }
}  // namespace

int RTFCreate::T(float points) const { return POUNDS_TO_T(points); }

// Open groups are forgotten here without writing their braces, so the line's last run must have
// closed them already. The old record may stay, because the next run counts as first and
// overwrites it.
void RTFCreate::RealseStructTextAttri()
{
    m_bHasRecord = false;
    m_iRunIndex = 1;
    m_bLineStart = true;
    m_openGroups.clear();
}

std::string RTFCreate::CreateFontTableStr(int number, const std::string& escapedName)
{
    return "{\\f" + Num(number) + "\\fnil\\fcharset0 " + escapedName + ";}";
}

std::string RTFCreate::CreateColorTableStr(double r, double g, double b, bool scale)
{
    // Fractions are cut, not rounded: 0.5 with scale gives 127.5 and is written as 127. A
    // component that is not finite is written as 0.
    auto comp = [scale](double v) -> long {
        if (scale) v *= 255.0;
        if (!std::isfinite(v)) return 0;
        return static_cast<long>(v);
    };
    return "\\red" + Num(comp(r)) + "\\green" + Num(comp(g)) + "\\blue" + Num(comp(b)) + ";";
}

std::wstring RTFCreate::LinkTarget(int kind, const std::wstring& address)
{
    if (address.empty()) return std::wstring();
    std::wstring target = address;
    if (kind == 2 && nsWriters::UriSchemeOf(address) != L"mailto") target = L"mailto:" + address;
    if (!nsWriters::IsAllowedLinkUri(target)) return std::wstring();
    return target;
}

std::string RTFCreate::PercentEncode(const std::wstring& uri)
{
    // Quotes, backslashes and braces are not in this set, so they become %22, %5C, %7B and %7D and
    // cannot end the quoted field argument or the group around it. A character beyond ASCII gives
    // one %XX per UTF-8 byte, such as %C3%A9 for U+00E9.
    static const char kKeep[] = "-._~:/?#[]@!$&'()*+,;=";
    std::string utf8;
    wstring_to_utf8string(uri, utf8);
    std::string out;
    static const char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : utf8) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        bool keep = alnum;
        if (!keep && c != 0) {
            for (const char* k = kKeep; *k; ++k) {
                if (static_cast<unsigned char>(*k) == c) keep = true;
            }
        }
        if (keep) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string RTFCreate::CreateHyperLinkStr(const std::wstring& target)
{
    // Two groups are still open at the end of this text, the field and its result, which is why
    // CloseGroup answers a link with two braces.
    return "{\\field {\\fldinst { HYPERLINK \"" + PercentEncode(target) + "\" }}{\\fldrslt ";
}

// An empty result for an unknown kind tells CreateTextStr that there is no group to open, and so
// none to close later.
std::string RTFCreate::CreateUnderLineStr(int kind, int color)
{
    switch (kind) {
        case 1: return "{\\ul\\ulc" + Num(color);
        case 2: return "{\\uldb\\ulc" + Num(color);
        case 3: return "{\\uld\\ulc" + Num(color);
        default: return std::string();
    }
}

std::string RTFCreate::CreateStrickOutStr(int kind)
{
    if (kind == 1) return "{\\strike ";
    if (kind == 2) return "{\\striked1 ";
    return std::string();
}

std::string RTFCreate::CreateHighLightStr(int color) { return "{\\highlight" + Num(color); }

// The result is built in three parts: closing braces for groups that end, then the run itself
// (start, properties, new groups, tail), then the braces that end the line. Text must arrive
// escaped, because it is copied as it is.
std::string RTFCreate::CreateTextStr(const RtfRun& run)
{
    const bool first = !m_bHasRecord;
    if (first) {
        m_bHasRecord = true;
        m_record = Attri{run.font, run.size, run.color, run.bold, run.italic};
    }

    // The groups this run wants, outermost first. A decoration whose kind opens nothing is not a group.
    std::vector<Group> wanted;
    if (run.link) {
        const std::wstring target = LinkTarget(run.linkKind, run.address);
        if (!target.empty()) wanted.push_back(Group{emLink, target, 0, 0});
    }
    if (run.underline && !CreateUnderLineStr(run.underlineKind, run.underlineColor).empty())
        wanted.push_back(Group{emUnderline, std::wstring(), run.underlineKind, run.underlineColor});
    if (run.strike && !CreateStrickOutStr(run.strikeKind).empty())
        wanted.push_back(Group{emStrike, std::wstring(), run.strikeKind, 0});
    if (run.highlight) wanted.push_back(Group{emHighlight, std::wstring(), 0, run.highlightColor});
    auto wants = [&wanted](const Group& g) {
        for (const Group& w : wanted)
            if (w == g) return true;
        return false;
    };

    // A link that ends or changes closes everything; a decoration that ends or changes closes every
    // decoration. Whatever stands above a group that must close is closed first and reopened below.
    bool closeDecorations = false;
    // Equality covers kind and colour too, so an underline that only changes colour also counts as
    // ended and takes the other decorations with it.
    for (const Group& g : m_openGroups)
        if (g.kind != emLink && !wants(g)) closeDecorations = true;
    // Groups from index cut upwards are closed. With underline and highlight open and a run that
    // wants only the underline, cut is 0: both close, and the underline is opened again below.
    // With a link at the bottom that continues, cut is 1 and the link stays open.
    size_t cut = m_openGroups.size();
    for (size_t i = 0; i < m_openGroups.size(); ++i) {
        const Group& g = m_openGroups[i];
        const bool close = g.kind == emLink ? !wants(g) : closeDecorations;
        if (close) {
            cut = i;
            break;
        }
    }
    if (cut < m_openGroups.size()) {
        bool linkClosed = false;
        for (size_t i = cut; i < m_openGroups.size(); ++i)
            if (m_openGroups[i].kind == emLink) linkClosed = true;
        // Closing a link closes the decorations too, as a changed link always did.
        if (linkClosed) cut = 0;
    }
    // The closing braces go ahead of BodyStart, so whatever a derived family puts there lies
    // outside the groups that have just ended.
    std::string prefix;
    while (m_openGroups.size() > cut) {
        prefix += CloseGroup(m_openGroups.back());
        m_openGroups.pop_back();
    }

    std::string body = BodyStart(run);
    const size_t propsStart = body.size();
    if (first || run.font != m_record.font) body += "\\f" + Num(run.font);
    if (first || run.size != m_record.size) {
        // The \fs word counts half points: 10.5 gives 21, while 10.3 gives 20.6 and is cut to 20.
        const float half = 2.0f * run.size;
        body += "\\fs" + Num(std::isfinite(half) ? static_cast<long>(half) : 0);
    }
    // A colour of -1 writes nothing, even on the first run. The added 1 skips the empty first
    // entry of the colour table.
    if (run.color != -1 && (first || run.color != m_record.color)) body += "\\cf" + Num(run.color + 1);
    // Bold and italic are switched off on each run that lacks them but switched on only at a
    // change or on the first run. So the properties come out empty only for a bold italic run that
    // changes nothing.
    if (run.bold) {
        if (first || !m_record.bold) body += "\\b1";
    } else {
        body += "\\b0";
    }
    if (run.italic) {
        if (first || !m_record.italic) body += "\\i1";
    } else {
        body += "\\i0";
    }

    // Groups that survived the closing above are skipped; the rest open on top of them in the
    // order of the wanted list.
    for (const Group& g : wanted) {
        bool open = false;
        for (const Group& o : m_openGroups)
            if (o == g) open = true;
        if (open) continue;
        switch (g.kind) {
            case emLink: body += CreateHyperLinkStr(g.target); break;
            case emUnderline: body += CreateUnderLineStr(g.a, g.b); break;
            case emStrike: body += CreateStrickOutStr(g.a); break;
            case emHighlight: body += CreateHighLightStr(g.b); break;
        }
        m_openGroups.push_back(g);
    }
    AppendTail(run, body.size() > propsStart, body);

    std::string end;
    // The run index starts at 1 after a reset and grows by one per call, so in a line of three
    // words the third call closes everything. Each call of the line must therefore carry the same
    // wordCount, equal to the number of calls.
    if (run.wordCount == 1 || m_iRunIndex == run.wordCount) {
        while (!m_openGroups.empty()) {
            end += CloseGroup(m_openGroups.back());
            m_openGroups.pop_back();
        }
    }
    m_record = Attri{run.font, run.size, run.color, run.bold, run.italic};
    ++m_iRunIndex;
    return prefix + body + end;
}

// The word's tab and trailing spaces come before the closing braces, so they lie inside its link
// and decorations. The spaces get their own spacing and scale.
void RTFCreate::AppendTail(const RtfRun& run, bool, std::string& body)
{
    body += CreateWordCompressAndTigtenStr(run.spacing, run.scale);
    body += run.text;
    body += CreateWordTabStr(run.tab);
    body += CreateWordSpaceStr(run.trailingSpaces, run.spaceSpacing, run.spaceScale);
}

std::string RTFCreate::CreateWordCompressAndTigtenStr(float spacing, int scale) const
{
    const float half = 2.0f * spacing;
    // \expnd counts quarter points and \expndtw twips. A spacing of 0.7 doubles to 1.4, is cut to
    // 1 and gives 2 quarter points. The 1e9 limit keeps the doubled result inside a 32-bit long.
    const long e = std::isfinite(half) && std::fabs(half) < 1e9f ? 2 * static_cast<long>(half) : 0;
    return "\\charscalex" + Num(scale) + "\\expnd" + Num(e) + "\\expndtw" + Num(T(spacing)) + " ";
}

std::string RTFCreate::CreateWordTabStr(float tab) const
{
    // Written as a negated test so that a value that is not a number also gives no tab.
    if (!(tab > 0.0f)) return std::string();
    return "\\tx" + Num(T(tab)) + "\\tab";
}

std::string RTFCreate::CreateWordSpaceStr(int count, float spacing, int scale) const
{
    if (count <= 0) return std::string();
    // The space that ends the last control word is not shown as text, so exactly count spaces
    // follow it.
    return CreateWordCompressAndTigtenStr(spacing, scale) + std::string(static_cast<size_t>(count), ' ');
}

std::string RTFCreate::CreatePaperInfoStr(float width, float height) const
{
    return "\\margl0\\margr0\\margt0\\margb0\\paperw" + Num(T(width)) + "\\paperh" + Num(T(height));
}

std::string RTFCreate::CreateSectStr(int pageNum, float width, float height) const
{
    // \sect ends the section before it, and the first page has none to end.
    if (pageNum < 2) return "\\sectd\\sbknone";
    return "\\sect\\sectd\\sbkpage\\paperw" + Num(T(width)) + "\\paperh" + Num(T(height));
}

std::string RTFCreate::CreateColumnsStr(int column, float width, bool withSpacing, float spacing) const
{
    std::string out;
    // \colsr stands before \colno and so still belongs to the previous column: the spacing passed
    // with column 2 is the gap to the right of column 1. Column fragments must be joined in
    // ascending order.
    if (column != 1 && withSpacing) out += "\\colsr" + Num(T(spacing));
    return out + "\\colno" + Num(column) + "\\colw" + Num(T(width));
}

std::string RTFCreate::GetLineModeNameStr(int mode)
{
    if (mode == 1) return std::string();
    return mode == 2 ? "\\slmult0" : "\\slmult1";
}

std::string RTFCreate::CreateParagraphInfoStrWithoutEndParFlag(float spaceBefore, float spaceAfter, float leftIndent,
                                                               float rightIndent, float firstIndent, float lineValue,
                                                               int lineMode, bool inTable) const
{
    std::string out = inTable ? "\\pard\\intbl" : "\\pard";
    // A length that is not a number has no place in the document: it writes nothing.
    auto word = [this, &out](const char* name, float v) {
        if (v != 0.0f && std::isfinite(v)) out += name + Num(T(v));
    };
    word("\\li", leftIndent);
    word("\\ri", rightIndent);
    word("\\sa", spaceAfter);
    word("\\sb", spaceBefore);
    word("\\fi", firstIndent);
    // A negative \sl means an exact height in RTF. The minus sign is fixed text here, so lineValue
    // must not be negative outside modes 1 and 3. In mode 3 the value is a multiple with 240
    // twips, or 12 points, as single spacing.
    switch (lineMode) {
        case 1: break;
        case 2: out += "\\sl-" + Num(T(lineValue)) + "\\slmult0"; break;
        case 3: out += "\\sl" + Num(T(lineValue)) + "\\slmult1"; break;
        default: out += "\\sl-" + Num(T(lineValue)) + "\\slmult1"; break;
    }
    return out;
}

std::string RTFCreate::CreateEmptyLineStr(float spaceBefore, float spaceAfter, float leftIndent, float rightIndent,
                                          float firstIndent, float lineValue, int lineMode, bool inTable) const
{
    return CreateParagraphInfoStrWithoutEndParFlag(spaceBefore, spaceAfter, leftIndent, rightIndent, firstIndent,
                                                   lineValue, lineMode, inTable) +
           "\\par";
}
