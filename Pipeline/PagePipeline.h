#pragma once
// The page read composed above capture and analysis: what runs on a page once the engine captured
// it (conversion into the page model, the destination's analysis passes, link binding, the layout
// pass and the picture cuts), and on a page OCR recognised. InstallPagePipeline hands it to every
// reader of the process; the driver, the tools and the test suites call it before reading pages.

#include "Pipeline/PagePasses.h"
#include "Pipeline/PassTable.h"

class CMuInterface;

namespace nsPipeline {

// Installs the composed page analysis for every reader (PdfCapture/PageAnalysis.h). Idempotent.
void InstallPagePipeline();

// The reader's pass table (its own, or DefaultPassTable) and its settings as pass settings.
const SPassTable& PassesOf(const CMuInterface& reader);
SPassSettings PassSettingsOf(const CMuInterface& reader, bool buildTables, bool baseOnData, bool minimunDivide);

}  // namespace nsPipeline
