/*
 * A single process-wide facade over the library's managers. Each forwarding method reaches its
 * manager through an accessor that creates it on first use, so a manager is built only when
 * something asks for it. The managers live in one Managers block owned by the shared instance.
 * resetSharedManagers swaps that block, and every manager is made afresh on its next use.
 */
#include "LXSystem-sdk/LXSystemManager.h"

#include "LXSystem-sdk/LXAppInDeviceInformation.h"
#include "LXSystem-sdk/LXAppInformation.h"
#include "LXSystem-sdk/LXBugReporter.h"
#include "LXSystem-sdk/LXCollectionInfo.h"
#include "LXSystem-sdk/LXCustomEvent.h"
#include "LXSystem-sdk/LXDeviceInfomation.h"
#include "LXSystem-sdk/LXUserManager.h"

#include "platform/NotificationCenter.h"

// One slot per manager, empty until its accessor first runs; destroying the block destroys every
// manager made so far.
struct LXSystemManager::Managers {
    std::unique_ptr<LXCollectionInfo> collectionInfo;
    std::unique_ptr<LXAppInformation> appInformation;
    std::unique_ptr<LXDeviceInfomation> deviceInfomation;
    std::unique_ptr<LXAppInDeviceInformation> appInDeviceInformation;
    std::unique_ptr<LXCustomEvent> customEvent;
    std::unique_ptr<LXBugReporter> bugReporter;
    std::unique_ptr<LXUserManager> userManager;
};

namespace {

// Made on first use: a manager's constructor may reach the others, never itself.
template <typename Manager>
Manager& made(std::unique_ptr<Manager>& slot)
{
    // The slot is filled only after the constructor returns. A constructor calling its own
    // accessor would therefore find it empty and build again.
    if (!slot)
        slot = std::make_unique<Manager>();
    return *slot;
}

}  // namespace

LXSystemManager& LXSystemManager::sharedManager()
{
    // The managers observe the notification centre: it must outlive them.
    NotificationCenter::defaultCenter();
    static LXSystemManager manager;
    return manager;
}

void LXSystemManager::resetSharedManagers()
{
    // The assignment destroys the old block and every manager in it. References taken from the
    // accessors before this call must not be used after it.
    sharedManager().m_managers = std::make_unique<Managers>();
}

QString LXSystemManager::bundleIdentifier()
{
    // A fixed text, not read from the running application.
    return QStringLiteral("org.peltra.Peltra");
}

// The block exists from construction on, so the accessors never see a null m_managers.
LXSystemManager::LXSystemManager() : m_managers(std::make_unique<Managers>()) {}

LXSystemManager::~LXSystemManager() = default;

// Each accessor hands out a reference into the current block, valid until the next reset.
LXCollectionInfo& LXSystemManager::collectionInfo() { return made(m_managers->collectionInfo); }
LXAppInformation& LXSystemManager::appInformation() { return made(m_managers->appInformation); }
LXDeviceInfomation& LXSystemManager::deviceInfomation() { return made(m_managers->deviceInfomation); }
LXAppInDeviceInformation& LXSystemManager::appInDeviceInformation() { return made(m_managers->appInDeviceInformation); }
LXCustomEvent& LXSystemManager::customEvent() { return made(m_managers->customEvent); }
LXBugReporter& LXSystemManager::bugReporter() { return made(m_managers->bugReporter); }
LXUserManager& LXSystemManager::userManager() { return made(m_managers->userManager); }

// The facade calls below only forward. The manager each one reaches is made on that first call,
// and any result comes back unchanged from it.
void LXSystemManager::startLXBy(const QString& name, const QString& appID) { collectionInfo().startLXBy(name, appID); }
void LXSystemManager::loginLX(const QString& email, const QString& password) { userManager().loginLX(email, password); }
bool LXSystemManager::isLogined() { return userManager().isLuxtorMember(); }
bool LXSystemManager::isModifyInfomation() { return userManager().isCompletedInfomation(); }
void LXSystemManager::loginUseFacebook() { userManager().loginUseFacebook(); }
void LXSystemManager::loginUseTwitter() { userManager().loginUseTwitter(); }
void LXSystemManager::loginUseSina() { userManager().loginUseSina(); }

void LXSystemManager::registerLX(const QString& birthday, const QString& nickName, const QString& email,
                                 const QString& passWord, const QString& comfirmPassWord)
{
    userManager().registerLXSystem(birthday, nickName, email, passWord, comfirmPassWord);
}

// `unused` is passed through unchanged as the first argument of completeUserInformation.
void LXSystemManager::modifyUserInformation(const QString& unused, const QString& email, const QString& birthday)
{
    userManager().completeUserInformation(unused, email, birthday);
}

void LXSystemManager::forgetPasswordLX(const QString& email) { userManager().forgetPassword(email); }
void LXSystemManager::logoutLX() { userManager().logoutLuxtorMember(); }
void LXSystemManager::postDeviceInfo(const QString& memberId) { deviceInfomation().pushDeviceInfo(memberId); }
void LXSystemManager::checkDeviceInfo() { deviceInfomation().updateDeviceInfo(); }
void LXSystemManager::getDeviceInfo() { deviceInfomation().getDeviceInfo(); }
void LXSystemManager::putDeviceInfo() { deviceInfomation().putDeviceInfo(); }
void LXSystemManager::getAppInfo(const QString& appID) { appInformation().getAppInfo(appID); }
void LXSystemManager::postAppInDeviceInfo() { appInDeviceInformation().pushAPPDeviceInfo(); }
void LXSystemManager::postUserInfo() { collectionInfo().pushStatisticsInfomation(); }
bool LXSystemManager::postBugReport(const QString& date, const QString& description)
{
    // Returns whatever the bug reporter answers.
    return bugReporter().pushBugReportInfo(date, description);
}
void LXSystemManager::postEventInfo() { customEvent().pushEvents(); }
void LXSystemManager::event(const QString& name) { customEvent().event(name); }
void LXSystemManager::beginEvent(const QString& name) { customEvent().beginEvent(name); }
void LXSystemManager::endEvent(const QString& name) { customEvent().endEvent(name); }
