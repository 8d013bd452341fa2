#pragma once

#include <QVariant>

class JxFacebook;
struct FBError;

// What the social-network client tells its owner.
class JxFacebookDelegate {
public:
    virtual ~JxFacebookDelegate() = default;
    // A usable token is at hand.
    virtual void facebookLoginDidSuccess(JxFacebook* client) = 0;
    // The sign-in produced no token.
    virtual void facebookLoginDidFail(JxFacebook* client) = 0;
    // A request ended; `error` is null on success.
    virtual void facebookRequestDidFinish(JxFacebook* client, const QVariant& result, const FBError* error) = 0;
    // The user gave up the sign-in.
    virtual void facebookCancel(JxFacebook* client) = 0;
};
