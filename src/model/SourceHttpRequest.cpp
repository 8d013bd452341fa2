/*
 * Wraps an HttpRequest and stores the content pack's key beside it.
 */
#include "model/SourceHttpRequest.h"

SourceHttpRequest::SourceHttpRequest(QUrl url, QString sourceName, QObject* parent)
    : HttpRequest(std::move(url), parent), m_sourceName(std::move(sourceName))
{
}
