#pragma once
// Opening the OCR module (OcrModuleApi.h) on the first OCR job.

#include <string>
#include <vector>

#include "PdfCapture/Ocr/OcrModuleApi.h"

namespace nsOcr {

// The file name of the module.
inline constexpr const char* kOcrModuleFile = "velmora_ocr.so";

// The module's table, opened on first use and kept until the process ends; thread-safe. The module
// is looked for only in fixed places: beside the running executable, in <executable dir>/../lib/velmora/
// (an installed program), and where this build put it. Null when none of them holds a module of
// this build; error (when given) then says what is missing and where it was looked for.
const COcrModuleApi* OcrModule(std::string* error = nullptr);

// The places OcrModule looks in, in order.
std::vector<std::string> OcrModulePlaces();

// Opens the module from the first of the places that holds a file and returns its table; the
// module stays loaded. Null when no place holds one, when that file cannot be loaded, or when it is
// not a module of this build; error then says which, naming the file or the places looked in.
const COcrModuleApi* OpenOcrModule(const std::vector<std::string>& places, std::string& error);

}  // namespace nsOcr
