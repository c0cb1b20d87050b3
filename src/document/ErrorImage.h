#pragma once

#include "foundation/Task.h"
#include "uikit/drawing/FontSetting.h"

#include <windows.h>

#include <memory>
#include <string>

class CImg;

namespace fvt {

class CLoadTask;
class CSetErrImgTask;

class CSetErrImgTaskClient
{
public:
    virtual ~CSetErrImgTaskClient() = default;
    virtual void OnFinished(std::shared_ptr<CSetErrImgTask>) {}
};

// Stores the placeholder of a failed load in every frame kind the owner
// asked for, marked as a failure, so that the view draws the error instead
// of waiting for an image. Runs at once on the owner's thread.
class CSetErrImgTask : public CTask<CSetErrImgTask, CSetErrImgTaskClient, CSimpleErr>
{
public:
    // index -1: the whole image, shown in frame 0.
    CSetErrImgTask(CLoadTask& owner, const CSimpleErr& error, int index);

    void ExecTaskImpl() { Body(); }
    void Body();

private:
    CLoadTask& m_owner;
    CSimpleErr m_error;
    INT32 m_frameIndex;
};

// A grey picture with the text centred in white, wrapped inside it.
std::shared_ptr<CImg> DrawErrorImage(const std::wstring& text, const CSimpleFontSetting& font, SIZE size);
// The placeholder of the text drawn at the drawn size, scaled to size. Every
// failed target that shows the same text at the same sizes shares one
// picture for as long as one of them holds it. Safe on any thread.
std::shared_ptr<CImg> GetSharedErrorImage(const std::wstring& text, const CSimpleFontSetting& font, SIZE drawn,
                                          SIZE size);
// The image itself when it has the size, else a scaled copy.
std::shared_ptr<CImg> ScaleImage(const std::shared_ptr<CImg>& image, SIZE size);

}  // namespace fvt
