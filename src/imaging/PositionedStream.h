#pragma once

#include "atl/AtlCom.h"
#include "atl/AtlException.h"
#include "atl/AtlComPtr.h"

#include <objidl.h>
#include <windows.h>

#include <climits>

// What the streams over bytes shared with their clones have in common: each
// keeps a position of its own. TStream reads, writes and copies at
// m_position and gives
//   HRESULT GetSize(ULONGLONG& size) const;
//   void CloneAt(ATL::CComPtr<IStream>& out, ULONGLONG position) const;  // may throw
//   static constexpr DWORD kMode;  // the STGM access and sharing bits
// and declares the COM map (IStream, ISequentialStream).
template <class TStream>
class CPositionedStream : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IStream
{
public:
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override
    {
        LONGLONG base = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            break;
        case STREAM_SEEK_CUR:
            base = static_cast<LONGLONG>(m_position);
            break;
        case STREAM_SEEK_END: {
            ULONGLONG size = 0;
            if (const HRESULT hr = Self().GetSize(size); FAILED(hr))
                return hr;
            base = static_cast<LONGLONG>(size);
            break;
        }
        default:
            return STG_E_INVALIDFUNCTION;
        }
        // Both terms are at most the size or a caller's offset: a sum that
        // would wrap is refused as a place before the start.
        if (move.QuadPart < 0 && -move.QuadPart > base)
            return STG_E_INVALIDFUNCTION;
        if (move.QuadPart > 0 && move.QuadPart > LLONG_MAX - base)
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<ULONGLONG>(base + move.QuadPart);
        if (newPosition)
            newPosition->QuadPart = m_position;
        return S_OK;
    }

    STDMETHOD(Commit)(DWORD) override { return S_OK; }
    STDMETHOD(Revert)() override { return S_OK; }
    STDMETHOD(LockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }

    STDMETHOD(Stat)(STATSTG* stat, DWORD) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        *stat = {};
        ULONGLONG size = 0;
        if (const HRESULT hr = Self().GetSize(size); FAILED(hr))
            return hr;
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = size;
        stat->grfMode = TStream::kMode;
        return S_OK;
    }

    STDMETHOD(Clone)(IStream** clone) override
    {
        if (!clone)
            return STG_E_INVALIDPOINTER;
        *clone = nullptr;
        return ATL::AtlGuardComMethod([&] {
            ATL::CComPtr<IStream> copy;
            Self().CloneAt(copy, m_position);
            *clone = copy.Detach();
            return S_OK;
        });
    }

protected:
    ULONGLONG m_position = 0;

private:
    const TStream& Self() const { return static_cast<const TStream&>(*this); }
};
