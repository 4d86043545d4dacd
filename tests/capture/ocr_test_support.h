#pragma once
// Helpers for the OCR tests: a one-page PDF of Helvetica text lines written by the test itself, and
// its rendering as the reader renders OCR pages.

#include <cstdio>
#include <string>
#include <vector>

#include "command_list_support.h"

namespace ocr_test {

struct TextLine {
    float size;         // points
    float x, baseline;  // PDF user space (origin bottom left)
    std::string text;   // ASCII
};

// A Letter-size (612 x 792 pt) PDF with the lines in Helvetica (not embedded), written to path.
inline bool WriteTextPdf(const std::string& path, const std::vector<TextLine>& lines, float width = 612.0f,
                         float height = 792.0f) {
    std::string content;
    char buf[256];
    for (const TextLine& l : lines) {
        std::snprintf(buf, sizeof buf, "BT /F1 %.2f Tf %.2f %.2f Td (", l.size, l.x, l.baseline);
        content += buf;
        content += l.text;
        content += ") Tj ET\n";
    }
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    std::snprintf(buf, sizeof buf,
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.2f %.2f] /Resources << /Font << /F1 4 0 R >> >> "
                  "/Contents 5 0 R >>",
                  width, height);
    objects.push_back(buf);
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");

    const std::string pdf = capture_test::BuildPdf(objects, "%PDF-1.4\n");

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(pdf.data(), 1, pdf.size(), f) == pdf.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace ocr_test
