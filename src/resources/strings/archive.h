/*
 * Names the numbers under which archive, process and plug-in messages are stored, in several short
 * runs. These runs touch those of other headers: 53669 in dialogs.h comes right before 53670 here,
 * so a number that looks free in this list may be in use.
 */
#pragma once

// The string ids of archive.rc: the archivers, the plug-ins and their
// processes.

#define IDS_UNKNOWN_ARCHIVE_TYPE            54157
#define IDS_PASSWORD_DECLINED               54395
#define IDS_ARCHIVE_ENTRY_TOO_LARGE         54394

#define IDS_FAILED_CAST_ARCHIVE_ITEM        54158
#define IDS_ZIP_ERROR                       54159

#define IDS_FAILED_LOAD_LIBRARY             53670
#define IDS_FAILED_FREE_LIBRARY             53671
#define IDS_FAILED_GET_PROCEDURE_ADDRESS    53672
#define IDS_7Z_ERROR                        54305
#define IDS_PATH_NOT_FOUND                  53687

// The run from 53611 to 53620 skips 53614 and 53617, so these ids cannot be walked by counting up.
#define IDS_FAILED_CREATE_FILE_MAPPING      53611
#define IDS_FAILED_MAP_VIEW_FILE            53612
#define IDS_FAILED_UNMAP_VIEW_FILE          53613
#define IDS_FAILED_OPEN_PROCESS             53615
#define IDS_FAILED_CREATE_PROCESS           53616
#define IDS_FAILED_DUPLICATE_HANDLE         53618
#define IDS_FAILED_FIND_SERVER_WINDOW       53619
#define IDS_FAILED_CALL_SERVER_FUNCTION     53620

#define IDS_PLUGIN_LOAD_FAILED              54310
#define IDS_PLUGIN_GET_PLUGIN_INFO_FAILED   54311
#define IDS_PLUGIN_GET_PICTURE_FAILED       54312
#define IDS_PLUGIN_GET_ARCHIVE_INFO_FAILED  54313
#define IDS_PLUGIN_GET_FILE_INFO_FAILED     54314
#define IDS_PLUGIN_GET_FILE_FAILED          54315
