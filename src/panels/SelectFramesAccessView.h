#pragma once

#include "panels/PanelAccessView.h"

#include <QtGlobal>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;

// The accessory of the "Add Frames" open panel: on which layer the imported pictures go ("Import As:",
// middle ground or foreground) and at which page they are inserted ("Insert Page:"). The caller sets both
// before running the panel and reads both after the user confirms.
class SelectFramesAccessView : public PanelAccessView {
    Q_OBJECT
public:
    // A new 600 x 50 accessory attached to the panel, which owns it.
    static SelectFramesAccessView* selectFramesAccessView(QFileDialog& openPanel);
    explicit SelectFramesAccessView(QWidget* parent = nullptr);

    // Shows the page in the field ("%ld").
    void setBeginPage(quint64 page);
    // The number in the field as the user left it, 0 when it holds none; also kept as the last value.
    quint64 beginPage();
    // LayPosition: 1 middle ground, 2 foreground; other values leave the choice as it is.
    void setLayMark(quint64 mark);
    quint64 layMark() const;

    QComboBox* layMarkSelect() const { return m_layMarkSelect; }
    QLineEdit* beginPageTF() const { return m_beginPageTF; }

private:
    quint64 m_beginPage = 0;
    QLabel* m_importLabel = nullptr;
    QComboBox* m_layMarkSelect = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLineEdit* m_beginPageTF = nullptr;
};
