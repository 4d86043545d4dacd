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

namespace nsDocxWriter {

// Name of the package folder inside the temporary folder.
extern const wchar_t kPackageFolderName[];

// folder + "/" + name with exactly one "/" between them; an empty folder gives an empty path, so
// that nothing is ever built relative to the working folder.
std::wstring JoinPackagePath(const std::wstring& folder, const std::wstring& name);
// The package folder for a temporary folder given with or without a trailing "/".
std::wstring PackageDirFor(const std::wstring& tempRoot);

// Removes an old package folder (a planted or left-over one included), then creates the folder and
// its subfolders "_rels", "docProps", "word", "word/_rels", "word/theme", "word/media" and
// "word/media/image" one level at a time. False when a folder could not be made.
bool CreatePackageTree(const std::wstring& packageDir);
// Creates packageDir + "/" + name (its parent must exist). False on failure.
bool CreatePackageSubDir(const std::wstring& packageDir, const std::wstring& name);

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

// Deletes every ".DS_Store" file anywhere below the folder (a part without a content type would
// make the package invalid). Symbolic links are not followed.
void deleteDS_StoreFiles(const std::wstring& folder);

// Removes stray ".DS_Store" files, archives the package tree into outPath (written fresh, never
// merged with an existing file) and deletes the package folder. The folder is deleted whatever
// happened. False when the archive could not be written.
bool ArchivePackage(const std::wstring& packageDir, const std::wstring& outPath);

}  // namespace nsDocxWriter
