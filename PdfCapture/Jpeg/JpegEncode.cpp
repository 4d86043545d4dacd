#include "PdfCapture/Jpeg/JpegEncode.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>

#include <jerror.h>

// libjpeg reports errors by calling error_exit, which must not return; ours longjmps back into
// EncodeRgbJpeg. Everything between the setjmp and the jump (this file's callbacks and libjpeg's own
// frames) is plain C data, so the jump skips no destructor.
struct JpegErrorMgr {
    jpeg_error_mgr pub;   // first member: libjpeg's err pointer points here
    std::jmp_buf jump;
    char* errorText;      // JMSG_LENGTH_MAX bytes or more
};

bool CxFileJpg::Prepare(FILE* target, JpegFileWriteFunc writer, size_t reserve) {
    std::memset(&pub, 0, sizeof pub);
    pub.init_destination = InitDestination;
    pub.empty_output_buffer = EmptyOutputBuffer;
    pub.term_destination = TermDestination;
    file = target;
    write = writer;
    memorySize = 0;
    memoryCapacity = reserve;
    memory = static_cast<unsigned char*>(std::malloc(reserve));
    return memory != nullptr;
}

void CxFileJpg::Release() {
    std::free(memory);
    memory = nullptr;
    memorySize = memoryCapacity = 0;
}

namespace {

CxFileJpg* SinkOf(j_compress_ptr cinfo) { return reinterpret_cast<CxFileJpg*>(cinfo->dest); }

// Sends count bytes of the chunk to the file and the memory copy; ends in the error exit on failure.
void FlushChunk(j_compress_ptr cinfo, size_t count) {
    CxFileJpg* sink = SinkOf(cinfo);
    if (count == 0) return;
    if (sink->file != nullptr && sink->write(sink->chunk, count, sink->file) != count) {
        ERREXIT(cinfo, JERR_FILE_WRITE);
    }
    if (sink->memorySize + count > sink->memoryCapacity) {
        size_t capacity = sink->memoryCapacity * 2;
        if (capacity < sink->memorySize + count) capacity = sink->memorySize + count;
        void* grown = std::realloc(sink->memory, capacity);
        if (grown == nullptr) {
            ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
        }
        sink->memory = static_cast<unsigned char*>(grown);
        sink->memoryCapacity = capacity;
    }
    std::memcpy(sink->memory + sink->memorySize, sink->chunk, count);
    sink->memorySize += count;
}

}  // namespace

void CxFileJpg::InitDestination(j_compress_ptr cinfo) {
    CxFileJpg* sink = SinkOf(cinfo);
    sink->pub.next_output_byte = sink->chunk;
    sink->pub.free_in_buffer = kChunkSize;
}

boolean CxFileJpg::EmptyOutputBuffer(j_compress_ptr cinfo) {
    // libjpeg calls this with the whole chunk full, whatever free_in_buffer says.
    FlushChunk(cinfo, kChunkSize);
    InitDestination(cinfo);
    return TRUE;
}

void CxFileJpg::TermDestination(j_compress_ptr cinfo) {
    CxFileJpg* sink = SinkOf(cinfo);
    FlushChunk(cinfo, kChunkSize - sink->pub.free_in_buffer);
}

void ima_jpeg_error_exit(j_common_ptr cinfo) {
    JpegErrorMgr* err = reinterpret_cast<JpegErrorMgr*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->errorText);
    std::longjmp(err->jump, 1);
}

bool EncodeRgbJpeg(const unsigned char* rgb, int width, int height, CxFileJpg* sink, char* errorText) {
    // The compressor and error manager live in this frame, which the jump returns to, so they stay valid.
    jpeg_compress_struct cinfo;
    JpegErrorMgr err;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&err, 0, sizeof err);
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = ima_jpeg_error_exit;
    err.errorText = errorText;
    if (setjmp(err.jump) != 0) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    cinfo.dest = &sink->pub;
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 100, TRUE);
    cinfo.write_JFIF_header = TRUE;
    cinfo.density_unit = 1;  // dots per inch
    cinfo.X_density = 72;
    cinfo.Y_density = 72;
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = static_cast<size_t>(width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}
