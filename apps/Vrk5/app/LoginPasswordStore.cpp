/*
 * Keeps a login password in the system keyring through QtKeychain, under a key made from the
 * client folder. Reading, writing and deleting each start an asynchronous job and wait for it in a
 * local event loop, so callers get a plain return value while other events still run.
 */
#include "apps/Vrk5/app/LoginPasswordStore.h"

#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <memory>
#include <optional>

namespace {

// A keyring that does not answer (a session bus that hangs) must not keep the
// login dialog from opening.
constexpr int KeyringTimeoutMs = 10000;

// finished tells an answer from a timeout; the preset error keeps an unanswered job from looking
// like a success.
struct JobOutcome
{
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QString text;
};

// Runs a keyring job to its end while the event loop runs; the job deletes
// itself once it has finished, also after a timeout here.
JobOutcome runJob(QKeychain::Job* job)
{
    auto outcome = std::make_shared<JobOutcome>();
    QEventLoop loop;
    // With loop as context object, the connection ends when loop is destroyed, so a job finishing
    // after the timeout cannot reach it.
    QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job* done) {
        outcome->finished = true;
        outcome->error = done->error();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(done))
            outcome->text = read->textData();
        loop.quit();
    });
    QTimer::singleShot(KeyringTimeoutMs, &loop, &QEventLoop::quit);
    job->setAutoDelete(true);
    job->start();
    // A job may finish inside start(). quit() has no effect on a loop not yet running, so exec()
    // would then wait out the full 10 seconds.
    if (!outcome->finished)
        loop.exec();
    return *outcome;
}

class KeyringPasswordStore final : public LoginPasswordStore
{
public:
    explicit KeyringPasswordStore(const QString& clientFolder)
        : key_(QStringLiteral("login:") + clientFolder)
    {}

    bool isAvailable() override
    {
        if (!available_)
            (void)read();
        return *available_;
    }

    QString read() override
    {
        // Once the keyring has failed, later reads return at once instead of risking another
        // timeout.
        if (available_ && !*available_)
            return {};
        auto* job = new QKeychain::ReadPasswordJob(Service);
        job->setKey(key_);
        const JobOutcome outcome = runJob(job);
        // A missing entry still proves that the keyring answers.
        available_ = outcome.finished && (outcome.error == QKeychain::NoError ||
                                          outcome.error == QKeychain::EntryNotFound);
        return outcome.finished && outcome.error == QKeychain::NoError ? outcome.text : QString();
    }

    bool write(const QString& password) override
    {
        if (!isAvailable())
            return false;
        // An empty password removes the entry, and having none to remove counts as success.
        if (password.isEmpty()) {
            auto* job = new QKeychain::DeletePasswordJob(Service);
            job->setKey(key_);
            const JobOutcome outcome = runJob(job);
            return outcome.finished && (outcome.error == QKeychain::NoError ||
                                        outcome.error == QKeychain::EntryNotFound);
        }
        auto* job = new QKeychain::WritePasswordJob(Service);
        job->setKey(key_);
        job->setTextData(password);
        const JobOutcome outcome = runJob(job);
        return outcome.finished && outcome.error == QKeychain::NoError;
    }

private:
    static inline const QString Service = QStringLiteral("Vrk5");
    QString key_;
    // Empty until the first read has decided.
    std::optional<bool> available_;
};

} // namespace

std::unique_ptr<LoginPasswordStore> makeKeyringPasswordStore(const QString& clientFolder)
{
    return std::make_unique<KeyringPasswordStore>(clientFolder);
}
