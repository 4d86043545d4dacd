#pragma once
// The page read composed above capture and analysis: the capture branch (record, text pass and
// graphics pass, conversion into the page model, the destination's analysis passes, link binding,
// the layout pass and the picture cuts), and the passes of a page OCR recognised.

#include "Pipeline/PagePasses.h"
#include "Pipeline/PassTable.h"
#include "Pipeline/ReadSettings.h"

class CMuInterface;

namespace nsPDFData {
class CTextPage;
}

namespace nsPipeline {

// The settings' pass table (their own, or DefaultPassTable).
const SPassTable& PassesOf(const SReadSettings& settings);

// Whether the graphics pass paints the page render the picture cuts are taken from.
bool PaintsPage(const SReadSettings& settings);

// Capture branch of a read (OCR off, type other than 8), under the capture lock: a page that cannot
// be loaded or interpreted comes back empty (with its bounds when known).
void ReadCapturedPage(CMuInterface& document, nsPDFData::CTextPage& page, int pageNum, const SReadSettings& settings);

}  // namespace nsPipeline
