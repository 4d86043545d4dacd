// velmora-dump: reads pages of a PDF through the reader and the analysis passes of one destination
// type, and prints each page's analysed tree as JSON, so that what the passes made of a page can be
// read, compared and checked by scripts.
//
// The output is stable: object keys are sorted, numbers are printed with two decimals (-0.00 as
// 0.00, non-finite values as null), and nothing that depends on the run (paths, times, addresses)
// is printed. Passwords come from the environment only, so that they never show in a process
// listing.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Analysis/Table/TableRecognize.h"
#include "Common/BaseData/BaseData.h"
#include "Common/CommonFunction/PathBytes.h"
#include "Common/CommonFunction/StringConvert.h"
#include "Driver/PDFCreator.h"
#include "Pipeline/PageReader.h"
#include "Pipeline/PageRecognition.h"
#include "tools/ArgParse.h"

namespace {

using nsTools::ParseInt;
using nsTools::ParsePages;

// Goes to standard output for --help and to standard error after a bad argument, so the JSON on
// standard output is never mixed with it.
const char kUsage[] =
    "Usage: velmora-dump [options] INPUT.pdf\n"
    "\n"
    "Reads the pages through the reader and the analysis passes of one destination type and prints\n"
    "each page's analysed tree (flows, blocks, sections, lines, words, tables, text boxes, graphics,\n"
    "images) as JSON with sorted keys and two-decimal numbers. Exit status 0, or 1 on an error (the\n"
    "reason on standard error).\n"
    "\n"
    "Options:\n"
    "  --type N               destination type whose passes run (default 1); 1-7 and 9-13 as for\n"
    "                         velmora-convert (8, page images, has no tree)\n"
    "  --word-option N        1, 2 or 3 (default 1)\n"
    "  --pages LIST           \"All\" (default) or pages and ranges such as \"1,3-5\"\n"
    "  --area PAGE:X,Y,W,H    a user table area on PAGE in points (origin top left); repeatable.\n"
    "                         Its grid is made as the page view makes it (from the page's rules and\n"
    "                         text), printed under \"areas\", and handed to the read of that page,\n"
    "                         which then builds tables only inside the user's areas\n"
    "  --by-data              build area tables (and detected tables) from the layout of their text\n"
    "  --min-divide           build them by the smallest division of their content (wins over --by-data)\n"
    "  --help                 show this text\n"
    "\n"
    "Environment:\n"
    "  VELMORA_USER_PASSWORD  user password of a protected file\n"
    "  VELMORA_OWNER_PASSWORD owner password of a protected file\n";

// ---- JSON values with sorted keys ----------------------------------------------------------------

struct JValue {
    enum Kind { Scalar, Object, Array };
    // The kind alone decides what Write prints, and a value nobody touched prints as null.
    Kind kind = Scalar;
    std::string scalar = "null";               // already written: number, string, true/false/null
    std::map<std::string, JValue> members;     // sorted by key
    std::vector<JValue> items;

