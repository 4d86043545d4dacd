#pragma once
// Page assembly: the body XML of one analysed page.

#include <string>

#include "Common/BaseData/DataTypes.h"
#include "DocxLib/DocxGenerate/DocxRelationships.h"

namespace nsPDFData {
class CTextPage;
}

namespace nsDocxWriter {

class CPageWriter {
public:
    // The page's body XML. Pictures go into packageDir and append to the relationship list;
    // lastPage closes the document's last section; pageNumber is the 1-based position among the
    // converted pages. Word option 2 gives the empty string.
    static std::wstring getPageString(const nsPDFData::CTextPage& page, CRelationshipList& relationships,
                                      const std::wstring& packageDir, bool lastPage, int pageNumber,
                                      nsPDFData::EWordOption wordOption);
};

}  // namespace nsDocxWriter
