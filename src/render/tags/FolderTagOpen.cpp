/*
 * Keeps one global pointer to the folder opener, neither owned nor locked; setting it hands back
 * the previous one.
 */
#include "render/tags/FolderTagOpen.h"

#include <utility>

namespace fvt {

namespace {

CFolderTagOpen* g_folderTagOpen = nullptr;

}  // namespace

CFolderTagOpen* GetFolderTagOpen()
{
    return g_folderTagOpen;
}

CFolderTagOpen* SetFolderTagOpen(CFolderTagOpen* opener)
{
    return std::exchange(g_folderTagOpen, opener);
}

}  // namespace fvt
