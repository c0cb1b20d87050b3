#pragma once

#include <windows.h>

// The enumerated and flag values of the settings. An enum field holds the
// index of its value's name in the vocabulary of the same name, a flag field
// the bits of its names (bit i named by entry i); the settings file stores
// the names (settings/Vocabulary.h). Flag sets are plain DWORD fields; their
// bits are named by the structs below.

enum class BkType : DWORD
{
    NONE,
    CUSTOM,
    CURTAIN_BEIGE,
    GUITAR_RED,
    GUITAR_AMP,
    CORK,
    CHECK_PINK,
    BRICK_GOLD,
    BRICK_WHITE,
    METAL_AL,
    BLACK_IRON,
    WALL_WHITE,
    JAPANESE_PAPER_GRAY,
};

enum class DragAction : DWORD { None, Move, Select, Zoom };

enum class Edge : DWORD { T, R, B, L };

enum class FrameType : DWORD { NONE, SHADOW, PHOTO };

// Only files older than the mouse-action elements hold it.
enum class LongPushAction : DWORD { Original, Fit, Full };

enum class LoupePos : DWORD { Center, Up, Right, Down, Left };

enum class LoupeShape : DWORD { Circle, Rect };

enum class RateType : DWORD { FIT, FULL, CUSTOM };

enum class RatioType : DWORD
{
    Median,
    Mean,
    Custom,
    Fixed_1x1,
    Fixed_3x2,
    Fixed_2x3,
    Fixed_4x3,
    Fixed_3x4,
    Fixed_16x9,
    Fixed_9x16,
};

enum class SelectType : DWORD { WHITE_LIGHT, BLUE_LIGHT };

enum class TagBkType : DWORD { Custom, DarkGrayVelvet };

enum class TransitionType : DWORD { Random, Overlap, Fade, CustomFade, Scroll, Wipe, MonoFade, RippleFade, None };

enum class WheelAction : DWORD
{
    LineScroll,
    LineScrollRev,
    PageScroll,
    PageScrollRev,
    FrameScroll,
    FrameScrollRev,
    Zoom,
    ZoomRev,
    LoupeRate,
    LoupeRateRev,
    LoupeSize,
    LoupeSizeRev,
    MarginCx,
    MarginCxRev,
};

struct WipeFlags
{
    enum : DWORD { InvertOnBack = 0x1, InvertOnRight = 0x2, Cyclic = 0x4 };
};

namespace fvt {

enum class AutoHideCursorType : DWORD { Not, Playing, Always };

enum class CustomButtonType : DWORD { None, DeleteFolder };

enum class PushActionType : DWORD { None, Select, Menu, Command };

enum class SortType : DWORD
{
    FNAME,
    FNAME_REV,
    UPDATE_TIME,
    UPDATE_TIME_REV,
    FILE_SIZE,
    FILE_SIZE_REV,
    IMAGE_SIZE,
    IMAGE_SIZE_REV,
    IMAGE_RATIO,
    IMAGE_RATIO_REV,
    RANDOM,
};

struct AutoScrollFlags
{
    enum : DWORD { UseAutoScrollTime = 0x1, UseAutoScrollSpeed = 0x2, LoopOnMovie = 0x4 };
};

struct ContextMenuFlags
{
    enum : DWORD { ShowHelp = 0x1, ShowAllForFile = 0x2, ShowAllForFolder = 0x4 };
};

struct EditFlags
{
    enum : DWORD
    {
        CanDragDropEdit = 0x1,
        CanEditCommand = 0x2,
        CanBookmarkCommand = 0x4,
        CanEditVisibleFiles = 0x8,
        QueryEditVisibleFiles = 0x10,
    };
};

struct LoupeFlags
{
    enum : DWORD { Show = 0x1, UseHeight = 0x2, InvertPos = 0x4, ForceInside = 0x8 };
};

struct UIFlags
{
    enum : DWORD { ResetSortTypeOnStart = 0x1, ResetSortTypeOnOpen = 0x2 };
};

struct LoadFlags
{
    enum : DWORD { SkipInvalidColorProfile = 0x1 };
};

struct PushActionFlags
{
    enum : DWORD { DESELECT_IF = 0x1 };
};

}  // namespace fvt
