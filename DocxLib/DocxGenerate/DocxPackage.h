#pragma once
// The Word package tree in the temporary folder: its folders, the template parts, the thumbnail,
// the fixed head and tail of the document part, the relationships part and the archive.
//
// Shared by both Word writers. Every function reports whether it did its work, so that a writer
// can refuse to archive a package that is missing a part instead of shipping a broken document.
//
// The tree below the package folder:
//   [Content_Types].xml  _rels/.rels  docProps/{app.xml,core.xml,thumbnail.jpeg}
//   word/{document.xml,fontTable.xml,settings.xml,styles.xml,webSettings.xml,footnotes.xml,endnotes.xml}
//   word/_rels/document.xml.rels  word/theme/theme1.xml  word/media/image/<n>.jpeg

#include <string>

#include "DocxLib/DocxGenerate/DocxRelationships.h"
#include "Writers/Package/PackageTree.h"

namespace nsDocxWriter {

// Name of the package folder inside the temporary folder.
extern const wchar_t kPackageFolderName[];

// The package tree itself is the writer core's; these give it the Word package's folders and parts.
using nsWriters::ArchivePackage;
using nsWriters::CreatePackageSubDir;
using nsWriters::deleteDS_StoreFiles;
using nsWriters::IsJpegFile;
using nsWriters::JoinPackagePath;

// The package folder for a temporary folder given with or without a trailing "/".
std::wstring PackageDirFor(const std::wstring& tempRoot);

// Removes an old package folder (a planted or left-over one included), then creates the folder and
// its subfolders "_rels", "docProps", "word", "word/_rels", "word/theme", "word/media" and
// "word/media/image" one level at a time. False when a folder could not be made.
bool CreatePackageTree(const std::wstring& packageDir);

// Copies the template parts from resourceDir + "DocxRes/..." into the package ("_rels/temp.rels"
// becomes "_rels/.rels"), replacing files there. Every template is tried; false when one is missing
// or could not be copied.
bool CopyPackageTemplates(const std::wstring& resourceDir, const std::wstring& packageDir);

// Replaces "docProps/thumbnail.jpeg" with the page image when that file is a JPEG; any other file
// (none, PNG, TIFF...) leaves the template's thumbnail. True when the thumbnail was replaced.
bool CopyThumbnail(const std::wstring& pageImageFile, const std::wstring& packageDir);

// The document part's head up to and including "\n<w:body>", and its tail "\n</w:body>\n</w:document>".
const std::wstring& DocumentHead();
const std::wstring& DocumentTail();

// packageDir + "/word/document.xml", packageDir + "/word/_rels/document.xml.rels".
std::wstring DocumentPartPath(const std::wstring& packageDir);
std::wstring DocumentRelsPath(const std::wstring& packageDir);
// Path of the image part of relationship number n: packageDir + "/word/media/image/<n>.jpeg".
std::wstring ImagePartPath(const std::wstring& packageDir, int number);

// Writes "word/_rels/document.xml.rels" from the list. False when it could not be written.
bool WriteRelationshipsPart(const std::wstring& packageDir, const CRelationshipList& relationships,
                            EWebTargetRule rule);

}  // namespace nsDocxWriter
