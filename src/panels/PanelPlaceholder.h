#pragma once

#include <QString>
#include <QWidget>

// The view of a panel whose own interface is still to be built: a quiet card that says so by the panel's
// name. It shows no data, so nothing on screen pretends to be the panel.
class PanelPlaceholder : public QWidget {
    Q_OBJECT

public:
    explicit PanelPlaceholder(const QString& panelName, QWidget* parent = nullptr);

    QString panelName() const { return m_panelName; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_panelName;
};
