#pragma once
// Pictures of a page: the JPEG goes into the package, the body gets a VML picture shape that names
// the picture's relationship.

#include <string>

#include "DocxLib/DocxGenerate/DocxRelationships.h"

namespace nsPDFData {
class CImage;
}

namespace nsDocxWriter {

class CImageWriter {
public:
    // One picture as a bare w:pict element; writes its bytes unchanged to
    // packageDir/word/media/image/<n>.jpeg and appends its relationship (number n, the next of the
    // list). The page assembly puts the element into a run of the page's drawing paragraph.
    // behindText: the picture lies behind the text (z-index -10), otherwise in front (0).
    // A picture that cannot be shipped (no bytes, bytes that are not a JPEG file, or a file that could
    // not be written) gives the empty string and leaves the list and the package as they were, so no
    // relationship ever names a missing part. A file that could not be written also sets
    // *writeFailed (when given): the document would lack a picture its page had.
    static std::wstring writeImage(const nsPDFData::CImage& image, CRelationshipList& relationships,
                                   const std::wstring& packageDir, bool behindText, bool* writeFailed = nullptr);
    // True when the bytes start like a JPEG file (FF D8 FF).
    static bool isJpegData(const unsigned char* data, unsigned long long size);
};

}  // namespace nsDocxWriter
