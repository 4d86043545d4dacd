#pragma once
// The relationship list of a Word document part and the relationships part built from it.
//
// Ids "rId1" to "rId6" are the fixed parts (styles, settings, webSettings, footnotes, endnotes,
// theme). The entry at zero-based position i of the list owns "rId" + (i + 7). Whoever writes an id
// into the body takes it from AppendRelationship, which appends the entry in the same step, so the id
// written always names the entry appended. The list only grows during a document.
//
// Shared by both Word writers: the legacy writer passes its own web-target rule.

#include <cstdint>
#include <string>
#include <vector>

#include "Writers/Ooxml/Relationships.h"

namespace nsDocxWriter {

enum ERelationshipKind : uint64_t {
    emRelImage = 0,     // an image part word/media/image/<n>.jpeg; the target text is not written
    emRelWebLink = 1,   // an external web address
    emRelMailLink = 2,  // an external mail address ("mailto:" is put in front when missing)
};

struct CRelationship {
    uint64_t kind = emRelImage;
    std::wstring target;
};

using CRelationshipList = std::vector<CRelationship>;

// Number of the first entry of the list: "rId7".
constexpr int kFirstListRelationship = 7;

// How web targets are written: as given (this writer), or with "http://" put in front unless they
// already start with "http://" or "https://" and carry something after it (the legacy writer).
enum EWebTargetRule { emWebTargetAsGiven, emWebTargetHttpPrefix };

// "rId" + number.
using nsWriters::RelationshipId;
// The number the next appended entry will get.
int NextRelationshipNumber(const CRelationshipList& relationships);

// The target text written for an entry (before XML escaping); empty for an image or another kind.
std::wstring ExternalTarget(uint64_t kind, const std::wstring& target, EWebTargetRule rule);
// True when a link to that target may go into the package: the written target must use one of the
// schemes http, https, ftp or mailto (any case). Anything else (file:, javascript:, a UNC path, a
// target without a scheme) would make the reader fetch or run something the page never meant.
bool IsAllowedLinkTarget(uint64_t kind, const std::wstring& target, EWebTargetRule rule);

// Appends an entry and returns its number (its id is RelationshipId of it). A link whose target is
// not allowed is not appended and gives 0: the caller then writes the words without a link.
int AppendRelationship(CRelationshipList& relationships, uint64_t kind, const std::wstring& target,
                       EWebTargetRule rule = emWebTargetAsGiven);

// Name of the image part of entry number n, relative to "word/": "media/image/<n>.jpeg".
std::wstring ImagePartTarget(int number);

// The whole "word/_rels/document.xml.rels" text: the six fixed lines, then one line per image, web
// or mail entry in list order, every target escaped for an attribute value. An entry whose link
// target is not allowed (only reachable by appending without AppendRelationship) keeps its id with
// an empty target, so the body still refers to an existing relationship.
std::wstring BuildRelationshipsPart(const CRelationshipList& relationships, EWebTargetRule rule);

}  // namespace nsDocxWriter
