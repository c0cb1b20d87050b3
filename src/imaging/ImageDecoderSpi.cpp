/*
 * Decodes an image by passing its bytes to a plug-in picked by the file's name and first 2048
 * bytes. CreateFromStream reads only that header block and keeps the plug-in; GetFrame then reads
 * the rest into the same buffer and has the plug-in make a bitmap of it. Reading goes on from
 * where the stream stands, so it must not be moved between the two calls.
 */
#include "imaging/ImageDecoderSpi.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Terminable.h"
#include "imaging/ImageStream.h"
#include "imaging/WicSources.h"
#include "resources/strings/imaging.h"

#include <algorithm>

void SpiFileBuffer::Start(IStream* stream, size_t headerSize)
{
    m_size = GetStreamSize(stream);
    m_read = 0;
    m_bytes.assign(headerSize, 0);
}

void SpiFileBuffer::ReadMore(IStream* stream, ULONGLONG count)
{
    if (m_read >= m_size)
        return;
    // A 5000-byte stream gives n = 2048 at offset 0 for the header, then n = 2952 at offset 2048
    // for the rest.
    const ULONGLONG n = std::min(count, m_size - m_read);
    const size_t at = LongLongToSize(ULongLongToLongLong(m_read));
    // The header block keeps its zeros past the end of a shorter file.
    m_bytes.resize(std::max(m_bytes.size(), at + LongLongToSize(ULongLongToLongLong(n))));
    ReadStreamExact(stream, m_bytes.data() + at, static_cast<size_t>(n));
    m_read += n;
}

void SpiFileBuffer::Clear()
{
    m_bytes.clear();
    m_read = 0;
    m_size = 0;
}

void CImageDecoderSpi::CreateFromStream(const std::wstring& name, IStream* stream, CTerminable* canceller)
{
    m_stream = stream;
    CheckCancelled(canceller);
    m_data.Start(stream, kHeaderSize);
    CheckCancelled(canceller);
    m_data.ReadMore(stream, kHeaderSize);
    m_plugIn = FindImagePlugIn(m_plugIns, name, m_data.m_bytes.data(), canceller);
    if (!m_plugIn)
        throw my::CException(IDS_WIC_FAILED_CREATE_DECODER_STREAM, E_NOTIMPL);
}

bool CImageDecoderSpi::Claims(const CSusiePlugIns& plugIns, const std::wstring& name, IStream* stream,
                              const CTerminable* canceller)
{
    if (plugIns.empty())
        return false;
    const StreamPositionGuard position(stream);
    SeekStream(stream, 0, STREAM_SEEK_SET);
    SpiFileBuffer head;
    head.Start(stream, kHeaderSize);
    head.ReadMore(stream, kHeaderSize);
    return FindImagePlugIn(plugIns, name, head.m_bytes.data(), canceller) != nullptr;
}

void CImageDecoderSpi::Finalize()
{
    m_data.Clear();
    m_stream.Release();
    m_plugIn.reset();
}

void CImageDecoderSpi::GetFrame(UINT index, UINT scaleShift, IWICBitmapSource** frame)
{
    // The base class call must not return here, since the code below uses m_plugIn untested.
    if (index != 0 || !m_plugIn)
        CImageDecoder::GetFrame(index, scaleShift, frame);
    // The plug-ins take a 32-bit length: a longer file is refused, not cut,
    // and before it is read.
    const UINT32 size = CheckedSizeToUint(LongLongToSize(ULongLongToLongLong(m_data.m_size)));
    // Reads nothing on a second call, as m_read has reached m_size; the kept bytes are decoded
    // again.
    m_data.ReadRest(m_stream);
    std::shared_ptr<CDib> dib;
    // The length passed is the stream's, not the buffer's: a 500-byte file sits in 2048 bytes, but
    // the plug-in is told 500.
    m_plugIn->GetPictureDib(dib, m_data.m_bytes.data(), size);
    ATL::CComPtr<IWICBitmapSource> source;
    wic::CreateDibSource(source)->m_dib = dib;
    *frame = source.Detach();
}
