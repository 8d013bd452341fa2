#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

// A controller that owns a view made on the first request ("asking for its view loads it"). A view that no
// widget has adopted is deleted with the controller; one placed in a window belongs to that window. Until a
// panel has its own interface, loadView gives a placeholder that names it.
class PanelViewController : public QObject {
    Q_OBJECT

public:
    explicit PanelViewController(const QString& panelName, QObject* parent = nullptr);
    ~PanelViewController() override;

    QWidget* view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    QString panelName() const { return m_panelName; }

protected:
    virtual QWidget* loadView();

private:
    QString m_panelName;
    QPointer<QWidget> m_view;
};
