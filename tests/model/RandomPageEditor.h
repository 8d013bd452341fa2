#pragma once

#include "model/ProjectDataModel.h"

#include <QString>

#include <memory>
#include <random>

// Page operations as the editor, the frame manager and the picture import call them (whole groups, at
// group boundaries), chosen at random from a seed so that a failing sequence can be replayed.
class RandomPageEditor {
public:
    RandomPageEditor(std::shared_ptr<ProjectDataModel> model, unsigned seed, QString picture);

    // Performs one operation and answers what it was.
    QString step();

private:
    qint64 below(qint64 n);
    template <typename T>
    T pick(const QList<T>& items)
    {
        return items.at(below(items.size()));
    }

    std::shared_ptr<ProjectDataModel> m_model;
    std::mt19937 m_random;
    QString m_picture;
};
