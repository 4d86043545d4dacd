#include "Platform/FontMetrics.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Common/CommonFunction/StringConvert.h"

namespace nsFontMetrics {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

char32_t ValidCodePoint(wchar_t wc) {
    const auto c = static_cast<uint32_t>(wc);
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    return c;
}

// Everything a measurement needs from one face, read once and never changed afterwards, so any
// number of threads can read it without a lock (FreeType faces themselves are not thread-safe).
struct LoadedFace {
    FaceFile file;
    int unitsPerEm = 0;
    int64_t lineUnits = 0;                          // ascender - descender + line gap
    // The BMP's glyphs in blocks of 256 characters, only for the blocks the face covers: a face
    // covers a few blocks, and a full table would be 256 KB to clear per face.
    std::vector<uint32_t> bmpBlock = std::vector<uint32_t>(kBmpBlocks, kNoBlock);  // index into bmpGlyph
    std::vector<uint32_t> bmpGlyph;                 // glyph of each character of each block, 0 = none
    std::unordered_map<char32_t, uint32_t> astralGlyph;
    std::vector<int32_t> advance;                   // per glyph, font units

    static constexpr uint32_t kBmpBlocks = 256;
    static constexpr uint32_t kNoBlock = UINT32_MAX;

    uint32_t Glyph(char32_t c) const {
        if (c < 0x10000) {
            const uint32_t block = bmpBlock[c >> 8];
            return block == kNoBlock ? 0 : bmpGlyph[block + (c & 0xFF)];
        }
        auto it = astralGlyph.find(c);
        return it == astralGlyph.end() ? 0 : it->second;
    }
    void SetBmpGlyph(char32_t c, uint32_t glyph) {
        uint32_t& block = bmpBlock[c >> 8];
        if (block == kNoBlock) {
            block = static_cast<uint32_t>(bmpGlyph.size());
            bmpGlyph.resize(bmpGlyph.size() + 0x100, 0);
        }
        bmpGlyph[block + (c & 0xFF)] = glyph;
    }
    int64_t Advance(uint32_t glyph) const { return glyph < advance.size() ? advance[glyph] : advance[0]; }
};

int64_t LineUnits(FT_Face face) {
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (hhea != nullptr && (hhea->Ascender != 0 || hhea->Descender != 0))
        return int64_t{hhea->Ascender} - hhea->Descender + hhea->Line_Gap;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF) {
        if (os2->sTypoAscender != 0 || os2->sTypoDescender != 0)
            return int64_t{os2->sTypoAscender} - os2->sTypoDescender + os2->sTypoLineGap;
        return int64_t{os2->usWinAscent} + os2->usWinDescent;
    }
    return face->height;  // not an SFNT font: FreeType's own line height in font units
}

std::unique_ptr<LoadedFace> LoadFace(const FaceFile& file) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    std::unique_ptr<FT_LibraryRec_, FT_Error (*)(FT_Library)> libraryGuard(library, FT_Done_FreeType);

    FT_Face face = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) return nullptr;
    std::unique_ptr<FT_FaceRec_, FT_Error (*)(FT_Face)> faceGuard(face, FT_Done_Face);
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0 || face->num_glyphs <= 0) return nullptr;

    auto loaded = std::make_unique<LoadedFace>();
    loaded->file = file;
    loaded->unitsPerEm = face->units_per_EM;
    loaded->lineUnits = LineUnits(face);

    // FT_LOAD_NO_SCALE gives the advances in font units, the same for every size.
    std::vector<FT_Fixed> advances(static_cast<size_t>(face->num_glyphs));
    if (FT_Get_Advances(face, 0, static_cast<FT_UInt>(face->num_glyphs), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING,
                        advances.data()) != 0)
        return nullptr;
    loaded->advance.assign(advances.begin(), advances.end());

    FT_UInt glyph = 0;
    for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph != 0; c = FT_Get_Next_Char(face, c, &glyph)) {
        if (glyph >= loaded->advance.size()) continue;
        if (c < 0x10000)
            loaded->SetBmpGlyph(static_cast<char32_t>(c), glyph);
        else if (c <= 0x10FFFF)
            loaded->astralGlyph.emplace(static_cast<char32_t>(c), glyph);
    }
    return loaded;
}

