// PTDataModel: looking projects up by position, name and model, and finding free project names.

#include "model/PTDataModel.h"

#include "model/ProjectDataModel.h"

#include <limits>

namespace {

const QString kCopy = QStringLiteral("copy");

// The integer the text starts with, as C's atol reads it: leading blanks, an optional sign, then digits up
// to the first non-digit; 0 when there are none. Saturates instead of overflowing.
qint64 leadingInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\v'
                               || text[i] == u'\f' || text[i] == u'\r'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return negative ? -value : value;
}

}  // namespace

QStringList PTDataModel::projectsNameArray() const
{
    const QMutexLocker lock(&m_mutex);
    return m_projects.names;
}

QList<std::shared_ptr<ProjectDataModel>> PTDataModel::projectModelArray() const
{
    const QMutexLocker lock(&m_mutex);
    return m_projects.models;
}

QStringList PTDataModel::documentsPathArray() const
{
    const QMutexLocker lock(&m_mutex);
    return m_projects.paths;
}

qint64 PTDataModel::documentCurrentIndex() const
{
    const QMutexLocker lock(&m_mutex);
    return m_projects.current;
}

void PTDataModel::setDocumentCurrentIndex(qint64 index)
{
    onMainThread([this, index] {
        {
            const QMutexLocker lock(&m_mutex);
            if (m_projects.current == index)
                return true;
            m_projects.current = index;
        }
        // The project the user works on is reopened after a crash too, not only after a clean quit.
        saveDefaultsSoon();
        return true;
    });
}

qint64 PTDataModel::Projects::indexOf(const QString& name) const
{
    const qsizetype index = names.indexOf(name);
    return index >= 0 ? index : kNotFound;
}

PTDataModel::CurrentProject PTDataModel::currentProject()
{
    const QMutexLocker lock(&m_mutex);
    CurrentProject entry;
    entry.model = currentModel(m_projects);
    if (entry.model) {
        entry.index = m_projects.current;
        entry.name = m_projects.names.at(entry.index);
        entry.ptFilePath = m_projects.paths.at(entry.index);
    }
    return entry;
}

std::shared_ptr<ProjectDataModel> PTDataModel::currentProjectDataModel()
{
    const QMutexLocker lock(&m_mutex);
    return currentModel(m_projects);
}

std::shared_ptr<ProjectDataModel> PTDataModel::projectDataModelWithIndex(qint64 index)
{
    const QMutexLocker lock(&m_mutex);
    currentModel(m_projects);
    return quint64(index) < quint64(m_projects.models.size()) ? m_projects.models.at(index) : nullptr;
}

std::shared_ptr<ProjectDataModel> PTDataModel::projectDataModelWithProjectName(const QString& name) const
{
    // By the list's names: a project still being read is found without waiting for it.
    const Projects list = projects();
    const qsizetype at = list.names.indexOf(name);
    return at >= 0 ? list.models[at] : nullptr;
}

qint64 PTDataModel::indexWithProjectName(const QString& name) const
{
    return projects().indexOf(name);
}

qint64 PTDataModel::indexWithProjectModel(const std::shared_ptr<ProjectDataModel>& model) const
{
    const qsizetype index = model ? projectModelArray().indexOf(model) : -1;
    return index >= 0 ? index : kNotFound;
}

QString PTDataModel::currentProjectName() const
{
    const Projects list = projects();
    return list.current >= 0 && list.current < list.names.size() ? list.names[list.current] : QString();
}

QString PTDataModel::projectNameWithIndex(qint64 index) const
{
    const QStringList names = projectsNameArray();
    return index >= 0 && index < names.size() ? names[index] : QString();
}

QString PTDataModel::cuttentPTFilePath() const
{
    const Projects list = projects();
    return list.current >= 0 && list.current < list.paths.size() ? list.paths[list.current] : QStringLiteral("");
}

QString PTDataModel::ptFilePathWithIndex(qint64 index) const
{
    const QStringList paths = documentsPathArray();
    return index >= 0 && index < paths.size() ? paths[index] : QStringLiteral("");
}

QString PTDataModel::rightNameWithName(const QString& name) const
{
    // The scan compares the candidate with each listed name in turn and derives the next candidate from
    // the current one: "copy1" is appended, or the number after the first "copy" is raised past every
    // number met so far. Where that rule cannot go on ("copyright", "Scopy", "copy0"), the next candidates
    // are the stuck name + "copy1", "copy2", ... A folder on disk takes a name as much as a listed project, and
    // so does a copy being made.
    const QStringList names = projectsNameArray();
    QString candidate = name;
    qint64 k = 1;
    QString stuckBase;
    qint64 stuckCount = 0;
    auto next = [&] {
        const qsizetype at = candidate.indexOf(kCopy);
        if (at < 0 && stuckBase.isEmpty()) {
            candidate += kCopy + QStringLiteral("1");
            return;
        }
        const qsizetype rest = at + kCopy.size();
        const qint64 c = at < 0 ? 0 : leadingInteger(QStringView(candidate).mid(rest));
        if (stuckBase.isEmpty() && c >= k && c < std::numeric_limits<qint64>::max()) {
            k = c + 1;
            candidate = candidate.left(rest) + QString::number(k);
            return;
        }
        if (stuckBase.isEmpty())
            stuckBase = candidate;
        candidate = stuckBase + kCopy + QString::number(++stuckCount);
    };
    for (bool met = true; met;) {
        met = false;
        for (const QString& entry : names) {
            if (entry == candidate) {
                met = true;
                next();
            }
        }
        if (!met && (folderTaken(candidate) || nameReserved(candidate))) {
            met = true;
            next();
        }
    }
    return candidate;
}

QString PTDataModel::nextProjectName() const
{
    const QStringList names = projectsNameArray();
    for (qint64 n = 1;; ++n) {
        const QString candidate = QStringLiteral("untiled %1").arg(n);
        if (!names.contains(candidate) && !folderTaken(candidate) && !nameReserved(candidate))
            return candidate;
    }
}
