#include "PdfCapture/Fonts/GlyphNamePatch.h"

#include <cstring>
#include <memory>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "PdfCapture/Capture/MuTry.h"

namespace nsCapture {

namespace {

// Nesting of forms, patterns and Type 3 resources followed; deeper content is left unpatched rather
// than risking the stack on a hostile file.
constexpr int kMaxDepth = 64;

constexpr uint16_t kReplacement = 0xFFFD;

// One font entry found on the page, with the resources it was found in. Both are kept references.
struct sFontRef {
    pdf_obj* font;
    pdf_obj* rdb;
};

// The resource walk runs under one engine guard. Its frames hold only plain pointers, so an engine
// error can jump over them; the containers it fills belong to the caller.
struct sWalk {
    fz_context* ctx;
    std::vector<sFontRef>* fonts;
    std::unordered_set<int>* visited;  // object numbers of indirect objects already walked
};

// Direct objects cannot form cycles; indirect ones are walked once.
bool FirstVisit(sWalk* w, pdf_obj* obj) {
    if (!pdf_is_indirect(w->ctx, obj)) {
        return true;
    }
    return w->visited->insert(pdf_to_num(w->ctx, obj)).second;
}

void WalkResources(sWalk* w, pdf_obj* res, int depth);

bool IsSimpleFontType(fz_context* ctx, pdf_obj* subtype) {
    return pdf_name_eq(ctx, subtype, PDF_NAME(Type1)) || pdf_name_eq(ctx, subtype, PDF_NAME(TrueType)) ||
           pdf_name_eq(ctx, subtype, PDF_NAME(Type3)) || pdf_name_eq(ctx, subtype, PDF_NAME(MMType1));
}

// Only simple fonts are collected: composite fonts are never loaded here, so the pre-pass costs
// nothing for them.
void AddFont(sWalk* w, pdf_obj* fontRef, pdf_obj* rdb, int depth) {
    fz_context* ctx = w->ctx;
    if (!pdf_is_dict(ctx, fontRef) || !FirstVisit(w, fontRef)) {
        return;
    }
    pdf_obj* subtype = pdf_dict_get(ctx, fontRef, PDF_NAME(Subtype));
    if (!IsSimpleFontType(ctx, subtype)) {
        return;
    }
    w->fonts->push_back(sFontRef{pdf_keep_obj(ctx, fontRef), pdf_keep_obj(ctx, rdb)});
    if (pdf_name_eq(ctx, subtype, PDF_NAME(Type3))) {
        WalkResources(w, pdf_dict_get(ctx, fontRef, PDF_NAME(Resources)), depth + 1);
    }
}

// A content stream with resources of its own: a form, an appearance stream, a soft-mask group.
void WalkStream(sWalk* w, pdf_obj* stm, int depth) {
    if (!pdf_is_dict(w->ctx, stm) || !FirstVisit(w, stm)) {
        return;
    }
    WalkResources(w, pdf_dict_get(w->ctx, stm, PDF_NAME(Resources)), depth + 1);
}

void WalkResources(sWalk* w, pdf_obj* res, int depth) {
    fz_context* ctx = w->ctx;
    if (depth > kMaxDepth || !pdf_is_dict(ctx, res) || !FirstVisit(w, res)) {
        return;
    }

    pdf_obj* fonts = pdf_dict_get(ctx, res, PDF_NAME(Font));
    int n = pdf_dict_len(ctx, fonts);
    for (int i = 0; i < n; ++i) {
        AddFont(w, pdf_dict_get_val(ctx, fonts, i), res, depth);
    }

    pdf_obj* xobjects = pdf_dict_get(ctx, res, PDF_NAME(XObject));
    n = pdf_dict_len(ctx, xobjects);
    for (int i = 0; i < n; ++i) {
        pdf_obj* xobj = pdf_dict_get_val(ctx, xobjects, i);
        if (pdf_name_eq(ctx, pdf_dict_get(ctx, xobj, PDF_NAME(Subtype)), PDF_NAME(Form))) {
            WalkStream(w, xobj, depth);
        }
    }

    pdf_obj* patterns = pdf_dict_get(ctx, res, PDF_NAME(Pattern));
    n = pdf_dict_len(ctx, patterns);
    for (int i = 0; i < n; ++i) {
        pdf_obj* pattern = pdf_dict_get_val(ctx, patterns, i);
        if (pdf_dict_get_int(ctx, pattern, PDF_NAME(PatternType)) == 1) {  // tiling: has content
            WalkStream(w, pattern, depth);
        }
    }

    pdf_obj* states = pdf_dict_get(ctx, res, PDF_NAME(ExtGState));
    n = pdf_dict_len(ctx, states);
    for (int i = 0; i < n; ++i) {
        pdf_obj* state = pdf_dict_get_val(ctx, states, i);
        pdf_obj* smask = pdf_dict_get(ctx, state, PDF_NAME(SMask));
        if (pdf_is_dict(ctx, smask)) {
            WalkStream(w, pdf_dict_get(ctx, smask, PDF_NAME(G)), depth);
        }
        pdf_obj* font = pdf_dict_get(ctx, state, PDF_NAME(Font));  // [font size]
        if (pdf_is_array(ctx, font)) {
            AddFont(w, pdf_array_get(ctx, font, 0), res, depth);
        }
    }
}

// An appearance entry (/N, /R or /D): one stream, or a dictionary of streams by state.
void WalkAppearance(sWalk* w, pdf_obj* entry) {
    fz_context* ctx = w->ctx;
    if (pdf_is_stream(ctx, entry)) {
        WalkStream(w, entry, 0);
        return;
    }
    int n = pdf_dict_len(ctx, entry);
    for (int i = 0; i < n; ++i) {
        pdf_obj* stm = pdf_dict_get_val(ctx, entry, i);
        if (pdf_is_stream(ctx, stm)) {
            WalkStream(w, stm, 0);
        }
    }
}

void WalkPage(sWalk* w, pdf_page* page) {
    fz_context* ctx = w->ctx;
    WalkResources(w, pdf_page_resources(ctx, page), 0);
    pdf_obj* annots = pdf_dict_get(ctx, page->obj, PDF_NAME(Annots));
    int n = pdf_array_len(ctx, annots);
    for (int i = 0; i < n; ++i) {
        pdf_obj* ap = pdf_dict_get(ctx, pdf_array_get(ctx, annots, i), PDF_NAME(AP));
        WalkAppearance(w, pdf_dict_get(ctx, ap, PDF_NAME(N)));
        WalkAppearance(w, pdf_dict_get(ctx, ap, PDF_NAME(R)));
        WalkAppearance(w, pdf_dict_get(ctx, ap, PDF_NAME(D)));
    }
}

// The 256 glyph names of a simple font as the engine's loader saw them: the base encoding (named,
// or the standard one implied for a font that is neither embedded nor symbolic), the differences,
// and for codes still without a name the font program's own name of the glyph the code shows.
struct sFontNames {
    const char* names[kGlyphNameCodes];
    char builtin[kGlyphNameCodes][32];
    bool simple;
};

void ApplyDifferences(fz_context* ctx, pdf_obj* diff, const char** names) {
    int n = pdf_array_len(ctx, diff);
    int code = 0;
    for (int i = 0; i < n; ++i) {
        pdf_obj* item = pdf_array_get(ctx, diff, i);
        if (pdf_is_int(ctx, item)) {
            code = pdf_to_int(ctx, item);
        } else if (pdf_is_name(ctx, item) && code >= 0 && code < kGlyphNameCodes) {
            names[code++] = pdf_to_name(ctx, item);
        }
    }
}

void AddBuiltinNames(fz_context* ctx, pdf_font_desc* desc, sFontNames* out) {
    if (desc->font == nullptr || desc->cid_to_gid == nullptr) {
        return;
    }
    FT_Face face = static_cast<FT_Face>(fz_font_ft_face(ctx, desc->font));
    if (face == nullptr) {
        return;
    }
    // The engine's own FreeType lock; called directly because its inline wrapper needs debug
    // symbols the distribution's library leaves out.
    ctx->locks.lock(ctx->locks.user, FZ_LOCK_FREETYPE);
    for (int code = 0; code < kGlyphNameCodes; ++code) {
        if (out->names[code] != nullptr || static_cast<size_t>(code) >= desc->cid_to_gid_len) {
            continue;
        }
        unsigned int gid = desc->cid_to_gid[code];
        if (gid == 0) {
            continue;
        }
        if (FT_HAS_GLYPH_NAMES(face)) {
            if (FT_Get_Glyph_Name(face, gid, out->builtin[code], sizeof out->builtin[code]) == 0 &&
                out->builtin[code][0] != '\0') {
                out->names[code] = out->builtin[code];
            }
        } else {
            out->names[code] = fz_glyph_name_from_win_ansi[code];
        }
    }
    ctx->locks.unlock(ctx->locks.user, FZ_LOCK_FREETYPE);
}

void CollectNames(fz_context* ctx, pdf_obj* fontRef, pdf_font_desc* desc, sFontNames* out) {
    std::memset(out, 0, sizeof *out);
    pdf_obj* subtype = pdf_dict_get(ctx, fontRef, PDF_NAME(Subtype));
    const bool type3 = pdf_name_eq(ctx, subtype, PDF_NAME(Type3));
    // Fonts the loader turned into something else (a CJK workaround) have no 256-entry table.
    if (!IsSimpleFontType(ctx, subtype) || desc->cid_to_ucs == nullptr ||
        desc->cid_to_ucs_len != kGlyphNameCodes) {
        return;
    }
    out->simple = true;

    const bool impliedStandard = !type3 && !desc->is_embedded && (desc->flags & 4) == 0;
    pdf_obj* encoding = pdf_dict_get(ctx, fontRef, PDF_NAME(Encoding));
    if (pdf_is_name(ctx, encoding)) {
        pdf_load_encoding(out->names, pdf_to_name(ctx, encoding));
    } else if (pdf_is_dict(ctx, encoding)) {
        pdf_obj* base = pdf_dict_get(ctx, encoding, PDF_NAME(BaseEncoding));
        if (pdf_is_name(ctx, base)) {
            pdf_load_encoding(out->names, pdf_to_name(ctx, base));
        } else if (impliedStandard) {
            pdf_load_encoding(out->names, "StandardEncoding");
        }
        ApplyDifferences(ctx, pdf_dict_get(ctx, encoding, PDF_NAME(Differences)), out->names);
    } else if (encoding == nullptr && impliedStandard) {
        pdf_load_encoding(out->names, "StandardEncoding");
    }

    if (!type3) {
        AddBuiltinNames(ctx, desc, out);
    }
}

void DropFontRefs(fz_context* ctx, std::vector<sFontRef>& fonts) {
    for (sFontRef& ref : fonts) {
        pdf_drop_obj(ctx, ref.font);
        pdf_drop_obj(ctx, ref.rdb);
    }
    fonts.clear();
}

}  // namespace

CGlyphNameMapping::~CGlyphNameMapping() {
    Reset();
}

void CGlyphNameMapping::Reset() {
    fz_context* ctx = m_ctx;
    for (pdf_font_desc* desc : m_vecKept) {
        MuTry(ctx, [ctx, desc]() noexcept { pdf_drop_font(ctx, desc); });
    }
    m_vecKept.clear();
    m_patched.clear();
    m_fontFlags.clear();
    m_decision.Reset();
}

bool CGlyphNameMapping::IsFlagged(const fz_font* font) const {
    auto it = m_fontFlags.find(font);
    return it != m_fontFlags.end() && it->second;
}

int CGlyphNameMapping::CaptureUnicode(const fz_font* font, int ucs) const {
    if (ucs == kReplacement && IsPatched(font)) {
        return 0;
    }
    return ucs;
}

int CGlyphNameMapping::PatchPageFonts(pdf_document* doc, pdf_page* page) {
    fz_context* ctx = m_ctx;
    if (ctx == nullptr || doc == nullptr || page == nullptr) {
        return FZ_ERROR_GENERIC;
    }
    std::vector<sFontRef> fonts;
    std::unordered_set<int> visited;
    sWalk walk{ctx, &fonts, &visited};
    sWalk* w = &walk;
    int code = MuTry(ctx, [w, page]() noexcept { WalkPage(w, page); });

    for (const sFontRef& ref : fonts) {
        PatchFont(doc, ref.font, ref.rdb);
    }
    DropFontRefs(ctx, fonts);
    return code;
}

void CGlyphNameMapping::PatchFont(pdf_document* doc, pdf_obj* fontRef, pdf_obj* rdb) {
    fz_context* ctx = m_ctx;
    pdf_font_desc* desc = nullptr;
    pdf_font_desc** pdesc = &desc;
    // The same call the interpreter makes, so both get the one descriptor the store holds for it.
    int code = MuTry(ctx, [ctx, doc, rdb, fontRef, pdesc]() noexcept {
        *pdesc = pdf_load_font(ctx, doc, rdb, fontRef);
    });
    if (code != 0 || desc == nullptr) {
        return;
    }
    if (m_patched.count(desc) != 0) {
        MuTry(ctx, [ctx, desc]() noexcept { pdf_drop_font(ctx, desc); });
        return;
    }

    auto names = std::make_unique<sFontNames>();
    sFontNames* out = names.get();
    code = MuTry(ctx, [ctx, fontRef, desc, out]() noexcept { CollectNames(ctx, fontRef, desc, out); });
    if (code != 0 || !out->simple) {
        MuTry(ctx, [ctx, desc]() noexcept { pdf_drop_font(ctx, desc); });
        return;
    }

    sGlyphNameTable table;
    BuildGlyphNameTable(out->names, m_decision, table);
    for (int c = 0; c < kGlyphNameCodes; ++c) {
        // A name that no rule reads keeps what the engine made of it, when that is a character: the
        // engine also reads suffixed names ("A.sc") and ligature names that the rules leave alone.
        if (table.undecoded[c] && desc->cid_to_ucs[c] != kReplacement) {
            continue;
        }
        desc->cid_to_ucs[c] = table.ucs[c];
    }

    m_vecKept.push_back(desc);
    m_patched.insert(desc);
    m_fontFlags[desc->font] = table.flagged;
}

}  // namespace nsCapture
