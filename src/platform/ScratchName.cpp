#include "platform/ScratchName.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

const QString ScratchName::kMarker = QStringLiteral(".peltra-tmp-");

namespace {

constexpr qsizetype kTokenLength = 6;
// What a file name may take on the file systems the library lives on.
constexpr qsizetype kLongestNameBytes = 255;

QString token()
{
    static const QString kLetters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QString text;
    for (qsizetype i = 0; i < kTokenLength; ++i)
        text += kLetters.at(QRandomGenerator::system()->bounded(static_cast<int>(kLetters.size())));
    return text;
}

const QRegularExpression& form()
{
    static const QRegularExpression expression(QStringLiteral("^\\.(.+)%1([A-Za-z0-9]{6})-([A-Za-z0-9]{6})$")
                                                   .arg(QRegularExpression::escape(ScratchName::kMarker)));
    return expression;
}

QRegularExpressionMatch matchOf(const QString& name)
{
    // Most names of a folder are not ours: the marker is looked for before the expression runs.
    if (!name.contains(ScratchName::kMarker))
        return {};
    return form().match(name);
}

// The subject as long as it may be for the whole name to fit, never cut inside a character.
QString fitted(QString subject, qsizetype rest)
{
    while (!subject.isEmpty() && subject.toUtf8().size() + rest > kLongestNameBytes) {
        subject.chop(1);
        if (!subject.isEmpty() && subject.back().isHighSurrogate())
            subject.chop(1);
    }
    return subject;
}

}  // namespace

QString ScratchName::run()
{
    static const QString thisRun = token();
    return thisRun;
}

QString ScratchName::make(const QString& subject)
{
    return make(subject, run());
}

QString ScratchName::make(const QString& subject, const QString& run)
{
    const QString tail = kMarker + run + QLatin1Char('-') + token();
    return QLatin1Char('.') + fitted(subject, 1 + tail.toUtf8().size()) + tail;
}

QString ScratchName::pattern(const QString& subject)
{
    return make(subject).chopped(kTokenLength) + QStringLiteral("XXXXXX");
}

QString ScratchName::sibling(const QString& path)
{
    const QFileInfo file(path);
    return QDir(file.path()).filePath(make(file.fileName()));
}

bool ScratchName::isScratch(const QString& name)
{
    return matchOf(name).hasMatch();
}

bool ScratchName::isOfThisRun(const QString& name)
{
    const QRegularExpressionMatch match = matchOf(name);
    return match.hasMatch() && match.captured(2) == run();
}

QString ScratchName::subjectOf(const QString& name)
{
    return matchOf(name).captured(1);
}
