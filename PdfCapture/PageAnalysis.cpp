/*
 * Keeps the installed hooks in one atomic pointer, null until the first install.
 */
#include "PdfCapture/PageAnalysis.h"

namespace {

std::atomic<const SPageAnalysis*> g_installedAnalysis{nullptr};

}  // namespace

void InstallPageAnalysis(const SPageAnalysis* analysis) { g_installedAnalysis.store(analysis); }

const SPageAnalysis* InstalledPageAnalysis() { return g_installedAnalysis.load(); }
