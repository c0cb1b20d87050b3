/*
 * Names the numbers of the texts for file formats, lists, file times and image loading. Several
 * runs continue in other headers, so neither their ends nor their gaps show which numbers are
 * free.
 */
#pragma once

// The string ids of document.rc: the document, its lists, loads and data
// files.

#define IDS_FILE_SIZE_ZERO                   53903
#define IDS_FAILED_OPEN_MEMORY_STREAM        53912
#define IDS_TOO_MANY_OBJECTS                 53919
#define IDS_UNKNOWN_FILE_VERSION             53920
#define IDS_UNKNOWN_CLASS_ID                 53922
#define IDS_UNEXPECTED_END_OF_FILE           53921

#define IDS_FILE_NOT_FOUND_OPEN_ANCESTOR     40018
#define IDS_EMPTY_FOLDER                     40053
#define IDS_FAILED_APPEND_FILE_TIME          54142
#define IDS_FAILED_PARSE_TIME_XML_NODE       54144
#define IDS_FAILED_PARSE_FILE_TIME_XML_NODE  54145

#define IDS_NO_SELECTION                     40015
// The refusal for renaming follows as 53731 in commands.h, the one for drag editing as 53732 in
// view.h.
#define IDS_ITEM_NOT_ALLOWED_MOVE            53728
#define IDS_ITEM_NOT_ALLOWED_COPY            53729
#define IDS_ITEM_NOT_ALLOWED_DELETE          53730

#define IDS_FAILED_LOAD_IMAGE                40054
// The reasons fill 960 to 966, and 967 is IDS_COUNT_FOLDERS in app.h, so an eighth reason needs a
// number outside the run.
#define IDS_LOAD_REASON_NO_DECODER           960
#define IDS_LOAD_REASON_GONE                 961
#define IDS_LOAD_REASON_DENIED               962
#define IDS_LOAD_REASON_IN_USE               963
#define IDS_LOAD_REASON_UNREADABLE           964
#define IDS_LOAD_REASON_TOO_LARGE            965
#define IDS_LOAD_REASON_DAMAGED              966
