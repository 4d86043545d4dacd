#pragma once
// Pictures of a page: the JPEG goes into the package, the body gets a VML picture shape.

#include <string>

#include "DocxLib/DocxGenerate/DocxRelationships.h"

namespace nsPDFData {
class CImage;
}

namespace nsDocxWriter {

class CImageWriter {
public:
    // One picture as a bare w:pict element (empty when the picture is left out); writes its file
    // into packageDir and appends its relationship. The page assembly puts the element into a run of
    // the page's drawing paragraph. behindText: the picture lies behind the text.
    static std::wstring writeImage(const nsPDFData::CImage& image, CRelationshipList& relationships,
                                   const std::wstring& packageDir, bool behindText);
};

}  // namespace nsDocxWriter
