#pragma once

#include "document/ListTask.h"
#include "foundation/SingleTaskThread.h"

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace fvt {

class IListThreadHost;
class CNavi;
class CTarget;

// Lists the place the main view shows again, on a thread of idle priority,
// and merges the result into the document without disturbing what the user
// sees: entries still there keep their selection, cut mark and random key
// (and, unless reloading, the images of an unchanged file). Requests, polls
// and the merge run on the user-interface thread; completion is polled.
class CListThread : public CSingleTaskThread<CListTask, 1, 0, 0>
{
public:
    enum RefreshKind : UINT8 { REFRESH = 0, RELOAD = 1 };
    // RESTART: a request came while a listing ran; it was told to stop.
    enum State { IDLE = 0, RUNNING = 1, RESTART = 2 };

    // The document outlives the thread object.
    explicit CListThread(IListThreadHost& doc);
    // Ends a running listing.
    ~CListThread() override;

    // On the listing thread: lists; after a failure, also notes whether the
    // place itself is gone.
    unsigned Execute() override;

    // A listing is wanted; a reload stays asked for until it is served.
    void Request(UINT8 kind);
    // Starts a listing of the view's current place when one is wanted; a
    // listing already running is cancelled and restarted by the next poll.
    void StartThread();
    // True when a finished listing was merged in this call.
    bool PollCompletion();
    // End the listing in progress and wait for it, answering messages sent
    // to this thread meanwhile (a password prompt of the listing). Stop
    // keeps the request open; after Shutdown nothing starts again. Called
    // while this thread answers a message another thread sent (the quit
    // command inside an open prompt), they only tell the listing to stop and
    // the next poll finishes the stop: waiting there could wait for ever.
    // The destructor always waits.
    void Stop();
    void Shutdown();

    State GetState() const { return m_state; }
    // A stop told inside a sent message that a poll has still to finish.
    bool IsEndPending() const { return m_endPending; }
    bool IsRequested() const { return m_requested; }

private:
    enum class Outcome { APPLIED, CANCELLED };

    // mayDefer: inside a sent message, leave the wait to the next poll.
    void EndListing(bool mayDefer);
    void FinishPendingEnd();
    Outcome ApplyResult();
    bool IsListedPlace(const CNavi& navi) const;
    void Merge(const std::shared_ptr<CNavi>& navi, UINT8 kind);
    void ApplyEmpty(const std::shared_ptr<CNavi>& navi, UINT8 kind);
    void SetDocTargets(const std::vector<std::shared_ptr<CTarget>>& targets, const std::shared_ptr<CNavi>& navi,
                       UINT8 kind);

    IListThreadHost& m_doc;
    State m_state = IDLE;
    bool m_requested = false;
    UINT8 m_kind = REFRESH;
    // The text of the place the running listing was started for.
    std::wstring m_listedPath;
    // Written by the listing thread after a failed listing, read after the
    // thread has ended: the place itself is gone.
    bool m_placeMissing = false;
    // A stop waits for the listing thread to end; a start asked meanwhile
    // follows it.
    bool m_endPending = false;
    bool m_startAfterEnd = false;
};

}  // namespace fvt
