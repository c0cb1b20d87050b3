#pragma once

// The records the plug-in server and this program exchange, one per Susie
// function, each at offset 8 of a request mapping whose first 8 bytes hold
// the mapping's total size. A wire format between two processes: any server
// put in the plug-in server's place reads these exact bytes, so the layout is
// pinned below. Shared with the test server, hence no project includes.

#include <windows.h>

#include <cstddef>
#include <cstdint>

enum VntArgsType : uint32_t {
    VntLoadDll = 1,
    VntGetPluginInfo = 2,
    VntIsSupported = 3,
    VntGetPictureInfo = 4,  // never sent by this side
    VntGetPicture = 5,
    VntGetPreview = 6,  // never sent by this side
    VntGetArchiveInfo = 7,
    VntGetFileInfo = 8,
    VntGetFile = 9,
};

constexpr size_t kVntPathWidth = 260;
constexpr size_t kVntShortPathWidth = 200;
constexpr size_t kVntInfoTextWidth = 256;
constexpr size_t kVntHeaderWidth = 2048;
constexpr size_t kVntFileInfoWidth = 428;

#pragma pack(push, 1)

// The head of every request, after the mapping's size field. Handle fields
// hold 32-bit handle values of the process named beside them.
struct VntArgsHead
{
    uint32_t status;       // 0 when the server carried the request out
    uint32_t event;        // completion event, in the server
    uint32_t type;         // VntArgsType
};

struct VntLoadDllArgs
{
    VntArgsHead head;
    uint32_t plugInId;                // out
    wchar_t path[kVntPathWidth];      // in, UTF-16
};

struct VntGetPluginInfoArgs
{
    VntArgsHead head;
    int32_t length;                   // out: bytes of text, 0 to 256
    char text[kVntInfoTextWidth];     // out: not necessarily terminated
    uint32_t plugInId;
    int32_t number;
};

struct VntIsSupportedArgs
{
    VntArgsHead head;
    uint32_t supported;               // out
    uint32_t plugInId;
    char fileName[kVntPathWidth];
    uint8_t header[kVntHeaderWidth];
};

struct VntGetPictureArgs
{
    VntArgsHead head;
    int32_t returnCode;               // out
    uint32_t result;                  // out: picture mapping, in the client
    uint32_t plugInId;
    uint32_t clientProcessId;
    uint32_t data;                    // input data mapping, in the server
};

struct VntGetArchiveInfoArgs
{
    VntArgsHead head;
    int32_t returnCode;               // out
    uint32_t result;                  // out: information mapping, in the client
    uint32_t plugInId;
    uint32_t clientProcessId;
    char archivePath[kVntPathWidth];
};

struct VntGetFileInfoArgs
{
    VntArgsHead head;
    int32_t returnCode;               // out
    uint8_t fileInfo[kVntFileInfoWidth];  // out
    uint32_t plugInId;
    char archivePath[kVntShortPathWidth];
    char name[kVntShortPathWidth];
};

struct VntGetFileArgs
{
    VntArgsHead head;
    int32_t returnCode;               // out
    uint32_t result;                  // out: entry mapping, in the client
    uint32_t plugInId;
    uint32_t clientProcessId;
    char archivePath[kVntShortPathWidth];
    int32_t position;
};

#pragma pack(pop)

template <class TArgs>
constexpr uint32_t GetVntArgsType();
template <>
constexpr uint32_t GetVntArgsType<VntLoadDllArgs>() { return VntLoadDll; }
template <>
constexpr uint32_t GetVntArgsType<VntGetPluginInfoArgs>() { return VntGetPluginInfo; }
template <>
constexpr uint32_t GetVntArgsType<VntIsSupportedArgs>() { return VntIsSupported; }
template <>
constexpr uint32_t GetVntArgsType<VntGetPictureArgs>() { return VntGetPicture; }
template <>
constexpr uint32_t GetVntArgsType<VntGetArchiveInfoArgs>() { return VntGetArchiveInfo; }
template <>
constexpr uint32_t GetVntArgsType<VntGetFileInfoArgs>() { return VntGetFileInfo; }
template <>
constexpr uint32_t GetVntArgsType<VntGetFileArgs>() { return VntGetFile; }

