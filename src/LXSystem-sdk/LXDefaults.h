#pragma once

#include <QString>
#include <QVariant>

// The services library's identifiers and flags in the standard user defaults, under the keys the service's
// other clients use. Each write is saved at once: the launch sequence decides from these values, and a run
// that ends abruptly must not register the product or the device a second time.
class LXDefaults {
public:
    static constexpr const char* kAppName = "LX_App_Name";
    static constexpr const char* kAppID = "LX_App_ID";
    static constexpr const char* kEverLaunched = "everLaunchedLX";
    static constexpr const char* kFirstLaunch = "firstLaunchLX";
    static constexpr const char* kProductId = "product_id";
    static constexpr const char* kCustomerId = "customer_id";
    static constexpr const char* kLatestVersion = "latest_version";
    static constexpr const char* kDeviceId = "device_id";
    static constexpr const char* kDeviceOs = "device_os";
    static constexpr const char* kHadPostAppInDevice = "hadPostAppInDeviceLX";
    static constexpr const char* kUserId = "user_id";
    static constexpr const char* kAppUseTime = "AppUseTime";
    static constexpr const char* kAppUseBeginTime = "AppUseBeginTime";
    // Read by the product reply on the first launch; written by other clients of the service, never here.
    static constexpr const char* kAuthtoken = "authtoken";
    static constexpr const char* kDeviceIdOfOtherClients = "deviceId";

    // The stored value's text form; empty when the key holds nothing that has one.
    static QString text(const char* key);
    static bool boolean(const char* key);
    static bool contains(const char* key);
    static void setText(const char* key, const QString& value);
    static void setBoolean(const char* key, bool value);
    // Stores a value that a reply gives "as it comes": a string, a number or a boolean. Anything else (null,
    // lists, dictionaries) removes the key, so a later reader never meets a value it cannot use.
    static void setReceived(const char* key, const QVariant& value);
    static void remove(const char* key);

    // Holds back the saving of this thread's writes while it lives and saves them in one write when it ends,
    // for a sequence of values that belong together (a launch writes five); nested batches save once.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // The text form of a value from a reply: a string as it is, an integer (or a whole real) in decimal
    // digits, a real as the shortest text that reads back the same; empty for anything else.
    static QString textForm(const QVariant& value);
    // An id from a reply that later becomes a path segment: 1 to 64 letters, digits, "-" or "_".
    static bool isValidId(const QString& text);
};
