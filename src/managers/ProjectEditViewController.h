#pragma once

#include <QDialog>
#include <QString>

class ProjectEditDelegate;
class QLineEdit;
class QPushButton;
class QTextEdit;

// A small window that edits a project's title and description. OK asks the delegate whether the edit may
// end (a refusal keeps the window open); Cancel always ends it. An ended editor closes and deletes itself.
// Main thread only.
class ProjectEditViewController : public QDialog {
    Q_OBJECT
public:
    explicit ProjectEditViewController(QWidget* parent = nullptr);

    QString titleString() const;
    void setTitleString(const QString& title);
    QString descriptionString() const;
    void setDescriptionString(const QString& description);

    ProjectEditDelegate* editDelegate() const { return m_editDelegate; }
    // Not owned; the delegate outlives the editor or clears itself first.
    void setEditDelegate(ProjectEditDelegate* delegate) { m_editDelegate = delegate; }

    void editFinish();
    void editCancel();

    QLineEdit* titleTF() const { return m_titleTF; }
    QTextEdit* descriptionTV() const { return m_descriptionTV; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    // The window's close box and Escape count as Cancel.
    void reject() override;

private:
    void end();

    QLineEdit* m_titleTF = nullptr;
    QTextEdit* m_descriptionTV = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    ProjectEditDelegate* m_editDelegate = nullptr;
};
