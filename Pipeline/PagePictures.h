#pragma once
// The last steps of a captured page's read: its pictures are cut from the graphics pass's render (or
// from another replay of the page when a detected table's rules would show in them, or with text for
// the user's image areas and EPUB), and page 1 of some destinations gets a cover image.

class CMuInterface;

namespace nsPDFData {
class CTextPage;
}

namespace nsCapture {
class CPageCapture;
}

namespace nsPipeline {

struct SReadSettings;

// Image division for the destinations that place pictures (DividesImages), then the cover
// (MakesCover). Runs after the layout pass, while the capture is alive. Leaves drawText on when it
// replayed the page with text, and drawTableLine on.
void CutPagePictures(CMuInterface& document, nsCapture::CPageCapture& capture, nsPDFData::CTextPage& page,
                     int pageNum, const SReadSettings& settings);

}  // namespace nsPipeline
