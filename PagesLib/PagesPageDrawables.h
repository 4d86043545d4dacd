#pragma once
// A page's pictures and vector graphics as Pages drawables, for both Pages writers: pictures are
// copied into the package and numbered across the document, shapes get a graphic style each. In
// the positioned layout a drawable's order is its paint sequence, and the document's top order
// follows the largest one; otherwise every order stays as given (-1).

#include <string>

class CPageStyleSheetHelepr;
class CPaegsTextHelper;

namespace nsPDFData {
class CTextPage;
}

namespace nsPagesWriter {

struct CPageDrawableCounters {
    int pictureNum = 0;            // number of the next picture file
    int shapeNum = 1;              // number of the next shape style
    int topOrder = 65535;          // the largest paint sequence so far (positioned layout)
    bool imageStyleAdded = false;  // the picture style has been written
};

// Appends the picture elements to drawables and, with the first picture written, the picture
// style to styles. A picture without a file gets no element and no number; false when a picture's
// file could not be written into the package (the document would lack it).
bool AppendPagePictures(const nsPDFData::CTextPage& page, const std::wstring& packageDir, bool positioned,
                        const CPageStyleSheetHelepr& sheet, CPageDrawableCounters& counters, int& order,
                        std::wstring& styles, std::wstring& drawables);

// Appends a custom-path shape per visible graphic to drawables and its graphic style to styles.
void AppendPageShapes(const nsPDFData::CTextPage& page, bool positioned, const CPageStyleSheetHelepr& sheet,
                      const CPaegsTextHelper& text, CPageDrawableCounters& counters, int& order,
                      std::wstring& styles, std::wstring& drawables);

}  // namespace nsPagesWriter
