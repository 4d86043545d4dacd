#pragma once
// One slide: the slide part ppt/slides/slide<n>.xml and its relationships part, both written at once.
// Graphics and pictures stack in paint order, text blocks above them, floating boxes on top.

#include <cstdint>
#include <string>

#include "Common/BaseData/DataTypes.h"
#include "PptxLib/PptxUnits.h"

namespace nsPDFData {
class CTextPage;
}

namespace PptxWriter {

class CSlideJumps;

class CSlideWriter {
public:
    // Writes slide n. mediaIndex (last media number used) runs on across the document; shape ids
    // are handed out per slide from 2 (1 is the slide's group). False when a part or a media file
    // could not be written. The text is measured with measure, the job's callback.
    static bool getPageString(const nsPDFData::CTextPage& page, const std::wstring& packageDir, int64_t& mediaIndex,
                              int n, const CSlideJumps& jumps, GetStringWidthFunc measure);

    // The slide part's text for the shape fragments given.
    static std::wstring SlidePart(const std::wstring& shapes);
    // The slide relationships part for the list.
    static std::wstring RelationshipsPart(const SlideRelationList& relations);
};

}  // namespace PptxWriter
