#pragma once

#include "platform/NotificationCenter.h"

#include <QList>
#include <QObject>
#include <QVariantMap>

// Records the user info of every notice of one name, in the order they arrive.
class NoticeSpy : public QObject {
public:
    explicit NoticeSpy(const QString& name)
    {
        NotificationCenter::defaultCenter().addObserver(name, this,
                                                        [this](const Notification& n) { notices.append(n.userInfo); });
    }
    QList<QVariantMap> notices;
};