// The size of a request mapping: the size field and the record.
template <class TArgs>
constexpr size_t kVntMappingSize = 8 + sizeof(TArgs);

// Offsets from the start of the mapping, as the two sides agree on them.
#define VNT_OFFSET(type, field) (8 + offsetof(type, field))
static_assert(sizeof(wchar_t) == 2, "the load path is UTF-16");
static_assert(VNT_OFFSET(VntLoadDllArgs, head.status) == 8 && VNT_OFFSET(VntLoadDllArgs, head.event) == 12
              && VNT_OFFSET(VntLoadDllArgs, head.type) == 16);
static_assert(VNT_OFFSET(VntLoadDllArgs, plugInId) == 20 && VNT_OFFSET(VntLoadDllArgs, path) == 24
              && kVntMappingSize<VntLoadDllArgs> == 544);
static_assert(VNT_OFFSET(VntGetPluginInfoArgs, length) == 20 && VNT_OFFSET(VntGetPluginInfoArgs, text) == 24
              && VNT_OFFSET(VntGetPluginInfoArgs, plugInId) == 280 && VNT_OFFSET(VntGetPluginInfoArgs, number) == 284
              && kVntMappingSize<VntGetPluginInfoArgs> == 288);
static_assert(VNT_OFFSET(VntIsSupportedArgs, supported) == 20 && VNT_OFFSET(VntIsSupportedArgs, plugInId) == 24
              && VNT_OFFSET(VntIsSupportedArgs, fileName) == 28 && VNT_OFFSET(VntIsSupportedArgs, header) == 288
              && kVntMappingSize<VntIsSupportedArgs> == 2336);
static_assert(VNT_OFFSET(VntGetPictureArgs, returnCode) == 20 && VNT_OFFSET(VntGetPictureArgs, result) == 24
              && VNT_OFFSET(VntGetPictureArgs, plugInId) == 28 && VNT_OFFSET(VntGetPictureArgs, clientProcessId) == 32
              && VNT_OFFSET(VntGetPictureArgs, data) == 36 && kVntMappingSize<VntGetPictureArgs> == 40);
static_assert(VNT_OFFSET(VntGetArchiveInfoArgs, returnCode) == 20 && VNT_OFFSET(VntGetArchiveInfoArgs, result) == 24
              && VNT_OFFSET(VntGetArchiveInfoArgs, plugInId) == 28
              && VNT_OFFSET(VntGetArchiveInfoArgs, clientProcessId) == 32
              && VNT_OFFSET(VntGetArchiveInfoArgs, archivePath) == 36 && kVntMappingSize<VntGetArchiveInfoArgs> == 296);
static_assert(VNT_OFFSET(VntGetFileInfoArgs, returnCode) == 20 && VNT_OFFSET(VntGetFileInfoArgs, fileInfo) == 24
              && VNT_OFFSET(VntGetFileInfoArgs, plugInId) == 452 && VNT_OFFSET(VntGetFileInfoArgs, archivePath) == 456
              && VNT_OFFSET(VntGetFileInfoArgs, name) == 656 && kVntMappingSize<VntGetFileInfoArgs> == 856);
static_assert(VNT_OFFSET(VntGetFileArgs, returnCode) == 20 && VNT_OFFSET(VntGetFileArgs, result) == 24
              && VNT_OFFSET(VntGetFileArgs, plugInId) == 28 && VNT_OFFSET(VntGetFileArgs, clientProcessId) == 32
              && VNT_OFFSET(VntGetFileArgs, archivePath) == 36 && VNT_OFFSET(VntGetFileArgs, position) == 236
              && kVntMappingSize<VntGetFileArgs> == 240);
#undef VNT_OFFSET