    // Asking for a key makes the value an object and creates a missing member as null, so even a
    // lookup adds to the output. References returned here stay valid while further keys are added,
    // because std::map does not move its nodes; Word and AddLink rely on that.
    JValue& operator[](const std::string& key) {
        kind = Object;
        return members[key];
    }
    // Turns the value into an array on the first push, which lets v["start"].push(...) work on a
    // member that did not exist. A list that may end up with no items has to begin as
    // EmptyArray(), or it would print as null instead of [].
    void push(JValue v) {
        kind = Array;
        items.push_back(std::move(v));
    }
};

// The text reaches the output as it stands, so the caller must hand over finished JSON, with
// strings already quoted and escaped.
JValue Raw(std::string text) {
    JValue v;
    v.scalar = std::move(text);
    return v;
}

JValue Num(double value) {
    if (!std::isfinite(value)) return Raw("null");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    std::string s = buf;
    // Compared as text, after rounding, so small negatives are caught as well: -0.004 is written
    // as "-0.00" and becomes "0.00", while -0.01 keeps its sign.
    if (s == "-0.00") s = "0.00";
    return Raw(s);
}

JValue Int(long long value) { return Raw(std::to_string(value)); }

JValue Bool(bool value) { return Raw(value ? "true" : "false"); }

JValue Str(const std::string& utf8) {
    std::string out = "\"";
    // The bytes are read as unsigned char so that those of multi-byte UTF-8 characters, 0x80 and
    // up, do not turn negative and fall under the control character test below; they are copied
    // unchanged.
    for (unsigned char c : utf8) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += "\"";
    return Raw(out);
}

JValue WStr(const std::wstring& text) {
    std::string utf8;
    wstring_to_utf8string(text, utf8);
    return Str(utf8);
}

// For lists that may stay empty; a default JValue would print null in their place.
JValue EmptyArray() {
    JValue v;
    v.kind = JValue::Array;
    return v;
}

// Scalars and arrays of scalars on one line; objects one member a line.
void Write(std::string& out, const JValue& v, int indent) {
    // The caller has already written whatever stands before the value on its line, and adds the
    // comma or newline after it. The indent is the column of the closing bracket; members and
    // items sit one space deeper.
    if (v.kind == JValue::Scalar) {
        out += v.scalar;
        return;
    }
    const std::string pad(static_cast<size_t>(indent + 1), ' ');
    const std::string close(static_cast<size_t>(indent), ' ');
    if (v.kind == JValue::Array) {
        bool flat = true;
        // An empty array also counts as flat, but it is answered first below. A rectangle such as
        // [10.00, 20.00, 30.00, 40.00] stays on one line, while an array holding any object or
        // array is spread out.
        for (const JValue& item : v.items) flat = flat && item.kind == JValue::Scalar;
        if (v.items.empty()) {
            out += "[]";
            return;
        }
        if (flat) {
            out += "[";
            for (size_t i = 0; i < v.items.size(); ++i) {
                if (i > 0) out += ", ";
                out += v.items[i].scalar;
            }
            out += "]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < v.items.size(); ++i) {
            out += pad;
            Write(out, v.items[i], indent + 1);
            out += i + 1 < v.items.size() ? ",\n" : "\n";
        }
        out += close + "]";
        return;
    }
    if (v.members.empty()) {
        out += "{}";
        return;
    }
    out += "{\n";
    // Counts members already written, since a map iterator has no index; it is raised before the
    // comparison, so the last member gets no comma.
    size_t i = 0;
    for (const auto& [key, member] : v.members) {
        // The key passes through Str as well, which quotes and escapes it like any other string.
        out += pad + Str(key).scalar + ": ";
        Write(out, member, indent + 1);
        out += ++i < v.members.size() ? ",\n" : "\n";
    }
    out += close + "}";
}

// ---- The page model as JSON ----------------------------------------------------------------------

using namespace nsPDFData;

// Printed as x, y, width, height, the same order that --area takes.
JValue Rect(const CLayout& l) {
    JValue v;
    v.push(Num(l.pos.x));
    v.push(Num(l.pos.y));
    v.push(Num(l.siz.sx));
    v.push(Num(l.siz.sy));
    return v;
}

JValue Colour(const CColor& c) {
    JValue v;
    v.push(Num(c.r));
    v.push(Num(c.g));
    v.push(Num(c.b));
    v.push(Num(c.a));
    return v;
}

JValue Floats(const std::vector<float>& values) {
    JValue v = EmptyArray();
    for (float f : values) v.push(Num(f));
    return v;
}

void AddLink(JValue& v, const CHyperLink& link) {
    // A negative kind means there is no link, and then the "link" key is left out altogether
    // instead of being printed as null.
    if (link.m_iKind < 0) return;
    JValue& l = v["link"];
    l["kind"] = Int(link.m_iKind);
    l["address"] = WStr(link.m_wstrAddress);
    l["bookmark"] = Int(link.m_nBookmarkId);
}

JValue Word(const CTextWord& w) {
    JValue v;
    v["type"] = Str("word");
    v["text"] = WStr(w.m_wstrText);
    v["rect"] = Rect(w.m_layout);
    v["seq"] = Int(w.m_iTextSeq);
    v["colour"] = Colour(w.m_textColor);
    const CFont& f = w.m_font;
    JValue& font = v["font"];
    font["name"] = WStr(f.m_wstrName);
    font["pdfName"] = WStr(f.m_wstrPdfFontName);
    font["size"] = Num(f.m_fSize);
    font["bold"] = Bool(f.m_bBold);
    font["italic"] = Bool(f.m_bItalic);
    // One number carries both the flag and the style: 0 when the flag is off, whatever style value
    // is still stored beside it. Strike works the same way.
    font["underline"] = Int(f.m_bUnderLine ? f.m_iUnderLineType : 0);
    font["strike"] = Int(f.m_bStrike ? f.m_iStrikeType : 0);
    AddLink(v, w.m_link);
    return v;
}

// Declared ahead because the two call each other: a table prints its cells' content through Text,
// and Text hands a table found in the tree back to Table.
JValue Text(const CTextBase* t);

JValue Table(const CLogicTable& table) {
    JValue v;
    v["type"] = Str("table");
    v["rect"] = Rect(table.m_layout);
    // Bounds are the edges, so there is one more of them than rows: 4 bounds give 3 rows. The
    // empty case is tested first because size() - 1 on an unsigned zero would wrap to a huge
    // number.
    const size_t rows = table.m_vecRowBounds.empty() ? 0 : table.m_vecRowBounds.size() - 1;
    const size_t cols = table.m_vecColBounds.empty() ? 0 : table.m_vecColBounds.size() - 1;
    v["rows"] = Int(static_cast<long long>(rows));
    v["cols"] = Int(static_cast<long long>(cols));
    v["rowBounds"] = Floats(table.m_vecRowBounds);
    v["colBounds"] = Floats(table.m_vecColBounds);
    v["borderThickness"] = Num(table.m_fBorderThickness);
    JValue cells = EmptyArray();
    for (const CLogicUnitCell* cell : table.m_vecCells) {
        if (cell == nullptr) continue;
        JValue c;
        // Both corners are written as row, then column.
        c["start"].push(Int(cell->m_startCell.m_iRowNum));
        c["start"].push(Int(cell->m_startCell.m_iColNum));
        c["end"].push(Int(cell->m_endCell.m_iRowNum));
        c["end"].push(Int(cell->m_endCell.m_iColNum));
        const CUnitCellBorderAttributes& b = cell->m_attributes.m_borderAttr;
        // Border widths left, top, right, bottom; the fill only when it shows.
        c["borders"].push(Num(b.m_fLeftWidth));
        c["borders"].push(Num(b.m_fTopWidth));
        c["borders"].push(Num(b.m_fRightWidth));
        c["borders"].push(Num(b.m_fBottomWidth));
        if (cell->m_attributes.m_fillAttr.m_fillColor.a > 0.0) c["fill"] = Colour(cell->m_attributes.m_fillAttr.m_fillColor);
        // A cell without content prints null here, since Text accepts a null pointer.
        c["content"] = Text(cell->m_pContent);
        AddLink(c, cell->m_link);
        cells.push(std::move(c));
    }
    v["cells"] = std::move(cells);
    return v;
}

JValue Text(const CTextBase* t) {
    // Indexed by the numeric value of m_type, so the order must follow that enum. Words and tables
    // return before the lookup; their entries only hold the places of the names after them.
    static const char* const kNames[] = {"word", "line", "section", "table", "block", "flow", "page"};
    if (t == nullptr) return Raw("null");
    if (t->m_type == CTextBase::emWord) return Word(*static_cast<const CTextWord*>(t));
    if (t->m_type == CTextBase::emTable) return Table(*static_cast<const CLogicTable*>(t));
    const int type = static_cast<int>(t->m_type);
    JValue v;
    v["type"] = Str(type >= 0 && type <= 6 ? kNames[type] : "unknown");
    v["rect"] = Rect(t->m_layout);
    // Must come before the cast below: a page is not read as a CTextLine, and only its type and
    // rectangle are printed.
    if (type == CTextBase::emPage) return v;
    // The cast is unchecked, so whatever type gets this far has to be laid out as a CTextLine. A
    // new kind of node that is not one needs its own return above.
    const auto* line = static_cast<const CTextLine*>(t);
    v["seq"] = Int(line->m_iTextSeq);
    if (type == CTextBase::emSection) {
        // The paragraph format the paragraph pass gave the section.
        v["blank"] = Bool(line->m_bBlank);
        v["listItem"] = Bool(line->m_bListItem);
        v["compress"] = Bool(line->m_bCompress);
        v["spaceBefore"] = Num(line->m_fSpaceBefore);
        v["spaceAfter"] = Num(line->m_fSpaceAfter);
        v["leftIndent"] = Num(line->m_fLeftIndent);
        v["rightIndent"] = Num(line->m_fRightIndent);
        v["firstLineIndent"] = Num(line->m_fFirstLineIndent);
        v["lineMode"] = Int(line->m_lineMode);
        v["lineSpacing"] = Num(line->m_fLineSpacing);
    }
    // Children and words are left out when empty, unlike the cells of a table, which print as [].
    if (!line->m_lstChildren.empty()) {
        JValue children = EmptyArray();
        // Recurses to the leaves, and a null entry prints as null, so positions in the array match
        // positions in the list.
        for (const CTextBase* c : line->m_lstChildren) children.push(Text(c));
        v["children"] = std::move(children);
    }
    if (!line->m_lstWords.empty()) {
        JValue words = EmptyArray();
        for (const CTextBase* w : line->m_lstWords) words.push(Text(w));
        v["words"] = std::move(words);
    }
    return v;
}

JValue Grid(const CGrid& grid) {
    JValue v;
    v["page"] = Int(grid.m_pageNum);
    v["rect"] = Rect(grid.m_layout);
    JValue hori = EmptyArray();
    // Each rule is reduced to the one coordinate that places it in the grid: y for a horizontal
    // line, x for a vertical one.
    for (const CLineObject* l : grid.m_lstHoriLines) hori.push(Num(l->m_tableLine.m_ruleLayout.pos.y));
    JValue vert = EmptyArray();
    for (const CLineObject* l : grid.m_lstVertLines) vert.push(Num(l->m_tableLine.m_ruleLayout.pos.x));
    v["horiLines"] = std::move(hori);
    v["vertLines"] = std::move(vert);
    // A grid for which no logical table was made still prints its lines, with null here.
    v["table"] = grid.m_pLogicTable != nullptr ? Table(*grid.m_pLogicTable) : Raw("null");
    return v;
}

JValue Graphic(const CGraphicsLine& g) {
    JValue v;
    v["rect"] = Rect(g.m_bounds);
    v["cmd"] = Int(g.m_iCommandSeq);
    v["filled"] = Bool(g.m_bFilled);
    if (g.m_bFilled) v["fill"] = Colour(g.m_fillColor);
    v["clipped"] = Bool(g.m_bClipped);
    v["visible"] = Bool(g.m_bVisible);
    JValue segments = EmptyArray();
    for (const CLineObject* s : g.m_vecSegments) {
        JValue seg;
        seg["curve"] = Bool(s->m_bCurve);
        seg["from"].push(Num(s->m_ptStart.x));
        seg["from"].push(Num(s->m_ptStart.y));
        seg["to"].push(Num(s->m_ptEnd.x));
        seg["to"].push(Num(s->m_ptEnd.y));
        // A segment without a stroke has neither "stroke" nor "width", so a missing key tells it
        // apart from a stroke of width 0.00.
        if (s->m_bStroked) {
            seg["stroke"] = Colour(s->m_strokeColor);
            seg["width"] = Num(s->m_fWidth);
        }
        segments.push(std::move(seg));
    }
    v["segments"] = std::move(segments);
    return v;
}

JValue Image(const CImage& image) {
    JValue v;
    v["rect"] = Rect(image.m_layout);
    v["cmd"] = Int(image.m_iCommandSeq);
    v["pixels"].push(Num(image.m_fPixelWidth));
    v["pixels"].push(Num(image.m_fPixelHeight));
    v["inClip"] = Bool(image.m_iInClip != 0);
    // True when there is either a positive byte count or a path to a JPEG. The path itself is not
    // printed, as it may differ from run to run.
    v["jpeg"] = Bool(image.m_nByteCount > 0 || !image.m_strJpegPath.empty());
    AddLink(v, image.m_link);
    return v;
}

// Puts the whole tree of one page together. Its lists are present even when empty, so scripts can
// read the keys without testing for them. The grids in areas are only read here and remain the
// caller's.
JValue Page(int pageNum, const CTextPage& page, const std::vector<CGrid*>& areas) {
    JValue v;
    v["page"] = Int(pageNum);
    v["rect"] = Rect(page.m_layout);
    JValue texts = EmptyArray();
    for (const CTextBase* t : page.m_lstTexts) texts.push(Text(t));
    v["texts"] = std::move(texts);
    JValue boxes = EmptyArray();
    for (const CTextBox* box : page.m_vecTextBoxes) {
        // Null boxes, tables, graphics and images are skipped, so an index in the output can be
        // lower than the index in the page's own list.
        if (box == nullptr) continue;
        JValue b;
        b["rect"] = Rect(box->m_layout);
        b["rotation"] = Int(box->m_iRotation);
        b["content"] = Text(box->m_pContent);
        boxes.push(std::move(b));
    }
    v["textboxes"] = std::move(boxes);
    JValue tables = EmptyArray();
    for (const CGrid* grid : page.m_vecTables)
        if (grid != nullptr) tables.push(Grid(*grid));
    v["tables"] = std::move(tables);
    JValue userAreas = EmptyArray();
    // No null test is needed, as main fills this list only from MakeAreaGrid, which returns a new
    // grid.
    for (const CGrid* grid : areas) userAreas.push(Grid(*grid));
    v["areas"] = std::move(userAreas);
    JValue graphics = EmptyArray();
    for (const CGraphicsLine* g : page.m_vecGraphics)
        if (g != nullptr) graphics.push(Graphic(*g));
    v["graphics"] = std::move(graphics);
    JValue images = EmptyArray();
    for (const CImage* image : page.m_lstImages)
        if (image != nullptr) images.push(Image(*image));
    v["images"] = std::move(images);
    // Only the number of links is printed, not their content.
    v["incomingLinks"] = Int(static_cast<long long>(page.m_lstLinks.size()));
    return v;
}

// ---- Arguments -----------------------------------------------------------------------------------

struct Area {
    int page = 0;
    CLayout rect;
};

// The defaults here are repeated in kUsage, so change both together.
struct Options {
    int type = 1;
    int wordOption = 1;
    std::string pages = "All";
    std::vector<Area> areas;
    bool byData = false;
    bool minDivide = false;
    std::string input;
};

std::optional<float> ParseFloat(const std::string& text) {
    // Without this test an empty string would pass as 0: strtof reads nothing and leaves end on
    // the terminator, just as after a complete number.
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The whole text must be a number, so "12pt" is refused. strtof also reads "inf" and "nan" and
    // turns an overflow such as "1e99" into infinity; the finite test refuses all three.
    if (end == nullptr || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 1e6f) return std::nullopt;
    return value;
}

// PAGE:X,Y,W,H with a positive width and height.
std::optional<Area> ParseArea(const std::string& text) {
    // For example, "2:36,72,200,100" gives page 2 and a rectangle at x 36, y 72 that is 200 wide
    // and 100 high.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    Area area;
    // The document is not open yet, so the page is only held to a wide range here; main compares
    // it with the real page count later.
    std::optional<int> page = ParseInt(text.substr(0, colon), 1, 99999999);
    if (!page) return std::nullopt;
    area.page = *page;
    std::vector<float> values;
    size_t start = colon + 1;
    // Reads up to five values so that one too many is noticed: "1,2,3,4,5" ends with five and
    // fails the count below. A trailing comma leaves an empty last piece, which ParseFloat
    // refuses.
    while (values.size() < 5) {
        const size_t comma = text.find(',', start);
        std::optional<float> value = ParseFloat(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!value) return std::nullopt;
        values.push_back(*value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // Only the size must be positive; x and y may be zero or negative.
    if (values.size() != 4 || values[2] <= 0.0f || values[3] <= 0.0f) return std::nullopt;
    area.rect = CLayout(values[0], values[1], values[2], values[3]);
    return area;
}

// Returns an empty string on success, else the reason.
std::string ParseArguments(int argc, char** argv, Options& o, bool& help) {
    help = false;
    bool haveInput = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            // Ends parsing at once with no error, so later arguments are not checked. A bad
            // argument before --help is still reported, because the loop returns there first.
            help = true;
            return "";
        } else if (arg == "--type") {
            // The index moves on only when a value exists, so an option at the very end gives its
            // message instead of reading past the arguments.
            std::optional<int> v = hasValue ? ParseInt(argv[++i], 1, 13) : std::nullopt;
            if (!v || *v == emImage) return "--type takes 1-7 or 9-13";
            o.type = *v;
        } else if (arg == "--word-option") {
            std::optional<int> v = hasValue ? ParseInt(argv[++i], 1, 3) : std::nullopt;
            if (!v) return "--word-option takes 1, 2 or 3";
            o.wordOption = *v;
        } else if (arg == "--pages") {
            if (!hasValue) return "--pages takes a page list";
            // A repeated --pages replaces the earlier list, while --area adds up. Blanks are
            // dropped, so "1, 3-5" becomes "1,3-5".
            o.pages.clear();
            for (const char* c = argv[++i]; *c != '\0'; ++c)
                if (*c != ' ' && *c != '\t') o.pages += *c;
        } else if (arg == "--area") {
            std::optional<Area> area = hasValue ? ParseArea(argv[++i]) : std::nullopt;
            if (!area) return "--area takes PAGE:X,Y,W,H (points, width and height above 0)";
            o.areas.push_back(*area);
        } else if (arg == "--by-data") {
            o.byData = true;
        } else if (arg == "--min-divide") {
            o.minDivide = true;
        } else if (!arg.empty() && arg[0] == '-') {
            // Any argument with a leading dash that matched nothing above ends here, a lone "-"
            // included; a file whose name starts with a dash can be given as "./-name.pdf".
            return "unknown option " + arg;
        } else if (haveInput) {
            return "more than one input file";
        } else {
            o.input = arg;
            haveInput = true;
        }
    }
    if (!haveInput) return "no input file";
    return "";
}

// Reads a password from the environment and removes it there.
std::string TakePassword(const char* name) {
    const char* value = std::getenv(name);
    // Copied before unsetenv, since the pointer from getenv refers to the environment's own
    // storage. An unset variable gives an empty string.
    std::string password = value != nullptr ? value : "";
    unsetenv(name);
    return password;
}

// Whether a conversion of this type with velmora-convert's default options asks for tables.
bool TableRequest(EFileType type) {
    // False for XLSX, CSV and EPUB; main passes the answer to the reader as buildTables.
    return type != emXlsx && type != emCsv && type != emEpub;
}

int Fail(const std::string& reason) {
    std::fprintf(stderr, "velmora-dump: %s\n", reason.c_str());
    return 1;
}

// The grid of one user area as the page view builds it on its light capture of the page.
CGrid* MakeAreaGrid(CTextPage* viewPage, const Area& area, bool byData, bool minDivide) {
    // The caller owns the grid and deletes it. Rectangle and page are set before the recognition,
    // which is given only the page, the grid and the two switches. In main the view page is
    // deleted before the grid is printed, so the grid must not point into it.
    CGrid* grid = new CGrid();
    grid->m_layout = area.rect;
    grid->m_pageNum = area.page;
    grid->m_gridType = 1;
    nsAnalysis::RecognizeTableArea(viewPage, grid, byData, minDivide);
    return grid;
}

}  // namespace

