#pragma once
// The page view's table recognition: a light capture of one page of a reader's open document. Each
// queued file of the page view has a reader of its own for this; it runs on the caller's thread (the
// main thread, or the table-detection thread) while the driver's reader may be reading another
// document. The table builders and grid editors that work on the result are the analysis library's
// (Analysis/Table/TableRecognize.h, Analysis/Table/GridEdit.h), called by the page view itself.

#include "Pipeline/ReadSettings.h"

namespace nsPDFData {
class CTextPage;
}

namespace nsPipeline {

class CPageReader;

// A light capture of 1-based page pageNum for table recognition, into a new page the caller owns
// (never null): words, lines, graphics, images and decoration lines, captured at 72 dpi without
// fake-bold detection, measured with the settings' callback, with m_iPageNum set. The reader's
// current page is not touched and no user areas are applied. A page that cannot be loaded ("cannot
// load page N" on standard error) or interpreted comes back empty. Takes the capture lock for the
// whole call.
nsPDFData::CTextPage* RecognizePage(CPageReader& reader, int pageNum, const SReadSettings& settings);
// RecognizePage, then whole-page table detection with the settings' table-method flags: the page's
// m_vecTables holds the tables found as new grids (kind 1, with their tables and the page number).
// The page owns them until the caller takes them out of the list, which it must do before deleting
// the page to keep them. Takes the capture lock for the whole call.
nsPDFData::CTextPage* RecognizeTable(CPageReader& reader, int pageNum, const SReadSettings& settings);

}  // namespace nsPipeline
