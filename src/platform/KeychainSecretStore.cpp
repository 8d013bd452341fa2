#include "platform/KeychainSecretStore.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <qt6keychain/keychain.h>

namespace {

struct Outcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString errorText;
    QString text;
};

// Runs `job` and waits for it. The job deletes itself when it ends; the outcome is shared with its
// finished handler because a job that times out may still end after this call returned.
std::shared_ptr<const Outcome> run(QKeychain::Job* job)
{
    auto outcome = std::make_shared<Outcome>();
    QEventLoop loop;
    const QPointer<QEventLoop> waiting(&loop);
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome, waiting](QKeychain::Job* done) {
        outcome->finished = true;
        outcome->error = done->error();
        outcome->errorText = done->errorString();
        if (const auto* read = qobject_cast<const QKeychain::ReadPasswordJob*>(done))
            outcome->text = read->textData();
        if (waiting)
            waiting->quit();
    });
    QTimer::singleShot(KeychainSecretStore::kTimeoutMs, &loop, &QEventLoop::quit);
    // Without a keyring QtKeychain could keep the secret in a plain settings file instead.
    job->setInsecureFallback(false);
    job->setAutoDelete(true);
    job->start();
    if (!outcome->finished)  // a job that fails at once may have ended inside start()
        loop.exec();
    if (!outcome->finished)
        qWarning("KeychainSecretStore: no answer from the keyring");
    else if (outcome->error != QKeychain::NoError && outcome->error != QKeychain::EntryNotFound)
        qWarning("KeychainSecretStore: %s", qUtf8Printable(outcome->errorText));
    return outcome;
}

}  // namespace

KeychainSecretStore::KeychainSecretStore(QString service) : m_service(std::move(service)) {}

std::optional<QString> KeychainSecretStore::readSecret(const QString& key)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    const auto outcome = run(job);
    if (!outcome->finished || outcome->error != QKeychain::NoError)
        return std::nullopt;
    return outcome->text;
}

bool KeychainSecretStore::writeSecret(const QString& key, const QString& secret)
{
    auto* job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(secret);
    const auto outcome = run(job);
    return outcome->finished && outcome->error == QKeychain::NoError;
}

bool KeychainSecretStore::deleteSecret(const QString& key)
{
    auto* job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    const auto outcome = run(job);
    return outcome->finished
        && (outcome->error == QKeychain::NoError || outcome->error == QKeychain::EntryNotFound);
}
