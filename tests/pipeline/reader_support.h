#pragma once
// A page reader under test with the settings of its reads: the tests build the settings value step by
// step as a caller would (type, areas, folders, callbacks) and read pages with it.

#include <string>

#include "Analysis/Table/TableRecognize.h"
#include "Common/BaseData/BaseData.h"
#include "Pipeline/PageReader.h"
#include "Pipeline/PageRecognition.h"

namespace reader_test {

struct Reader {
    Reader() = default;
    explicit Reader(bool createFontMatcher) : reader(createFontMatcher) {}

    // Building the settings.
    void setType(nsPDFData::EFileType type, nsPDFData::EWordOption option) {
        settings.type = type;
        settings.wordOption = option;
    }
    // The user's area joins the image areas (kind 2) or the table areas (kind 1); others are ignored.
    void AddGrid(nsPDFData::CGrid* grid) {
        if (grid == nullptr) return;
        if (grid->m_gridType == 2) settings.imageAreas.push_back(grid);
        else if (grid->m_gridType == 1) settings.tableAreas.push_back(grid);
    }
    void ClearGrids() {
        settings.imageAreas.clear();
        settings.tableAreas.clear();
    }

    int Open(const std::wstring& path, const std::string& user, const std::string& owner) {
        return reader.Open(path, user, owner, settings);
    }
    nsPDFData::CTextPage* Read(int pageNum, bool buildTables, bool byData, bool minimunDivide) {
        settings.buildTables = buildTables;
        settings.byData = byData;
        settings.minimunDivide = minimunDivide;
        return reader.Read(pageNum, settings);
    }
    nsPDFData::CTextPage* RecognizePage(int pageNum) { return nsPipeline::RecognizePage(reader, pageNum, settings); }
    nsPDFData::CTextPage* RecognizeTable(int pageNum, bool byData, bool minimunDivide) {
        nsPipeline::SReadSettings s = settings;
        s.byData = byData;
        s.minimunDivide = minimunDivide;
        return nsPipeline::RecognizeTable(reader, pageNum, s);
    }
    void Close() { reader.Close(); }
    nsPDFData::CTextPage* getTextPage() const { return reader.getTextPage(); }
    CMuInterface& Document() { return reader.Document(); }

    nsPipeline::CPageReader reader;
    nsPipeline::SReadSettings settings;
};

}  // namespace reader_test
