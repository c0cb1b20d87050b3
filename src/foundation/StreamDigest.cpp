/*
 * Identifies a stream by its length and the MD5 of a sample. ComputeStreamDigest asks the stream
 * for its length, places the read position, reads the sample into memory and passes it to
 * ComputeMd5, which hashes it with a fresh hash object on one shared provider. Failed system and
 * stream calls become my::CException, and the wrapper classes free their handles while it
 * propagates.
 */
#include "foundation/StreamDigest.h"

#include "foundation/ErrorGuard.h"
#include "foundation/Exception.h"
#include "foundation/LastError.h"
#include "resources/strings/foundation.h"

#include <wincrypt.h>

namespace {

class CCryptProvider
{
public:
    CCryptProvider()
    {
        if (!::CryptAcquireContextW(&m_handle, nullptr, MS_STRONG_PROV_W, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT))
            throw my::CException(IDS_FAILED_INITIALIZE_CRYPT_PROVIDER, LastErrorOrFail());
    }
    ~CCryptProvider() { ::CryptReleaseContext(m_handle, 0); }
    CCryptProvider(const CCryptProvider&) = delete;
    CCryptProvider& operator=(const CCryptProvider&) = delete;

    HCRYPTPROV Get() const { return m_handle; }

private:
    HCRYPTPROV m_handle = 0;
};

// Acquiring a provider loads and unloads its libraries under the loader
// lock, which serialised the load workers: one provider serves the process
// (a verify-context provider may be used by any thread) and each digest
// makes its own hash object. A failed acquisition is tried again next time.
const CCryptProvider& GetCryptProvider()
{
    static const CCryptProvider provider;
    return provider;
}

class CCryptHash
{
public:
    CCryptHash(const CCryptProvider& provider, ALG_ID algorithm)
    {
        // When this throws, the destructor does not run, so no hash is destroyed that was not
        // created.
        if (!::CryptCreateHash(provider.Get(), algorithm, 0, 0, &m_handle))
            throw my::CException(IDS_FAILED_INITIALIZE_HASH_SERVICE, LastErrorOrFail());
    }
    ~CCryptHash() { ::CryptDestroyHash(m_handle); }
    CCryptHash(const CCryptHash&) = delete;
    CCryptHash& operator=(const CCryptHash&) = delete;

    void Add(const std::string& bytes)
    {
        const BYTE* data = reinterpret_cast<const BYTE*>(bytes.data());
        if (!::CryptHashData(m_handle, data, SizeToDword(bytes.size()), 0))
            throw my::CException(IDS_FAILED_ADD_HASH_DATA, LastErrorOrFail());
    }

    std::string GetValue() const
    {
        // The size query fills a DWORD, 16 for MD5, which then serves as the buffer length.
        // Reading HP_HASHVAL finishes the hash: Add fails on this object afterwards.
        DWORD size = 0;
        DWORD length = sizeof(size);
        if (!::CryptGetHashParam(m_handle, HP_HASHSIZE, reinterpret_cast<BYTE*>(&size), &length, 0))
            throw my::CException(IDS_FAILED_GET_HASH_SIZE, LastErrorOrFail());
        std::string value(size, '\0');
        if (!::CryptGetHashParam(m_handle, HP_HASHVAL, reinterpret_cast<BYTE*>(value.data()), &size, 0))
            throw my::CException(IDS_FAILED_GET_HASH_VALUE, LastErrorOrFail());
        value.resize(size);
        return value;
    }

private:
    HCRYPTHASH m_handle = 0;
};

void SeekStream(IStream* stream, LONGLONG offset, DWORD origin)
{
    LARGE_INTEGER move;
    move.QuadPart = offset;
    const HRESULT hr = stream->Seek(move, origin, nullptr);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_SEEK_STREAM, hr);
}

// Needs size to be at least sampleSize, or the MIDDLE offset could turn negative and END would
// point before the start. With a size of 1000 and a sample of 100, END begins at 900 and MIDDLE at
// (1000 - 100) / 2 = 450.
void PlaceSample(IStream* stream, LONGLONG size, LONGLONG sampleSize, DigestSampleAt where)
{
    switch (where) {
    case DigestSampleAt::START:
        SeekStream(stream, 0, STREAM_SEEK_SET);
        break;
    case DigestSampleAt::END:
        SeekStream(stream, -sampleSize, STREAM_SEEK_END);
        break;
    case DigestSampleAt::MIDDLE:
        SeekStream(stream, (size - sampleSize) / 2, STREAM_SEEK_SET);
        break;
    // The sample begins where the caller left the stream; if fewer than sampleSize bytes remain
    // there, the read ends in an error.
    case DigestSampleAt::CURRENT:
        break;
    }
}

}  // namespace

void ComputeMd5(std::string& digest, const std::string& bytes)
{
    digest.clear();
    CCryptHash hash(GetCryptProvider(), CALG_MD5);
    if (!bytes.empty())
        hash.Add(bytes);
    digest = hash.GetValue();
}

void ComputeStreamDigest(std::string& digest, LONGLONG& size, IStream* stream, size_t sampleSize,
                         DigestSampleAt where)
{
    digest.clear();
    if (!stream)
        throw my::CException(IDS_FAILED_GET_STREAM_SIZE, E_POINTER);
    STATSTG stat = {};
    const HRESULT statHr = stream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(statHr))
        throw my::CException(IDS_FAILED_GET_STREAM_SIZE, statHr);
    if (stat.cbSize.QuadPart == 0)
        return;
    const LONGLONG streamSize = ULongLongToLongLong(stat.cbSize.QuadPart);
    // Set before the seek and the read: if either throws, size is already the new one while digest
    // is still empty.
    size = streamSize;

    std::string sample;
    // A stream of exactly sampleSize bytes takes the other branch, where START, END and MIDDLE all
    // come to offset 0.
    if (streamSize < static_cast<LONGLONG>(sampleSize)) {
        sample.resize(LongLongToSize(streamSize));
        SeekStream(stream, 0, STREAM_SEEK_SET);
    } else {
        sample.resize(sampleSize);
        PlaceSample(stream, streamSize, static_cast<LONGLONG>(sampleSize), where);
    }

    const ULONG wanted = CheckedSizeToUint(sample.size());
    ULONG read = 0;
    HRESULT hr = stream->Read(sample.data(), wanted, &read);
    // A stream may report success after delivering fewer bytes than asked. That counts as end of
    // file, so the zero bytes left in the buffer are not hashed.
    if (SUCCEEDED(hr) && read != wanted)
        hr = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
    if (FAILED(hr))
        throw my::CException(IDS_FAILED_READ_STREAM, hr);
    ComputeMd5(digest, sample);
}
