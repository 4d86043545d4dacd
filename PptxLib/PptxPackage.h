#pragma once
// The presentation package in the temporary folder: the template copy, the folders the generated
// parts go into, the three package-level parts written at the end, and the archive.

#include <string>

namespace PptxWriter {

// folder + "/" + name with exactly one "/" between them; "" for an empty folder.
std::wstring JoinPptxPath(const std::wstring& folder, const std::wstring& name);
// The package folder ("QuorvelPDFTempDir") inside the temporary folder.
std::wstring PptxPackageDirFor(const std::wstring& tempRoot);

// Copies the template tree below source into destination, folder by folder; a file named exactly
// "temp.rels" arrives as ".rels". Only regular files and folders are copied (links are not
// followed). False when the source cannot be read or anything could not be copied.
bool InitialPptxResW(const std::wstring& source, const std::wstring& destination);
// Makes the folders the generated parts go into (docProps, ppt/_rels, ppt/slides,
// ppt/slides/_rels, ppt/media). False when one could not be made.
bool CreatePptxPartFolders(const std::wstring& packageDir);
// Deletes every ".DS_Store" file below the folder.
void deletePptDS_StoreFilesW(const std::wstring& folder);
// Replaces docProps/thumbnail.jpeg with the cover file when that file is a JPEG; true when replaced.
bool CopyPptxThumbnail(const std::wstring& coverFile, const std::wstring& packageDir);
// Archives the package into outPath (written fresh) and deletes the package folder whatever happened.
bool ArchivePptxPackage(const std::wstring& packageDir, const std::wstring& outPath);

// The package-level parts for the number of slides and the slide size in points.
std::wstring ContentTypesPart(int slideCount);
std::wstring PresentationRelsPart(int slideCount);
std::wstring PresentationPart(int slideCount, float slideWidth, float slideHeight);

}  // namespace PptxWriter
