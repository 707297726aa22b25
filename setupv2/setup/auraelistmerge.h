#pragma once

#include <string>

// Brings the user's effect list ("aurae\auraelist.xml" in the per-user data folder) up to date
// with the one the payload brings below the version folder: music entries the user has are
// refreshed, the animation and broadcast entries are replaced, the effect files are copied.
// Without a user list, the new list and the music files are copied instead. A new list that
// is missing or broken leaves the user's list as it was.
void mergeAuraeList(const std::wstring &versionDir, const std::wstring &userDataDir);
