#pragma once

#include "shell/ItemIDList.h"

#include <string>

// The text a place is shown, stored and compared by: its file-system path
// when it has one, so that the address bar, the title and the stored paths
// read as a person types them; the shell location text ("::/...") only for
// a place without one, such as the desktop itself or its virtual children.

// Throws like IDListToShellPath for a place without a path.
std::wstring IDListToLocationText(const CItemIDListHandle& list);

// A shell location text turned into the path of the place it names, also
// one stored by an earlier version; any other text, and one that names no
// path, as it is. Never throws.
std::wstring ToLocationText(const std::wstring& text);

// Whether both texts name the same place: the same folders from the desktop
// down (a path and the shell text of the same folder, a path typed in
// another case), then the same names below the part that exists or inside an
// archive file, case ignored. Never throws.
bool IsSameLocation(const std::wstring& a, const std::wstring& b);
