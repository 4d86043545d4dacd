#pragma once
// Opening PDF documents with the engine, shared by the reader's Open and its password probe.
//
// Every call into the engine here runs under its error handling, so a damaged file, a missing file
// or an engine failure comes back as a result code and never ends the process.

#include <string>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace nsReader {

// Resource store limit of every reader context: 256 MiB.
inline constexpr size_t kEngineStoreLimit = 268435456;

// Results shared with CMuInterface::Open and TryPassword.
inline constexpr int kNoEngine = -1;      // no engine context could be made
inline constexpr int kBadPassword = -4;   // the document needs a password and the one given fails
inline constexpr int kCannotOpen = -5;    // not a readable PDF, or any engine error while opening

// A new engine context with no locking callbacks, colour management pinned off, or null. One
// context serves one reader (or one probe) and is only ever used by one thread at a time.
fz_context* NewEngineContext();

// Replaces how NewEngineContext makes its context, so that tests can make it fail; null restores
// the engine's own. Not for production code.
void SetEngineContextFactoryForTesting(fz_context* (*factory)());

// The password the reader hands to the engine: the user password when it is not empty, otherwise
// the owner password (possibly empty). Only this one password is ever tried.
const std::string& ChoosePassword(const std::string& userPassword, const std::string& ownerPassword);

// Opens the PDF at pathBytes (exact UTF-8 file-system bytes). A protected document is unlocked with
// password, whole. Returns the page count with doc set, or kBadPassword / kCannotOpen with doc null
// (whatever was opened is dropped again).
int OpenEngineDocument(fz_context* ctx, const std::string& pathBytes, const std::string& password,
                       pdf_document*& doc);

// Every this many pages the reader drops the parsed objects that nothing but the document's object
// table holds. Objects shared by pages (page-tree nodes, resources) are parsed again after each drop,
// so dropping after every page would cost more than the objects weigh.
inline constexpr int kReleaseObjectsEveryPages = 32;

// Drops the parsed objects of the document that only the engine's object table still holds (pages
// done with, their resources and page-tree nodes); the engine parses them again from the file when
// they are asked for. Without it the table keeps every object ever read and grows with the number
// of pages. A repaired document keeps its objects: some of them exist only in memory. Null
// arguments are ignored.
void ReleaseUnheldObjects(fz_context* ctx, pdf_document* doc);

// ReleaseUnheldObjects once every kReleaseObjectsEveryPages pages, after the page of 0-based
// pageIndex was dropped.
void ReleaseUnheldObjectsAfterPage(fz_context* ctx, pdf_document* doc, int pageIndex);

// Drops the document (null is ignored) and sets the pointer to null.
void DropEngineDocument(fz_context* ctx, pdf_document*& doc);

// Opens and closes the document in a private context: the result of OpenEngineDocument, or
// kNoEngine when no context could be made.
int ProbeEngineDocument(const std::string& pathBytes, const std::string& password);

}  // namespace nsReader
