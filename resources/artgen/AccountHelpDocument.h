#pragma once

#include <QString>

// The help document of the video upload dialog: what the YouTube account it asks for is, and how to get one.
bool drawAccountHelpDocument(const QString& path);
