/*
 * Builds a non-modal editor window for a title and a description, keeps the description within
 * ProjectPlistBounds::kLongestDescription characters, and sends OK, Cancel, Escape and the close
 * box through the edit delegate. OK asks projectEditShouldEdit first and only then calls
 * projectEditDidEdit, while Cancel and reject go straight to projectEditDidCancel. Every path that
 * ends the edit calls end(), which drops the delegate, hides the window and schedules its
 * deletion, so nothing may use the editor once control is back in the event loop.
 */
#include "managers/ProjectEditViewController.h"

#include "managers/ProjectEditDelegate.h"
#include "model/ProjectPlistBounds.h"
#include "platform/LocalizedString.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

ProjectEditViewController::ProjectEditViewController(QWidget* parent)
    : QDialog(parent)
{
    // Non-modal, so the rest of the program keeps taking input while the editor is open.
    setModal(false);
    m_titleTF = new QLineEdit(this);
    m_descriptionTV = new QTextEdit(this);
    // Pasted rich text arrives as plain text, so descriptionString returns what the user sees.
    m_descriptionTV->setAcceptRichText(false);
    m_okButton = new QPushButton(LocalizedString(QStringLiteral("OK")), this);
    m_cancelButton = new QPushButton(LocalizedString(QStringLiteral("Cancel")), this);
    // As the default button, OK is pressed by Enter in the title field, which also goes through
    // editFinish.
    m_okButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_okButton);
    // Each field says what it holds; its label's mnemonic takes the keyboard to it.
    const auto label = [this](const QString& text, QWidget* field) {
        auto* name = new QLabel(text, this);
        name->setBuddy(field);
        // The accessible name drops the mnemonic marker: "&Name" gives "Name".
        field->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        return name;
    };
    auto* column = new QVBoxLayout(this);
    column->addWidget(label(tr("&Name"), m_titleTF));
    column->addWidget(m_titleTF);
    column->addWidget(label(tr("&Description"), m_descriptionTV));
    column->addWidget(m_descriptionTV);
    column->addLayout(buttons);
    resize(320, 240);

    // The description holds no more than a project keeps: what is typed or pasted past it is left out.
    connect(m_descriptionTV, &QTextEdit::textChanged, this, [this] {
        const QString text = m_descriptionTV->toPlainText();
        if (text.size() <= ProjectPlistBounds::kLongestDescription)
            return;
        // Blocking signals keeps setPlainText from running this handler again. Moving the cursor
        // to the end lets typing carry on after the cut.
        const QSignalBlocker blocker(m_descriptionTV);
        m_descriptionTV->setPlainText(text.left(ProjectPlistBounds::kLongestDescription));
        m_descriptionTV->moveCursor(QTextCursor::End);
    });
    connect(m_okButton, &QPushButton::clicked, this, &ProjectEditViewController::editFinish);
    connect(m_cancelButton, &QPushButton::clicked, this, &ProjectEditViewController::editCancel);
}

QString ProjectEditViewController::titleString() const
{
    return m_titleTF->text();
}

void ProjectEditViewController::setTitleString(const QString& title)
{
    m_titleTF->setText(title);
}

QString ProjectEditViewController::descriptionString() const
{
    return m_descriptionTV->toPlainText();
}

void ProjectEditViewController::setDescriptionString(const QString& description)
{
    m_descriptionTV->setPlainText(description);
}

void ProjectEditViewController::editFinish()
{
    // A refusal returns before projectEditDidEdit and end, so the window stays open with the
    // user's text in it.
    if (m_editDelegate && !m_editDelegate->projectEditShouldEdit(this))
        return;
    if (m_editDelegate)
        m_editDelegate->projectEditDidEdit(this);
    end();
}

void ProjectEditViewController::editCancel()
{
    if (m_editDelegate)
        m_editDelegate->projectEditDidCancel(this);
    end();
}

void ProjectEditViewController::reject()
{
    // The base reject is not called: ending and deletion happen through editCancel and end.
    editCancel();
}

void ProjectEditViewController::end()
{
    // The delegate is cleared first so nothing reaches it after the editor ends. deleteLater frees
    // the window once control returns to the event loop.
    m_editDelegate = nullptr;
    hide();
    deleteLater();
}
