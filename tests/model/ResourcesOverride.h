#pragma once

#include "platform/AppPaths.h"

#include <QString>

// Points the bundle resources at a test's own folder for the test's lifetime.
class ResourcesOverride {
public:
    explicit ResourcesOverride(const QString& dir) : m_previous(AppPaths::resourcesDir())
    {
        AppPaths::setResourcesDir(dir);
    }
    ~ResourcesOverride() { AppPaths::setResourcesDir(m_previous); }
    ResourcesOverride(const ResourcesOverride&) = delete;
    ResourcesOverride& operator=(const ResourcesOverride&) = delete;

private:
    QString m_previous;
};
