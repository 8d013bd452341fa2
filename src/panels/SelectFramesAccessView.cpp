/*
 * Builds the accessory's two labels, layer pop-up and page field, and places them using the
 * layout's y-up frames converted to Qt geometry for the view's fixed height. The factory makes the
 * view a child of the file dialog before attaching it. Values set by the caller go into the
 * widgets, and the getters read them back from the widgets, so edits by the user count.
 */
#include "panels/SelectFramesAccessView.h"

#include "panels/SelectFramesAccessViewLayout.h"
#include "platform/SpecGeometry.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

QFont systemFont15(const QWidget* w)
{
    // Only the pixel size changes; the widget's own font family and style stay.
    QFont font = w->font();
    font.setPixelSize(15);
    return font;
}

QLabel* makeLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The label's frame ends where its control begins: keep the text a little off it.
    label->setIndent(6);
    label->setFont(systemFont15(label));
    return label;
}

}  // namespace

SelectFramesAccessView* SelectFramesAccessView::selectFramesAccessView(QFileDialog& openPanel)
{
    // Parented to the dialog, so Qt deletes the view along with it.
    auto* view = new SelectFramesAccessView(&openPanel);
    view->attachToOpenPanel(openPanel);
    return view;
}

SelectFramesAccessView::SelectFramesAccessView(QWidget* parent) : PanelAccessView(parent)
{
    using namespace SelectFramesAccessViewLayout;
    setFixedSize(kViewSize.toSize());
    m_importLabel = makeLabel(QStringLiteral("Import As:"), this);
    m_layMarkSelect = new QComboBox(this);
    m_layMarkSelect->addItems({QStringLiteral("Middle Ground"), QStringLiteral("Forground")});
    // Index 0 stands for layMark 1, middle ground.
    m_layMarkSelect->setCurrentIndex(0);
    m_pageLabel = makeLabel(QStringLiteral("Insert Page:"), this);
    m_beginPageTF = new QLineEdit(this);
    m_beginPageTF->setFrame(false);
    m_beginPageTF->setFont(systemFont15(m_beginPageTF));
    // A page number has digits only: a minus sign would turn into a page far beyond the project.
    m_beginPageTF->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")),
                                                                m_beginPageTF));

    // The frames are computed for the same height that toQt flips them against.
    const Frames f = frames(kViewSize.height());
    const qreal h = kViewSize.height();
    m_importLabel->setGeometry(SpecGeometry::toQt(f.importLabel, h).toRect());
    m_layMarkSelect->setGeometry(SpecGeometry::toQt(f.layerPopUp, h).toRect());
    m_pageLabel->setGeometry(SpecGeometry::toQt(f.pageLabel, h).toRect());
    m_beginPageTF->setGeometry(SpecGeometry::toQt(f.pageField, h).toRect());
}

void SelectFramesAccessView::setBeginPage(quint64 page)
{
    m_beginPage = page;
    // setText bypasses the field's validator, but any quint64 written here reads back the same in
    // beginPage.
    m_beginPageTF->setText(QString::number(page));
}

quint64 SelectFramesAccessView::beginPage()
{
    bool ok = false;
    // An empty field fails the conversion and reads 0. The validator allows at most nine digits,
    // which always convert.
    const quint64 page = m_beginPageTF->text().trimmed().toULongLong(&ok);
    m_beginPage = ok ? page : 0;
    return m_beginPage;
}

void SelectFramesAccessView::setLayMark(quint64 mark)
{
    // Mark 2 selects index 1, foreground; 0 and 3 change nothing.
    if (mark >= 1 && mark <= quint64(m_layMarkSelect->count()))
        m_layMarkSelect->setCurrentIndex(int(mark - 1));
}

quint64 SelectFramesAccessView::layMark() const
{
    // currentIndex is -1 when nothing is chosen, which would read as mark 1 after the max.
    return quint64(std::max(0, m_layMarkSelect->currentIndex()) + 1);
}
