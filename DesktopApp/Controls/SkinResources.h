#pragma once
// The window's images are compiled into the library; a static library's resource table is only
// linked in when something names it, so every user of the images calls this first.

void EnsureSkinResources();