// Process-wide cache: requests (family, traits) -> face, faces by file. Lookups share a lock;
// a miss matches and loads under a separate lock so that hits on other threads do not wait.
class Registry {
public:
    static Registry& Get() {
        // Never destroyed: a measurement may still run on another thread while the process exits.
        static Registry* registry = new Registry;
        return *registry;
    }

    const LoadedFace* Find(const std::wstring& family, bool bold, bool italic) {
        auto& requests = m_requests[(bold ? 1 : 0) + (italic ? 2 : 0)];
        {
            std::shared_lock<std::shared_mutex> read(m_lock);
            auto it = requests.find(family);
            if (it != requests.end()) return it->second;
        }
        std::lock_guard<std::mutex> loading(m_loadLock);
        {
            std::shared_lock<std::shared_mutex> read(m_lock);
            auto it = requests.find(family);
            if (it != requests.end()) return it->second;
        }
        const LoadedFace* found = nullptr;
        std::unique_ptr<LoadedFace> fresh;
        FaceFile file;
        std::string familyUtf8;
        wstring_to_utf8string(family, familyUtf8);
        if (MatchFaceFile(familyUtf8, bold, italic, file)) {
            auto known = m_faces.find({file.path, file.index});  // only changed under m_loadLock
            if (known != m_faces.end())
                found = known->second.get();
            else if ((fresh = LoadFace(file)))
                found = fresh.get();
        }
        std::unique_lock<std::shared_mutex> write(m_lock);
        if (fresh) m_faces.emplace(std::make_pair(file.path, file.index), std::move(fresh));
        requests.emplace(family, found);  // failures are remembered too
        return found;
    }

private:
    std::shared_mutex m_lock;
    std::mutex m_loadLock;
    std::unordered_map<std::wstring, const LoadedFace*> m_requests[4];
    std::map<std::pair<std::string, int>, std::unique_ptr<LoadedFace>> m_faces;
};

}  // namespace

void PrepareMeasuring(std::stop_token stop) {
    PrepareFaceMatching();
    // The families the font matcher gives the standard PDF fonts and unknown ones: most documents
    // are measured in these, and loading a face is a fontconfig match and a file read. Uprights
    // first: every document has them, fewer have the others.
    static const struct {
        const wchar_t* family;
        bool bold;
        bool italic;
    } kCommonFaces[] = {
        {L"Arial", false, false},         {L"Times New Roman", false, false}, {L"Courier New", false, false},
        {L"Arial", true, false},          {L"Times New Roman", true, false},  {L"Times New Roman", false, true},
        {L"Arial", false, true},          {L"Times New Roman", true, true},   {L"Arial", true, true},
        {L"Courier New", true, false},    {L"Courier New", false, true},      {L"Courier New", true, true},
    };
    for (const auto& face : kCommonFaces) {
        if (stop.stop_requested()) return;
        (void)Registry::Get().Find(face.family, face.bold, face.italic);
    }
}

bool MeasureText(const std::wstring& family, double size, bool bold, bool italic, const std::wstring& text,
                 double& width, double& height) {
    width = 0;
    height = 0;
    if (!std::isfinite(size) || size <= 0) return false;
    const LoadedFace* face = Registry::Get().Find(family, bold, italic);
    if (face == nullptr) return false;

    int64_t units = 0;
    for (wchar_t wc : text) units += face->Advance(face->Glyph(ValidCodePoint(wc)));
    // A character outside the BMP is two UTF-16 units but one glyph: its advance counts once.
    width = static_cast<double>(units) * size / face->unitsPerEm;
    height = static_cast<double>(face->lineUnits) * size / face->unitsPerEm;
    return true;
}

int CountCoveredUnits(const std::wstring& family, const std::wstring& text) {
    const LoadedFace* face = Registry::Get().Find(family, false, false);
    if (face == nullptr) return -1;
    int count = 0;
    for (wchar_t wc : text) {
        const char32_t c = ValidCodePoint(wc);
        if (face->Glyph(c) != 0) count += c >= 0x10000 ? 2 : 1;
    }
    return count;
}

bool FindFaceFile(const std::wstring& family, bool bold, bool italic, FaceFile& out) {
    out = FaceFile();
    const LoadedFace* face = Registry::Get().Find(family, bold, italic);
    if (face == nullptr) return false;
    out = face->file;
    return true;
}

}  // namespace nsFontMetrics
