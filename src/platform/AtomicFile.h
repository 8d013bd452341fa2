#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class QIODevice;

// The one way a file that replaces an earlier version is written: the data goes to a temporary sibling that
// is renamed over the target only once every byte of it, the last included, is known to be on disk. A failure
// of any step answers false, removes the sibling and leaves the earlier file exactly as it was.
//
// QSaveFile is not used: it keeps small writes in a buffer, and when the final flush inside commit() fails
// (disk full, quota, file-size limit) it still renames the short file into place and answers true; and the
// sibling it makes, "<file>.XXXXXX", has the shape of a user's "Settings.plist.backup", so a run cut short
// left something no sweep could tell from the user's files. Here the sibling is named by ScratchName, and the
// buffer is flushed and the data synced before the rename, either failing stopping it. As with QSaveFile, a
// target that is a symbolic link is written where the link points, and a file replaced keeps its permissions.
class AtomicFile {
public:
    // Why a write failed, as far as the system said: what a person can act on.
    enum class Failure { None, NoSpace, NoPermission, ReadOnly, Other };

    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // A failure is told as one of the file at `path` rather than this one's: a file staged beside the one it
    // will replace is the user's file as far as the user knows.
    void tellAs(const QString& path) { m_toldPath = path; }

    // Creates the temporary sibling.
    bool open();
    // Appends `data` and pushes it out of every buffer; false when any byte of it could not be written.
    bool write(const QByteArray& data);
    // For writers that stream through a device of their own (archives, videos, downloads): write through
    // it, then commit(). Its failures are caught by commit() even when the writer ignored them.
    QIODevice* device() { return &m_file; }
    // Renames the complete sibling over the target; false, with the target untouched, when any byte written
    // so far failed or fails now.
    bool commit();
    // Throws the sibling away; the target never changes.
    void cancel();
    // For writers that stream through device() and stop at a failed write: the error number that write met
    // (0 when unknown). The failure is named and told as any other, and the sibling is thrown away.
    void deviceWriteFailed(int error);

    Failure failure() const { return m_failure; }
    QString errorString() const { return m_error; }

    // Writes the whole of `data` to `path` atomically; on false `failure` (when given) says why.
    static bool write(const QString& path, const QByteArray& data, Failure* failure = nullptr);
    // True when the file at `path` holds exactly `data`: a writer that may write the same bytes again (at
    // every start, at every read) leaves such a file as it is rather than wait for the disk.
    static bool holds(const QString& path, const QByteArray& data);
    // Tells, as a failed write of this class is told, that what belongs at `path` could not be written by a
    // writer of its own (a library folder put in place whole) that met the error number `error` (0 when the
    // system named none: the cause is read from `path`'s folder); `subject` names it for a person when its
    // file name would not (empty: by its file name).
    static void tellFailure(const QString& path, int error, const QString& subject = QString());
    // The same for a failure already named (a kind and the system's words).
    static void tellFailure(const QString& path, Failure failure, const QString& reason, const QString& subject);
    // What an error number means to a person (Other for one that says nothing a person can act on).
    static Failure failureOfError(int error);
    // The last failure of a write of this class on the calling thread, and the system's words for it, for a
    // caller that tells of a larger change that the write was part of; None until a write fails. forget() clears
    // it, before such a change.
    struct LastFailure {
        Failure failure = Failure::None;
        QString reason;
    };
    static LastFailure lastFailureOnThisThread();
    static void forgetLastFailureOnThisThread();

private:
    bool fail(int error, const QString& message);
    // Closes and removes the sibling.
    void discard();
    static void post(const QString& path, Failure failure, const QString& reason, const QString& subject);

    QString m_path;
    QString m_toldPath;
    QString m_target;     // m_path through its links
    QString m_temporary;  // the sibling, while there is one
    QFile m_file;
    Failure m_failure = Failure::None;
    QString m_error;
};
