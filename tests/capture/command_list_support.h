/*
 * Builds small PDFs as strings, opens and records their pages through MuPDF, and replays the
 * recorded command lists into a device that writes down what it is asked to draw. A test makes an
 * engine context, turns object bodies or a file into a document, records a page into a command
 * list and then replays the list with a capture state. The replay and the logging device share
 * that state, so a log entry holds the numbers in force when its call arrived. Failures to open,
 * load or write come back as null, false or an empty string, which the caller must check.
 */
#pragma once
// Helpers for the capture tests: an engine context, small PDFs assembled in memory, and a device
// that logs each call it receives together with the capture state at that moment.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <mupdf/fitz.h>

#include "PdfCapture/Capture/CaptureState.h"
#include "PdfCapture/Capture/CommandList.h"
#include "PdfCapture/Capture/MuTry.h"

namespace capture_test {

// An engine context for one test, with the document handlers registered.
class MuContext {
public:
    // ctx stays null if the context cannot be created, and the set-up steps are then skipped.
    // Without registered handlers MuPDF has no parser to open the test documents with. The empty
    // callback keeps engine warnings out of the test output.
    MuContext() {
        ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        if (ctx != nullptr) {
            nsCapture::MuTry(ctx, [&]() noexcept { fz_register_document_handlers(ctx); });
            fz_set_warning_callback(ctx, [](void*, const char*) {}, nullptr);
        }
    }
    // Objects made with ctx must be dropped before this runs. The tests declare MuContext ahead of
    // their command lists, so the lists are destroyed first.
    ~MuContext() { fz_drop_context(ctx); }
    // A copy would drop the same context a second time.
    MuContext(const MuContext&) = delete;
    MuContext& operator=(const MuContext&) = delete;

