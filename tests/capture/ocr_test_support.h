#pragma once
// Helpers for the OCR tests: a one-page PDF of Helvetica text lines written by the test itself, and
// its rendering as the reader renders OCR pages.

#include <cstdio>
#include <string>
#include <vector>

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

    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t off : offsets) {
        std::snprintf(buf, sizeof buf, "%010zu 00000 n \n", off);
        pdf += buf;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(pdf.data(), 1, pdf.size(), f) == pdf.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace ocr_test
