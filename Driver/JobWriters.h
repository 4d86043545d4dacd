#pragma once
// The one writer a job uses, chosen by destination type, OCR flag and spreadsheet detect method,
// behind one small interface, so that the per-file conversion reads the same for every type.

#include <memory>
#include <string>

#include "Common/BaseData/DataTypes.h"
#include "Driver/ConvertModule.h"

namespace nsPDFData {
class CTextPage;
}

// What every writer init is given besides the job's own fields.
struct JobWriterContext {
    int pageCount = 0;                  // number of selected pages
    std::wstring tempPath;              // the private temporary folder
    std::wstring resourcePath;          // the application resource folder
    GetStringWidthFunc measure = nullptr;
};

class CJobWriter {
public:
    virtual ~CJobWriter() = default;
    // Starts the document; the writer's state from the previous job is reset.
    virtual void Init(const ConvertModule::TargetObj& job, const JobWriterContext& context) = 0;
    // Hands over one page at its 1-based position among the selected pages.
    virtual void WritePage(const ConvertModule::TargetObj& job, const nsPDFData::CTextPage& page, int position) = 0;
    // Writes the document to the destination given at Init; false when that failed.
    virtual bool FinalWrite(const ConvertModule::TargetObj& job) = 0;
    // Releases the per-document state where the writer has such a call.
    virtual void Close() {}
};

// The writer of the job's type, or null for types 7 (nothing is written) and 8 (the driver saves
// page images itself) and for types outside 1-13.
std::unique_ptr<CJobWriter> SelectJobWriter(ConvertModule& module, const ConvertModule::TargetObj& job);
