#pragma once

#include <wincodec.h>

// While one lives, the process's imaging factory makes flip/rotators that
// read their source as Windows documents its own: for every rectangle asked
// of them, the rectangle of the source its pixels come from, in one call
// (whole columns for a band of a quarter turn, the rows from the bottom up
// for a vertical flip). Wine's answers E_NOTIMPL for a turn and so never
// reads a source so. Everything else the factory makes is the platform's.
class CDocumentedFlipRotators
{
public:
    CDocumentedFlipRotators();
    ~CDocumentedFlipRotators();
    CDocumentedFlipRotators(const CDocumentedFlipRotators&) = delete;
    CDocumentedFlipRotators& operator=(const CDocumentedFlipRotators&) = delete;

    // Source rectangles read by all of them since the first was installed.
    static long GetSourceReads();

private:
    IWICImagingFactory* m_previous;
};
