/*
 * Writes a one-page A4 PDF to the given path: a bold title, then a fixed list of help paragraphs
 * about the upload account, each wrapped into one column and placed below the one before. Returns
 * false when the painter cannot open the writer, otherwise whatever ending the painting reports.
 */
#include "AccountHelpDocument.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr qreal kLeft = 60;
constexpr qreal kTop = 80;
// With kLeft at 60 this leaves 595 - 60 - 475 = 60 points on the right, so both margins match.
constexpr qreal kWidth = 475;  // of an A4 page at 72 dots per inch, 595 wide
constexpr qreal kGap = 12;

const char* const kParagraphs[] = {
    "Peltra uploads your animation to YouTube under your own YouTube account. The upload dialog asks for that "
    "account's name and password; they are sent to YouTube's sign-in only, and Peltra keeps neither once it "
    "quits.",
    "Account name: the name or the e-mail address you sign in to YouTube with.",
    "Password: the password of that account.",
    "No account yet? Create one on YouTube's own web site, sign in there once to choose your channel name, and "
    "then come back to Peltra.",
    "The upload needs a connection to the internet. When YouTube cannot be reached, Peltra says so and nothing "
    "is sent; check the network and try again.",
};

}  // namespace

bool drawAccountHelpDocument(const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one device unit is one point, so the margins, widths and font sizes here
    // are all in points.
    writer.setResolution(72);
    writer.setTitle(QStringLiteral("Your YouTube account in Peltra"));
    writer.setCreator(QStringLiteral("Peltra"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QFont title(QStringLiteral("Sans"));
    title.setPixelSize(22);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QPointF(kLeft, kTop), QStringLiteral("Your YouTube account in Peltra"));
    QFont body(QStringLiteral("Sans"));
    body.setPixelSize(12);
    painter.setFont(body);
    // The title is drawn at baseline kTop, so the first paragraph's box starts 30 points below
    // that baseline.
    qreal y = kTop + 30;
    for (const char* paragraph : kParagraphs) {
        const QRectF area(kLeft, y, kWidth, 400);
        QRectF used;
        // The 400-high box only bounds the wrapping; `used` returns the height the wrapped text
        // really took, and the next paragraph starts kGap below it.
        painter.drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, QString::fromUtf8(paragraph), &used);
        y += used.height() + kGap;
    }
    return painter.end();
}
