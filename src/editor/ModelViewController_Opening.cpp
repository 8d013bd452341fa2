// The editor while a project file is being opened: the page it will open at in place of the canvas, the
// windows held.

#include "editor/ModelViewController.h"

#include "panels/ImageView.h"

void ModelViewController::showOpeningPage(const QImage& page, const QString& name)
{
    if (!m_openingPage) {
        m_openingPage = new ImageView(m_outlets.drawContentView);
        m_openingPage->setObjectName(QStringLiteral("openingPage"));
    }
    // The canvas stack of the project still current steps aside, as it does for a turn; the page lies
    // where its background lay, turned as it was.
    m_openingPage->setGeometry(m_outlets.backgroundImageView->geometry().translated(m_outlets.drawRectView->pos()));
    m_openingPage->setTurn(m_outlets.backgroundImageView->turn());
    m_openingPage->setImage(page);
    if (!isShowingOpeningPage())
        m_titleBeforeOpening = m_outlets.jobNameTF->text();
    m_outlets.jobNameTF->setText(name);
    m_openingPage->show();
    m_openingPage->raise();
    m_outlets.drawRectView->hide();
    if (!m_openingHold.isHolding())
        m_openingHold.hold(m_view->window());
}

void ModelViewController::endOpeningPage()
{
    if (isShowingOpeningPage()) {
        m_openingPage->hide();
        m_openingPage->setImage({});
        m_outlets.drawRectView->show();
        m_outlets.jobNameTF->setText(m_titleBeforeOpening);
    }
    m_openingHold.release();
}

bool ModelViewController::isShowingOpeningPage() const
{
    return m_openingPage && !m_openingPage->isHidden();
}
