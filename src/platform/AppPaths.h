#pragma once

#include <QString>

// Where Peltra keeps its files. Library = $XDG_DATA_HOME/Peltra; the temporary folder is a private 0700
// folder inside it (never the shared /tmp). Every root can be replaced for tests.
class AppPaths {
public:
    static QString libraryDir();          // Library
    static QString projectsDir();         // Library/Projects
    static QString userDataDir();         // Library/UserData
    static QString cachesDir();           // Library/Caches
    static QString photoGalleryDir();     // Library/CustomPhotoGallery
    static QString extendUserInfoPath();  // Library/ExtendUserInfo.plist
    static QString temporaryDir();        // Library/tmp, mode 0700
    static QString documentsDir();        // the XDG documents folder
    static QString configDir();           // $XDG_CONFIG_HOME/Peltra
    static QString defaultsPath();        // configDir/Defaults.plist
    static QString resourcesDir();        // bundle resources: ../share/peltra beside the executable

    // Creates every folder above that Peltra owns; false when one could not be made.
    static bool ensureFolders();

    // Test and packaging hooks; an empty string restores the default.
    static void setLibraryDir(const QString& dir);
    static void setDocumentsDir(const QString& dir);
    static void setConfigDir(const QString& dir);
    static void setResourcesDir(const QString& dir);
};
