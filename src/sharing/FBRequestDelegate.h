#pragma once

#include <QVariant>

class FBRequest;
struct FBError;

// What a request of the social network tells its owner; every message is optional.
class FBRequestDelegate {
public:
    virtual ~FBRequestDelegate() = default;
    virtual void requestLoading(FBRequest*) {}
    // A transport failure, an error status or an error reply.
    virtual void requestDidFailWithError(FBRequest*, const FBError&) {}
    // A reply without error, parsed.
    virtual void requestDidLoad(FBRequest*, const QVariant&) {}
};
