/*
 * Turns captured page structures into deterministic text and compares it with stored files.
 * DumpPage drives the printing: it walks the page's lists in stored order and passes text elements
 * to DumpText, which recurses with deeper indentation and hands words to DumpWord. These share
 * small formatters that fix the notation of numbers, rectangles, colours and links, so changing
 * one alters the dumps built on it. The resulting string goes to CompareGolden, where an empty
 * return means success. TempPdf stands apart and supplies an input file on disk for the lifetime
 * of the object.
 */
#pragma once
// A captured page as text, for golden-file comparisons and readable failure messages: the text tree
// (flows, blocks, lines, words with font, size, colour, rectangles and links), the text boxes, the
// graphics with their segments, the images and the page links. Numbers are printed with two
// decimals, so a golden file survives float noise below 0.005 pt.
//
// Also the shared helpers of the pipeline tests: the stub measuring callback, a PDF written to a
// private temporary file, and golden-file comparison (VELMORA_UPDATE_GOLDEN=1 rewrites the files).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/StringConvert.h"

namespace capture_test {

// Deterministic measure: width = 0.5 x size x characters, height = size; fails without a font name.
inline bool StubMeasure(const std::wstring& text, const std::wstring& fontName, float size, bool, bool, float& width,
                        float& height) {
    // Cleared before the font check, so a failed call leaves zeros instead of stale values. With
    // size 10, "abcd" measures 0.5 x 10 x 4 = 20 wide and 10 high.
    width = 0.0f;
    height = 0.0f;
    if (fontName.empty()) return false;
    width = 0.5f * size * static_cast<float>(text.size());
    height = size;
    return true;
}

inline std::string Utf8(const std::wstring& w) {
    std::string s;
    wstring_to_utf8string(w, s);
    return s;
}

inline std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    // A tiny negative such as -0.004 prints as "-0.00"; dropping the sign keeps it equal to a true
    // zero in the comparison.
    return s == "-0.00" ? "0.00" : s;
}

// Order is x, y, width, height: the last two are extents, not the opposite corner.
inline std::string Rect(const nsPDFData::CLayout& l) {
    return "(" + Num(l.pos.x) + " " + Num(l.pos.y) + " " + Num(l.siz.sx) + " " + Num(l.siz.sy) + ")";
}

inline std::string Color(const nsPDFData::CColor& c) {
    return Num(c.r) + "," + Num(c.g) + "," + Num(c.b) + "," + Num(c.a);
}

inline std::string DumpLink(const nsPDFData::CHyperLink& link) {
    // A negative kind means no link. The empty result lets callers append this unconditionally,
    // and the leading space below separates a real link from the text before it.
    if (link.m_iKind < 0) return "";
    return " link " + std::to_string(link.m_iKind) + " \"" + Utf8(link.m_wstrAddress) + "\" id " +
           std::to_string(link.m_nBookmarkId);
}

inline void DumpWord(std::ostringstream& out, const nsPDFData::CTextWord& w, const std::string& indent) {
    const nsPDFData::CFont& f = w.m_font;
    // The four font names are printed even when empty, so a lost name shows up as a difference;
    // style flags appear only when set.
    out << indent << "word \"" << Utf8(w.m_wstrText) << "\" seq " << w.m_iTextSeq << " " << Rect(w.m_layout)
        << " font \"" << Utf8(f.m_wstrName) << "\"/\"" << Utf8(f.m_wstrFamily) << "\"/\"" << Utf8(f.m_wstrPSName)
        << "\"/\"" << Utf8(f.m_wstrPdfFontName) << "\" size " << Num(f.m_fSize) << (f.m_bBold ? " bold" : "")
        << (f.m_bItalic ? " italic" : "") << (f.m_bUnderLine ? " underline" : "") << (f.m_bStrike ? " strike" : "")
        << " colour " << Color(w.m_textColor) << DumpLink(w.m_link) << "\n";
    // Written even without character rectangles: a bare "chars" line records that the list was
    // empty.
    out << indent << "  chars";
    for (const nsPDFData::CLayout& r : w.m_vecCharRects) out << " " << Rect(r);
    out << "\n";
}

inline void DumpText(std::ostringstream& out, const nsPDFData::CTextBase* t, const std::string& indent) {
    // Indexed by the numeric value of m_type, so the order here must follow the enum.
    static const char* const kNames[] = {"word", "line", "section", "table", "block", "flow", "page"};
    if (t == nullptr) {
        out << indent << "null\n";
        return;
    }
    // Words are handled before the cast to CTextLine further down, since they are a different type
    // with no child lists.
    if (t->m_type == nsPDFData::CTextBase::emWord) {
        DumpWord(out, *static_cast<const nsPDFData::CTextWord*>(t), indent);
        return;
    }
    const int type = static_cast<int>(t->m_type);
    out << indent << (type >= 0 && type <= 6 ? kNames[type] : "?") << " " << Rect(t->m_layout);
    // Tables and pages print only their rectangle and leave before the CTextLine cast; their
    // contents do not appear in the dump.
    if (type == nsPDFData::CTextBase::emTable || type == nsPDFData::CTextBase::emPage) {
        out << "\n";
        return;
    }
    const auto* line = static_cast<const nsPDFData::CTextLine*>(t);
    out << " seq " << line->m_iTextSeq << "\n";
    for (const nsPDFData::CTextBase* c : line->m_lstChildren) DumpText(out, c, indent + "  ");
    for (const nsPDFData::CTextBase* w : line->m_lstWords) DumpText(out, w, indent + "  ");
}

