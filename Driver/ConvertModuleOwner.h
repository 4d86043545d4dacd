#pragma once
// What the conversion driver asks its owner (the main window) about each page of a job. Called on
// the worker thread; the owner answers from the queued file's records and keeps them unchanged
// while the file's job runs.

#include <vector>

namespace nsPDFData {
class CGrid;
}

class ConvertModuleOwner {
public:
    virtual ~ConvertModuleOwner() = default;

    // The areas (table areas of kind 1, image areas of kind 2) of a page of the file at the 0-based
    // queue row; the grids stay owned by the queued file.
    virtual std::vector<nsPDFData::CGrid*> getGrids(int fileRow, int pageNum) = 0;
    // Whether automatic table detection is on for that page.
    virtual bool autoDetectTable(int fileRow, int pageNum) = 0;
    // Rotation in degrees the user set for that page's image (pages read by OCR).
    virtual int getPageImageRotation(int pageNum, int fileRow) = 0;
};