int main(int argc, char** argv) {
    // Taken before the arguments are looked at, so that the variables are gone from the
    // environment on the help and error paths too.
    std::string userPassword = TakePassword("VELMORA_USER_PASSWORD");
    std::string ownerPassword = TakePassword("VELMORA_OWNER_PASSWORD");

    Options options;
    bool help = false;
    const std::string error = ParseArguments(argc, argv, options, help);
    if (help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (!error.empty()) {
        std::fprintf(stderr, "velmora-dump: %s\n%s", error.c_str(), kUsage);
        return 1;
    }
    std::wstring input;
    if (!PathFromBytes(options.input, input)) return Fail("the input path is not valid UTF-8");

    // ParseArguments has already limited the number to 1-13 without emImage.
    const auto type = static_cast<EFileType>(options.type);
    // Measured as a conversion measures: the driver's text-metrics bridge.
    PDFCreator::getInstance();
    const GetStringWidthFunc measure = MeasureFunctionFor(type == emPptx);

    // One settings object serves all pages; the loop below changes only its area fields.
    nsPipeline::SReadSettings read;
    read.type = type;
    read.wordOption = static_cast<EWordOption>(options.wordOption);
    read.buildTables = TableRequest(type);
    read.byData = options.byData;
    read.minimunDivide = options.minDivide;
    read.measure = measure;
    read.fontCoverage = &GetFontCanTakeString;
    nsPipeline::CPageReader reader;
    const int pageCount = reader.Open(input, userPassword, ownerPassword, read);
    // Done as soon as Open has returned and ahead of both failure returns, so the strings are
    // overwritten whether or not the file opened.
    std::fill(userPassword.begin(), userPassword.end(), '\0');
    std::fill(ownerPassword.begin(), ownerPassword.end(), '\0');
    // Tested before the general negative case, which would otherwise hide the password reason.
    if (pageCount == -4) return Fail("wrong or missing password");
    if (pageCount < 0) return Fail("cannot open " + options.input);

    // The page list can be resolved only now, because "All" and the range checks need the page
    // count.
    std::vector<int32_t> pages;
    std::string pageError;
    if (!ParsePages(options.pages, pageCount, pages, pageError)) {
        reader.Close();
        return Fail(pageError);
    }
    // Checked before anything is printed, so a bad area leaves standard output empty rather than
    // holding half a document.
    for (const Area& area : options.areas) {
        if (area.page > pageCount) {
            reader.Close();
            return Fail("area page " + std::to_string(area.page) + " is beyond the document's " +
                        std::to_string(pageCount) + " page(s)");
        }
    }

    // The outer object is written by hand instead of as one JValue, so that each page can go out
    // as soon as it is read. The sorted order has to be kept by hand too: "pageCount" comes before
    // "pages" because 'C' sorts before 's'.
    std::string out = "{\n \"pageCount\": " + std::to_string(pageCount) + ",\n \"pages\": [";
    bool firstPage = true;
    for (int pageNum : pages) {
        std::vector<CGrid*> areas;
        bool hasAreas = false;
        // An area on a page that is not in the --pages list is never built or printed.
        for (const Area& area : options.areas) hasAreas = hasAreas || area.page == pageNum;
        if (hasAreas) {
            // A separate recognition of the page, used only to build the grids and then dropped;
            // the tree that is printed comes from the Read call below.
            CTextPage* viewPage = nsPipeline::RecognizePage(reader, pageNum, read);
            for (const Area& area : options.areas)
                if (area.page == pageNum)
                    areas.push_back(MakeAreaGrid(viewPage, area, options.byData, options.minDivide));
            delete viewPage;
        }
        read.imageAreas.clear();
        // Shares the grid pointers with areas, which stays responsible for deleting them after the
        // page is printed.
        read.tableAreas = areas;
        // With areas, tables only inside them, as when the user drew areas on a page.
        read.customizedTable = hasAreas;
        CTextPage* page = reader.Read(pageNum, read);

        std::string text;
        // The indent of 2 matches the two spaces put before each page below, so the closing brace
        // lines up with the opening one.
        Write(text, Page(pageNum, *page, areas), 2);
        out += (firstPage ? "\n  " : ",\n  ") + text;
        firstPage = false;
        // Printed and cleared page by page, so the text held in memory does not grow with the
        // number of pages.
        std::fputs(out.c_str(), stdout);
        out.clear();

        // Cleared before the grids are deleted, as read lives on into the next page and would
        // otherwise carry dangling pointers into it.
        read.tableAreas.clear();
        for (CGrid* grid : areas) delete grid;
    }
    // With no page printed the bracket is closed on the same line, giving []; otherwise it goes on
    // a line of its own.
    out += firstPage ? "]\n}\n" : "\n ]\n}\n";
    std::fputs(out.c_str(), stdout);
    reader.Close();
    // Buffered output that cannot be written, on a full disk for example, shows up here and turns
    // the exit status into 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
