#include "PagesLib/PagesJobWriterOld.h"

#include "PagesLib/PagesJobWriterT.h"
#include "PagesLib/PagesWriterOld.h"

namespace nsPagesWriterOld {

std::unique_ptr<CJobWriter> MakePagesJobWriterOld(CPagesWriter& writer) {
    return std::make_unique<CPagesJobWriterT<CPagesWriter>>(writer);
}

}  // namespace nsPagesWriterOld
