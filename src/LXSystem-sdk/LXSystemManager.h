#pragma once

#include <QString>

#include <memory>

class LXAppInDeviceInformation;
class LXAppInformation;
class LXBugReporter;
class LXCollectionInfo;
class LXCustomEvent;
class LXDeviceInfomation;
class LXUserManager;

// The services library's one door for its host: the application starts it once at launch with
// startLXBy; the other operations pass their arguments on to the manager that does the work. It also owns
// the managers (each reached through its own sharedManager) for the whole run. Main thread.
class LXSystemManager {
public:
    static LXSystemManager& sharedManager();
    // Ends every manager with the requests it has in flight; the next use makes fresh ones. Tests start
    // each case from here.
    static void resetSharedManagers();

    // The application's identity as the service knows it.
    static QString bundleIdentifier();

    LXSystemManager();
    ~LXSystemManager();

    void startLXBy(const QString& name, const QString& appID);
    void loginLX(const QString& email, const QString& password);
    bool isLogined();
    bool isModifyInfomation();
    void loginUseFacebook();
    void loginUseTwitter();
    void loginUseSina();
    void registerLX(const QString& birthday, const QString& nickName, const QString& email, const QString& passWord,
                    const QString& comfirmPassWord);
    void modifyUserInformation(const QString& unused, const QString& email, const QString& birthday);
    void forgetPasswordLX(const QString& email);
    void logoutLX();
    void postDeviceInfo(const QString& memberId);
    void checkDeviceInfo();
    void getDeviceInfo();
    void putDeviceInfo();
    void getAppInfo(const QString& appID);
    void postAppInDeviceInfo();
    void postUserInfo();
    bool postBugReport(const QString& date, const QString& description);
    void postEventInfo();
    void event(const QString& name);
    void beginEvent(const QString& name);
    void endEvent(const QString& name);

    LXCollectionInfo& collectionInfo();
    LXAppInformation& appInformation();
    LXDeviceInfomation& deviceInfomation();
    LXAppInDeviceInformation& appInDeviceInformation();
    LXCustomEvent& customEvent();
    LXBugReporter& bugReporter();
    LXUserManager& userManager();

private:
    struct Managers;
    std::unique_ptr<Managers> m_managers;
};
