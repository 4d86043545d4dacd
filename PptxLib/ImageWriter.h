#pragma once
// Picture shapes: a page picture becomes a p:pic placed at its page rectangle, its JPEG bytes a media
// part of the package, and its link a click action.

#include <cstdint>
#include <string>

#include "PptxLib/PptxUnits.h"

namespace nsPDFData {
class CImage;
}

namespace PptxWriter {

class CSlideJumps;

class CImageWriter {
public:
    struct ImageInputObj {
        int64_t shapeId = 0;     // the picture's shape id
        int64_t mediaIndex = 0;  // its media number: ppt/media/<mediaIndex>image.jpeg
    };

    // The p:pic fragment, after writing the media part and appending the link (when the picture has
    // a usable one) and the image to the relation list. A picture without bytes, or whose media part
    // could not be written, gives no shape and no relationship; mediaWritten tells the two apart.
    static std::wstring writeImage(const nsPDFData::CImage& image, ImageInputObj input,
                                   SlideRelationList& slideRelations, const std::wstring& packageDir,
                                   const CSlideJumps& jumps, bool& mediaWritten);

    // Whether the picture has bytes to write.
    static bool HasImageData(const nsPDFData::CImage& image);
    // "ppt/media/<index>image.jpeg" inside the package.
    static std::wstring MediaPartPath(const std::wstring& packageDir, int64_t mediaIndex);
};

}  // namespace PptxWriter
