#pragma once

class YouTubeVideoUploadVC;

// What the upload dialog tells its owner: the sign-in's start (optional) and outcome (on success the owner
// renders the movie and hands it to uploadVideo), the upload's progress (0 to 1) and outcome, and a cancel
// by the user.
class YouTubeVideoUploadVCDelegate {
public:
    virtual ~YouTubeVideoUploadVCDelegate() = default;
    // The dialog has gone and the sign-in is under way: the owner may show that it is busy.
    virtual void youtubeVCLoginDidBegin(YouTubeVideoUploadVC*) {}
    virtual void youtubeVCLoginSuccess(YouTubeVideoUploadVC* dialog) = 0;
    virtual void youtubeVCLoginFail(YouTubeVideoUploadVC* dialog) = 0;
    virtual void youtubeVideoUploadVCDidSuccess(YouTubeVideoUploadVC* dialog) = 0;
    virtual void youtubeVideoUploadVCProcess(YouTubeVideoUploadVC* dialog, float progress) = 0;
    virtual void youtubeVideoUploadVCDidFail(YouTubeVideoUploadVC* dialog) = 0;
    virtual void youtubeVideoUploadVCDidCancel(YouTubeVideoUploadVC* dialog) = 0;
};
