/*
 * Archiver and factory doubles that answer from a script and note each question. A factory shares
 * one log with all its archivers, so a test sets answers and reads records there without holding
 * the archiver.
 */
#include "ScriptedArchiver.h"

#include <cstring>
#include "shell/ShellFolder.h"

#include <stdexcept>

namespace archive_test {

void CScriptedArchiver::Open(const CItemIDListHandle& place)
{
    ++m_log->opens;
    // The count is already raised if the callback throws, but parent and path keep their old
    // values.
    if (m_log->onOpen)
        m_log->onOpen();
    m_log->parent = GetParent();
    GetPathFromIDList(place, m_log->openedPath);
}

void CScriptedArchiver::GetItem(std::shared_ptr<CFileItem>& item, const std::wstring& name)
{
    m_log->itemNames.push_back(name);
    item = m_log->itemToGive;
    if (!item)
        throw std::runtime_error("no scripted item");
}

void CScriptedArchiver::OpenStream(ATL::CComPtr<IStream>& stream, const CFileItem&, ULONGLONG)
{
    m_log->streamParent = GetParent();
    // The address of a CComPtr may only be taken while it is empty.
    stream.Release();
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, m_log->streamBytes.size());
    if (!block)
        throw std::runtime_error("out of memory");
    if (void* bytes = ::GlobalLock(block)) {
        memcpy(bytes, m_log->streamBytes.data(), m_log->streamBytes.size());
        ::GlobalUnlock(block);
    }
    // TRUE makes the stream own the block and free it.
    if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &stream)))
        throw std::runtime_error("no stream");
}

int CScriptedFactory::IsSupported(const CItemIDListHandle& list, const std::wstring& path,
                                  const std::wstring& extension, const BYTE* header, size_t headerLength) const
{
    // Recorded before the scripted throw, so a failing question is noted too.
    m_headerLengths.push_back(header ? static_cast<int>(headerLength) : -1);
    m_lastPath = path;
    m_lastExtension = extension;
    m_lastHadList = !list.IsNull();
    if (m_script.throws)
        throw std::runtime_error("scripted failure");
    if (!m_script.extension.empty() && extension != m_script.extension)
        return ARCHIVER_UNSUPPORTED;
    if (!header)
        return m_script.withoutHeader;
    if (m_script.magic.empty())
        return m_script.withHeader;
    const std::string start(reinterpret_cast<const char*>(header), headerLength);
    // A header shorter than the magic is unsupported.
    return start.rfind(m_script.magic, 0) == 0 ? ARCHIVER_SUPPORTED : ARCHIVER_UNSUPPORTED;
}

}  // namespace archive_test
