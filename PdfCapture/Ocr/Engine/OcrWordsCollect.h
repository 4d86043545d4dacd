#pragma once
// The engine's recognition result as the flat word list the page builders take (see OcrWords.h).

#include <vector>

#include "PdfCapture/Ocr/OcrWords.h"

namespace tesseract {
class ResultIterator;
}

namespace nsOcr {

// Walks the iterator from where it stands to the end of the result, appending one record per word;
// elements without words are passed over. The iterator is left at the end.
void CollectOcrWords(tesseract::ResultIterator& it, std::vector<COcrWord>& words);

}  // namespace nsOcr
