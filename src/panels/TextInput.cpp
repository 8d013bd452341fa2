/*
 * Tells whether an object is a widget that takes typed text, by casting it to the Qt line, text,
 * plain-text and spin-box classes, subclasses included.
 */
#include "panels/TextInput.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace TextInput {

bool takesText(const QObject* receiver)
{
    return qobject_cast<const QLineEdit*>(receiver) || qobject_cast<const QTextEdit*>(receiver)
           || qobject_cast<const QPlainTextEdit*>(receiver) || qobject_cast<const QAbstractSpinBox*>(receiver);
}

}  // namespace TextInput
