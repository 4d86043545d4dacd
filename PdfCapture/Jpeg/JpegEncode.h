#pragma once
// The libjpeg side of CJPEGFilter: the destination manager that feeds the encoder's output to a
// file and to memory, the error exit, and the encoding itself.

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "PdfCapture/Jpeg/JPEGFilter.h"

// libjpeg's destination manager. Output moves in 4096-byte chunks; every chunk goes to the file
// (when there is one) and is appended to the memory copy, which grows past its first reserve when
// the JPEG is larger. Plain C data: libjpeg may jump out of the callbacks at any time.
struct CxFileJpg {
    static constexpr size_t kChunkSize = 4096;

    jpeg_destination_mgr pub;   // must stay the first member: libjpeg only sees this part
    JOCTET chunk[kChunkSize];
    FILE* file;                 // null: memory only
    JpegFileWriteFunc write;    // never null
    unsigned char* memory;      // malloc'd; the caller frees it
    size_t memorySize;          // bytes stored so far
    size_t memoryCapacity;

    // Sets every field and reserves the memory copy; false when the reserve cannot be allocated.
    bool Prepare(FILE* target, JpegFileWriteFunc writer, size_t reserve);
    void Release();

    static void InitDestination(j_compress_ptr cinfo);
    static boolean EmptyOutputBuffer(j_compress_ptr cinfo);
    static void TermDestination(j_compress_ptr cinfo);
};

// Error manager whose exit jumps back into EncodeRgbJpeg.
struct JpegErrorMgr;

// libjpeg's error exit: formats the library's message into the filter's last-error text and jumps
// back to the encoding, which then releases the compressor.
void ima_jpeg_error_exit(j_common_ptr cinfo);

// Encodes packed RGB rows (width x height, top row first) through the sink at quality 100 with
// baseline tables and a 72 x 72 dpi JFIF header. False after any libjpeg error, whose message is then
// in errorText (at least JMSG_LENGTH_MAX bytes).
bool EncodeRgbJpeg(const unsigned char* rgb, int width, int height, CxFileJpg* sink, char* errorText);
