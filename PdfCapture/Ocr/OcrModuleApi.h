#pragma once
// What the OCR module offers the capture: a table of plain functions reached through one C entry
// point. The programs link no part of the engine; the module is opened on the first OCR job, so a
// run without OCR never loads the engine and the libraries it pulls in.
//
// The module is built with the program, by the same compiler: the table may pass a std::vector. No
// exception leaves a table function; failures are return values.

#include <vector>

#include "PdfCapture/Ocr/OcrWords.h"

namespace nsOcr {

// Raised whenever the table or COcrWord changes, so that a module of another build is refused.
constexpr int kOcrModuleVersion = 1;

// How recognising an image ended.
enum EOcrRecognition {
    emOcrRecognised = 0,          // words holds the result
    emOcrLayoutOnly = 1,          // the engine was set to analyse the layout only: no text, no failure
    emOcrUndecodable = 2,         // the file is not an image the image library decodes
    emOcrRecognitionFailed = 3,   // the engine failed, ran out of time or memory, or gave no result
};

struct COcrModuleApi {
    int version;
    unsigned layout;  // sizeof(COcrWord) in the module
    // A new engine holding no language; null when it cannot be made.
    void* (*newEngine)();
    void (*deleteEngine)(void* engine);
    // Initialises the engine for the language from the folder (empty: the engine's own data folder)
    // and switches its default single-block segmentation to automatic page segmentation. False when
    // the engine cannot start; it then holds no language.
    bool (*startEngine)(void* engine, const char* tessdataFolder, const char* language);
    // Releases the engine's recognition state and language data.
    void (*endEngine)(void* engine);
    // Recognises the image file (any format the image library reads by content) at the resolution
    // given in dots per inch, stopping after timeoutMs when that is > 0. Appends the words and sets
    // the resolution the engine worked at; returns an EOcrRecognition.
    int (*recognizeFile)(void* engine, const char* imagePath, int timeoutMs, int resolution,
                         std::vector<COcrWord>* words, int* engineResolution);
};

}  // namespace nsOcr

// The module's one exported symbol.
#define VELMORA_OCR_MODULE_ENTRY "velmora_ocr_module_api"
extern "C" const nsOcr::COcrModuleApi* velmora_ocr_module_api();
