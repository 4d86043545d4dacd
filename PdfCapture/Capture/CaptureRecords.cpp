/*
 * Builds the line, graphic and image records of a page and keeps graphics findable by identifier.
 * A segment gets its box when it is pushed, while a graphic's box is computed only on request from
 * its end points. CGraphicList pairs the records with an index of positions, which append, take
 * and clear change together.
 */
#include "PdfCapture/Capture/CaptureRecords.h"

#include <algorithm>
#include <utility>

#include "PdfCapture/Capture/RectTests.h"

namespace nsCapture {

fz_line fz_new_line() {
    return fz_line{};
}

void fz_push_line(fz_graphic& graphic, fz_line line) {
    // A line from (10, 5) to (2, 5) with width 1 gets the box 2, 5, 11, 6.
    line.bbox.x0 = std::min(line.start.x, line.end.x);
    line.bbox.y0 = std::min(line.start.y, line.end.y);
    line.bbox.x1 = std::max(line.start.x, line.end.x) + line.width;
    line.bbox.y1 = std::max(line.start.y, line.end.y) + line.width;
    graphic.lines.push_back(line);
}

fz_graphic fz_new_graphic() {
    return fz_graphic{};
}

void fz_calculate_grap_bbox(fz_graphic& graphic) {
    if (graphic.lines.empty()) {
        return;
    }
    // Starting from a real point, not from zero, keeps the origin out of the box.
    float x0 = graphic.lines.front().start.x;
    float y0 = graphic.lines.front().start.y;
    float x1 = x0;
    float y1 = y0;
    for (const fz_line& line : graphic.lines) {
        for (const fz_point_f& p : {line.start, line.end}) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    }
    graphic.bbox.x0 = TruncToInt(x0);
    graphic.bbox.y0 = TruncToInt(y0);
    graphic.bbox.x1 = TruncToInt(x1);
    graphic.bbox.y1 = TruncToInt(y1);
}

cd_image cd_new_image() {
    return cd_image{};
}

fz_graphic* fz_find_graphic(std::vector<fz_graphic>& chain, int64_t id) {
    auto it = std::find_if(chain.begin(), chain.end(), [id](const fz_graphic& g) { return g.id == id; });
    return it == chain.end() ? nullptr : &*it;
}

const fz_graphic* fz_find_graphic(const std::vector<fz_graphic>& chain, int64_t id) {
    auto it = std::find_if(chain.begin(), chain.end(), [id](const fz_graphic& g) { return g.id == id; });
    return it == chain.end() ? nullptr : &*it;
}

void CGraphicList::append(fz_graphic graphic) {
    // The size before the push is the new record's position; emplace ignores a repeated
    // identifier, so the first record stays the one found.
    m_firstById.emplace(graphic.id, items.size());
    items.push_back(std::move(graphic));
}

void CGraphicList::append(std::vector<fz_graphic>&& chain) {
    // No reserve here: an exact reserve per path would defeat the vector's geometric growth.
    for (fz_graphic& graphic : chain) {
        append(std::move(graphic));
    }
    chain.clear();
}

// The pointer goes into items, so a later append may invalidate it.
fz_graphic* CGraphicList::find(int64_t id) {
    auto it = m_firstById.find(id);
    return it == m_firstById.end() ? nullptr : &items[it->second];
}

std::vector<fz_graphic> CGraphicList::take() {
    std::vector<fz_graphic> out = std::move(items);
    // The index must go too, or find would use positions of records already handed over.
    clear();
    return out;
}

void CGraphicList::clear() {
    items.clear();
    m_firstById.clear();
}

}  // namespace nsCapture
