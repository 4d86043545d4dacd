#pragma once
// The Pages writers' own options of a job (the legacy writer for OCR pages takes the same).

namespace nsPagesWriter {

struct SPagesOptions {
    bool textInTextBoxes = false;  // every text in a text box rather than in the body flow
};

}  // namespace nsPagesWriter