inline std::string DumpPage(const nsPDFData::CTextPage& page) {
    std::ostringstream out;
    out << "page " << Rect(page.m_layout) << "\n";
    for (const nsPDFData::CTextBase* t : page.m_lstTexts) DumpText(out, t, "  ");
    for (const nsPDFData::CTextBox* box : page.m_vecTextBoxes) {
        out << "  textbox " << Rect(box->m_layout) << " rotation " << box->m_iRotation << "\n";
        // A box without content prints "null" here, because DumpText accepts a null pointer.
        DumpText(out, box->m_pContent, "    ");
    }
    for (const nsPDFData::CGraphicsLine* g : page.m_vecGraphics) {
        out << "  graphic cmd " << g->m_iCommandSeq << (g->m_bFilled ? " filled " + Color(g->m_fillColor) : "")
            << (g->m_bClipped ? " clipped" : "") << (g->m_bVisible ? "" : " invisible") << " " << Rect(g->m_bounds)
            << "\n";
        for (const nsPDFData::CLineObject* s : g->m_vecSegments) {
            out << "    " << (s->m_bCurve ? "curve " : "line ") << Num(s->m_ptStart.x) << "," << Num(s->m_ptStart.y)
                << " -> " << Num(s->m_ptEnd.x) << "," << Num(s->m_ptEnd.y);
            // Colour and width are printed for stroked segments only, so their values on unstroked
            // ones cannot cause a difference.
            if (s->m_bStroked) out << " stroke " << Color(s->m_strokeColor) << " width " << Num(s->m_fWidth);
            out << "\n";
        }
    }
    for (const nsPDFData::CImage* image : page.m_lstImages) {
        // Only the presence of image bytes is recorded, so a change in encoded size alone leaves
        // the dump the same.
        out << "  image cmd " << image->m_iCommandSeq << " " << Rect(image->m_layout) << (image->m_iInClip ? " in-clip" : "")
            << " jpeg " << (image->m_nByteCount > 0 ? "yes" : "no") << DumpLink(image->m_link) << "\n";
    }
    for (const nsPDFData::WexelLink* link : page.m_lstLinks) {
        (void)link;
        // One fixed line per link: the dump shows how many there are, not their contents.
        out << "  incoming link\n";
    }
    return out.str();
}

// A PDF written to a new private file; removed with the object.
class TempPdf {
public:
    explicit TempPdf(const std::string& bytes) {
        const char* dir = std::getenv("TMPDIR");
        std::string templ = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/velmora-pipe-XXXXXX";
        // mkstemp replaces the X characters in place, so it needs a writable, null-terminated
        // buffer.
        std::vector<char> name(templ.begin(), templ.end());
        name.push_back('\0');
        const int fd = mkstemp(name.data());
        if (fd < 0) return;
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        ::close(fd);
        path = name.data();
        // A short or failed write empties path, so a non-empty path after construction means the
        // full PDF was written.
        if (written != static_cast<ssize_t>(bytes.size())) path.clear();
    }
    ~TempPdf() {
        if (!path.empty()) std::remove(path.c_str());
    }
    // Not copyable: two objects with the same path would both remove the file, the first while the
    // other still uses it.
    TempPdf(const TempPdf&) = delete;
    TempPdf& operator=(const TempPdf&) = delete;

    std::wstring wpath() const {
        std::wstring w;
        utf8string_to_wstring(path, w);
        return w;
    }

    // Empty when creation or writing failed; tests should check it before opening the file.
    std::string path;
};

inline std::string ReadText(const std::string& path) {
    // Binary mode keeps line endings as stored, so the comparison is byte for byte. A file that
    // cannot be opened reads as "".
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Compares text with the golden file; VELMORA_UPDATE_GOLDEN=1 writes it instead. Returns "" when
// equal, else a message.
inline std::string CompareGolden(const std::string& path, const std::string& text) {
    const char* update = std::getenv("VELMORA_UPDATE_GOLDEN");
    if (update != nullptr && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << text;
        // Update mode reports success without comparing, so a run that rewrites the files verifies
        // nothing.
        return "";
    }
    const std::string expected = ReadText(path);
    if (expected == text) return "";
    return "differs from " + path + " (VELMORA_UPDATE_GOLDEN=1 rewrites it)\n--- got ---\n" + text;
}

}  // namespace capture_test
