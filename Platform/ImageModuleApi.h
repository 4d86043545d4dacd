#pragma once
// What the image module offers the image writer (ImageWriter.h): the formats the writer does not
// encode itself, and reading image files, through Leptonica. The programs link none of Leptonica;
// the module is opened on the first image that needs it, so a run writing no such image never loads
// Leptonica and the dozen image libraries it pulls in.
//
// The module is built with the program, by the same compiler: the table may pass a std::vector. No
// exception leaves a table function; failures are return values.

#include <vector>

// Raised whenever the table changes, so that a module of another build is refused.
constexpr int kImageModuleVersion = 1;

struct CImageModuleApi {
    int version;
    unsigned layout;  // sizeof(CImageModuleApi) in the module
    // Reads the image file at srcPath (UTF-8 bytes; any format Leptonica reads by content) and encodes
    // it in `format` (an ImageFileFormat) into bytes. False, bytes empty, when the file cannot be read
    // or the image cannot be encoded in that format.
    bool (*encodeFile)(const char* srcPath, int format, int quality, std::vector<unsigned char>* bytes);
    // Encodes an 8-bit RGB buffer (3 bytes per pixel, rows `stride` bytes apart, top row first; the
    // caller has checked the sizes) in `format` into bytes. False, bytes empty, on failure.
    bool (*encodeRGB)(const unsigned char* samples, int width, int height, int stride, int format, int quality,
                      std::vector<unsigned char>* bytes);
};

// The module's one exported symbol.
#define VELMORA_IMAGE_MODULE_ENTRY "velmora_image_module_api"
extern "C" const CImageModuleApi* velmora_image_module_api();
