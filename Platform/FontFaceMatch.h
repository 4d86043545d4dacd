#pragma once
// Finds the installed font file for a family name and the bold/italic traits, through fontconfig.

#include <string>

namespace nsFontMetrics {

struct FaceFile {
    std::string path;  // file fontconfig found
    int index = 0;     // face index inside the file (collections, named instances)
};

// Finds the real face of `family` (UTF-8) with exactly the asked traits. The found font's family
// must be the asked one or one that the configuration binds to it as a strong alias (the metric
// aliases): fontconfig's generic fall-backs do not count. A face that fontconfig would only
// embolden or slant synthetically does not count either, so bold asked of a family without a
// bold face fails. Thread-safe; each call asks fontconfig, so callers cache the answer.
// Our configuration is the system's (or FONTCONFIG_FILE's) plus built-in aliases that send the
// names documents ask for to installed fonts (Platform/FontAliases.h): "Times New Roman",
// "Arial", "Courier New" to the metric-compatible Liberation fonts, the CJK names to WenQuanYi Zen
// Hei, the other names the font matcher hands out to a font of their class. An alias holds only
// for the faces the asked family has, so bold asked of a name whose family has no bold face fails.
bool MatchFaceFile(const std::string& family, bool bold, bool italic, FaceFile& out);

// Builds our configuration now, when it has not been built (the first MatchFaceFile would otherwise
// build it: some milliseconds of reading the system's rules). Thread-safe: a match asked meanwhile
// waits for it.
void PrepareFaceMatching();

}  // namespace nsFontMetrics
