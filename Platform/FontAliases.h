#pragma once
// The font names documents ask for, bound to installed Debian fonts of the same kind.
//
// The font matcher hands out the names of the desktop platform the program was first written for
// ("Helvetica Neue", "Gill Sans", "Zapfino", ...). Each is bound to the installed family nearest to
// it: a metric-compatible one where there is one (Liberation for Arial, Times New Roman, Courier
// New, Arial Narrow), otherwise one of the same class (serif, sans, mono, script, hand, CJK).

#include <string>

namespace nsFontMetrics {

// The fontconfig fragment that binds each of those names to its substitute, for the faces the
// name's own family has: other faces of the name fail, as they would with the real font. The
// substitute is bound as strongly as the asked family but after the families the system's
// configuration already binds to it, so a real font of the name, or a metric-compatible font the
// system knows, still wins.
std::string FontAliasConfig();

}  // namespace nsFontMetrics
