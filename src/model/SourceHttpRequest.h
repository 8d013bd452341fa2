#pragma once

#include "platform/HttpRequest.h"

// A download that carries the key of the content pack it fetches, so that its callbacks can tell which
// pack they concern.
class SourceHttpRequest : public HttpRequest {
    Q_OBJECT
public:
    SourceHttpRequest(QUrl url, QString sourceName, QObject* parent = nullptr);

    QString sourceName() const { return m_sourceName; }

private:
    QString m_sourceName;
};
