/*
 * Wraps the caller's writer in the shared job-writer template, behind the common interface.
 */
#include "RtfLibOld/RtfJobWriterOld.h"

#include "RtfLib/RtfJobWriterT.h"
#include "RtfLibOld/RTFWriterOld.h"

std::unique_ptr<CJobWriter> MakeRtfJobWriterOld(CRTFWriterOld& writer) {
    return std::make_unique<CRtfJobWriterT<CRTFWriterOld>>(writer);
}
