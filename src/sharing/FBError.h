#pragma once

#include <QString>
#include <QVariantMap>

// An error of the social network's requests: "facebookErrDomain" with the code and details of the reply,
// or the transport's failure.
struct FBError {
    static constexpr const char* kDomain = "facebookErrDomain";
    // The code of an error reply that names none.
    static constexpr int kGenericCode = 10000;

    QString domain;
    int code = 0;
    QVariantMap userInfo;
    QString message;  // for a transport failure
};