    fz_context* ctx = nullptr;
};

// A PDF file from object bodies: bodies[i] becomes object i + 1. Object 1 must be the catalog. The
// header line(s) come first as given.
inline std::string BuildPdf(const std::vector<std::string>& bodies,
                            const std::string& header = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n") {
    // The cross-reference table needs the byte offset of each object, so the offset is taken just
    // before the object is appended. The default header is 15 bytes long, which puts object 1 at
    // offset 15.
    std::string pdf = header;
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // Entry 0 is the head of the free list and belongs to no body, so the table and /Size both
    // count one more than bodies: four bodies give "0 5" and /Size 5.
    pdf += "xref\n0 " + std::to_string(bodies.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t off : offsets) {
        char line[32];
        // A cross-reference entry must be exactly 20 bytes, hence the ten zero-padded digits and
        // the blank before the newline. Offset 15 becomes "0000000015 00000 n ".
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(bodies.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Pass dict as bare entries, since the brackets and /Length are added here. /Length counts only
// data, not the newline before endstream, so empty data gives /Length 0.
inline std::string Stream(const std::string& dict, const std::string& data) {
    return "<< " + dict + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// A one-page PDF: objects 1 catalog, 2 pages, 3 page, 4 contents, then the extra objects from 5 on.
inline std::string OnePagePdf(const std::string& content, const std::string& resources = "<< >>",
                              const std::vector<std::string>& extra = {}, const char* mediaBox = "0 0 300 200") {
    // resources needs its own brackets, mediaBox must not have any. Resources can name the extra
    // objects by number: extra[0] is 5 0 R, extra[1] is 6 0 R.
    std::vector<std::string> bodies = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
        std::string("<< /Type /Page /Parent 2 0 R /MediaBox [") + mediaBox + "] /Resources " + resources +
            " /Contents 4 0 R >>",
        Stream("", content),
    };
    bodies.insert(bodies.end(), extra.begin(), extra.end());
    return BuildPdf(bodies);
}

// A document over bytes the caller keeps alive. Null on failure.
inline fz_document* OpenMemoryPdf(fz_context* ctx, const std::string& bytes) {
    fz_document* doc = nullptr;
    fz_stream* stm = nullptr;
    int code = nsCapture::MuTry(ctx, [&]() noexcept {
        stm = fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    });
    if (code != 0) {
        return nullptr;
    }
    // A stream has no file name to judge by, so the type string selects the PDF handler.
    code = nsCapture::MuTry(ctx, [&]() noexcept { doc = fz_open_document_with_stream(ctx, "application/pdf", stm); });
    // The document keeps its own reference to the stream, so this one is released whether or not
    // opening worked.
    fz_drop_stream(ctx, stm);
    return code == 0 ? doc : nullptr;
}

// Null on failure; otherwise the caller must drop the document.
inline fz_document* OpenFilePdf(fz_context* ctx, const std::string& path) {
    fz_document* doc = nullptr;
    const int code = nsCapture::MuTry(ctx, [&]() noexcept { doc = fz_open_document(ctx, path.c_str()); });
    return code == 0 ? doc : nullptr;
}

// number counts from 0. The caller must drop the page it gets.
inline fz_page* LoadPage(fz_context* ctx, fz_document* doc, int number) {
    fz_page* page = nullptr;
    const int code = nsCapture::MuTry(ctx, [&]() noexcept { page = fz_load_page(ctx, doc, number); });
    return code == 0 ? page : nullptr;
}

// Records one page of a document into the list; false when the page cannot be loaded or run.
inline bool RecordDocumentPage(fz_context* ctx, fz_document* doc, int number, nsCapture::CCommandList& list) {
    fz_page* page = LoadPage(ctx, doc, number);
    if (page == nullptr) {
        return false;
    }
    const int code = nsCapture::RecordPage(ctx, page, list);
    // The page is released as soon as it is recorded, so the list itself has to hold on to
    // whatever its commands use in a later replay.
    fz_drop_page(ctx, page);
    return code == 0;
}

// One call as the logging device saw it.
struct LoggedCall {
    std::string kind;
    // This and the next two are copies of the state at the time of the call, so later commands do
    // not change them.
    int32_t cmdSeq = 0;
    int64_t graphicId = 0;
    int32_t ignoreText = 0;
    std::string text;  // text calls: the Unicode values as ASCII
};

// super must stay the first member: MuPDF hands the hooks an fz_device pointer, and Log casts it
// back to LogDevice.
struct LogDevice {
    fz_device super;
    nsCapture::CaptureState* state;
    std::vector<LoggedCall>* calls;
};

inline void Log(fz_device* dev, const char* kind, const fz_text* text = nullptr) {
    LogDevice* log = reinterpret_cast<LogDevice*>(dev);
    LoggedCall call;
    call.kind = kind;
    call.cmdSeq = log->state->cmdSeqNum;
    call.graphicId = log->state->currGraphicSeqNum;
    call.ignoreText = log->state->ignoreText;
    // All spans run together into one string, one character per item. Values outside 1 to 127
    // become '?', so 66 gives 'B' while 8217 or -1 gives '?'.
    for (const fz_text_span* span = text != nullptr ? text->head : nullptr; span != nullptr; span = span->next) {
        for (int i = 0; i < span->len; ++i) {
            const int ucs = span->items[i].ucs;
            call.text.push_back(ucs > 0 && ucs < 128 ? static_cast<char>(ucs) : '?');
        }
    }
    log->calls->push_back(call);
}

// A device that logs every call; the vector and the state must outlive it.
inline fz_device* NewLogDevice(fz_context* ctx, nsCapture::CaptureState* state, std::vector<LoggedCall>* calls) {
    LogDevice* dev = nullptr;
    // The struct comes back zeroed. Hooks not set below stay null and MuPDF passes over them, so a
    // call such as begin_layer leaves no log entry.
    if (nsCapture::MuTry(ctx, [&]() noexcept { dev = fz_new_derived_device(ctx, LogDevice); }) != 0) {
        return nullptr;
    }
    dev->state = state;
    dev->calls = calls;
    // The lambdas capture nothing, because only then do they convert to the plain function
    // pointers MuPDF stores. They reach the state and the vector through the device.
    dev->super.fill_path = [](fz_context*, fz_device* d, const fz_path*, int, fz_matrix, fz_colorspace*, const float*,
                              float, fz_color_params) { Log(d, "fill_path"); };
    dev->super.stroke_path = [](fz_context*, fz_device* d, const fz_path*, const fz_stroke_state*, fz_matrix,
                                fz_colorspace*, const float*, float, fz_color_params) { Log(d, "stroke_path"); };
    dev->super.clip_path = [](fz_context*, fz_device* d, const fz_path*, int, fz_matrix, fz_rect) {
        Log(d, "clip_path");
    };
    dev->super.clip_stroke_path = [](fz_context*, fz_device* d, const fz_path*, const fz_stroke_state*, fz_matrix,
                                     fz_rect) { Log(d, "clip_stroke_path"); };
    dev->super.fill_text = [](fz_context*, fz_device* d, const fz_text* t, fz_matrix, fz_colorspace*, const float*,
                              float, fz_color_params) { Log(d, "fill_text", t); };
    dev->super.stroke_text = [](fz_context*, fz_device* d, const fz_text* t, const fz_stroke_state*, fz_matrix,
                                fz_colorspace*, const float*, float, fz_color_params) { Log(d, "stroke_text", t); };
    dev->super.clip_text = [](fz_context*, fz_device* d, const fz_text* t, fz_matrix, fz_rect) {
        Log(d, "clip_text", t);
    };
    dev->super.clip_stroke_text = [](fz_context*, fz_device* d, const fz_text* t, const fz_stroke_state*, fz_matrix,
                                     fz_rect) { Log(d, "clip_stroke_text", t); };
    dev->super.ignore_text = [](fz_context*, fz_device* d, const fz_text* t, fz_matrix) { Log(d, "ignore_text", t); };
    dev->super.fill_shade = [](fz_context*, fz_device* d, fz_shade*, fz_matrix, float, fz_color_params) {
        Log(d, "fill_shade");
    };
    dev->super.fill_image = [](fz_context*, fz_device* d, fz_image*, fz_matrix, float, fz_color_params) {
        Log(d, "fill_image");
    };
    dev->super.fill_image_mask = [](fz_context*, fz_device* d, fz_image*, fz_matrix, fz_colorspace*, const float*,
                                    float, fz_color_params) { Log(d, "fill_image_mask"); };
    dev->super.clip_image_mask = [](fz_context*, fz_device* d, fz_image*, fz_matrix, fz_rect) {
        Log(d, "clip_image_mask");
    };
    dev->super.pop_clip = [](fz_context*, fz_device* d) { Log(d, "pop_clip"); };
    dev->super.begin_mask = [](fz_context*, fz_device* d, fz_rect, int, fz_colorspace*, const float*,
                               fz_color_params) { Log(d, "begin_mask"); };
    dev->super.end_mask = [](fz_context*, fz_device* d) { Log(d, "end_mask"); };
    dev->super.begin_group = [](fz_context*, fz_device* d, fz_rect, fz_colorspace*, int, int, int, float) {
        Log(d, "begin_group");
    };
    dev->super.end_group = [](fz_context*, fz_device* d) { Log(d, "end_group"); };
    dev->super.begin_tile = [](fz_context*, fz_device* d, fz_rect, fz_rect, float, float, fz_matrix, int) {
        Log(d, "begin_tile");
        // In MuPDF a nonzero result says that the tile is already cached and its content can be
        // left out; 0 asks for the content.
        return 0;
    };
    dev->super.end_tile = [](fz_context*, fz_device* d) { Log(d, "end_tile"); };
    return &dev->super;
}

// Replays the list into a logging device and returns what it saw.
inline std::vector<LoggedCall> ReplayLogged(fz_context* ctx, const nsCapture::CCommandList& list,
                                            nsCapture::CaptureState& state, fz_matrix top = fz_identity,
                                            fz_rect scissor = fz_infinite_rect) {
    // With the default identity matrix and infinite scissor nothing lies outside the visible area;
    // a test that wants culling passes its own.
    std::vector<LoggedCall> calls;
    fz_device* dev = NewLogDevice(ctx, &state, &calls);
    if (dev == nullptr) {
        return calls;
    }
    nsCapture::RunCommandList(ctx, list, dev, top, scissor, state);
    // MuPDF warns about a device dropped while still open, so closing comes first.
    nsCapture::MuTry(ctx, [&]() noexcept { fz_close_device(ctx, dev); });
    fz_drop_device(ctx, dev);
    return calls;
}

// The calls of one kind, in order.
inline std::vector<LoggedCall> OfKind(const std::vector<LoggedCall>& calls, const std::string& kind) {
    std::vector<LoggedCall> out;
    for (const LoggedCall& c : calls) {
        // The whole name must match, so "fill_image" does not take in "fill_image_mask".
        if (c.kind == kind) {
            out.push_back(c);
        }
    }
    return out;
}

// A private temporary folder, removed with its files at the end of the test.
class TempDir {
public:
    TempDir() {
        const char* base = std::getenv("TMPDIR");
        std::string templ = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/velmora-capture-XXXXXX";
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer with a
        // terminator. If it fails, path stays empty, and Write and the destructor then do nothing.
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) != nullptr) {
            path = buf.data();
        }
    }
    ~TempDir() {
        if (!path.empty()) {
            // A directory can be removed only when empty, so the files go first. Only files made
            // through Write are known here.
            for (const std::string& f : files) {
                std::remove(f.c_str());
            }
            std::remove(path.c_str());
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // Writes a file into the folder and returns its path ("" on failure).
    std::string Write(const std::string& name, const std::string& bytes) {
        if (path.empty()) {
            return "";
        }
        const std::string file = path + "/" + name;
        FILE* f = std::fopen(file.c_str(), "wb");
        if (f == nullptr) {
            return "";
        }
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        std::fclose(f);
        // Listed even after a short write, so that the destructor removes the partial file too.
        files.push_back(file);
        return ok ? file : "";
    }

    std::string path;
    std::vector<std::string> files;
};

}  // namespace capture_test
