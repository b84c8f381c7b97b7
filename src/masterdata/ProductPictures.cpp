/*
 * Loads product picture files from disk and shows them in small clickable slots and one enlarged
 * label. Both widgets decode through LoadPictureFile, which fills the pixmap only on success. A
 * slot keeps its path even when nothing could be shown, and the enlarged label decodes that path
 * again at natural size. Clicks and the Delete key leave as signals carrying the slot index.
 */
#include "masterdata/ProductPictures.h"

#include "core/text/Cp949.h"

#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

namespace masterdata {

QString PictureSlotCaption(int slot)
{
    static const char* captions[kPictureSlots] = {"(전)", "(후)", "(좌)", "(우)", "(상)", "(하)"};
    return slot >= 0 && slot < kPictureSlots ? QString::fromUtf8(captions[slot]) : QString();
}

PictureLoad LoadPictureFile(const QString& path, const QSize& fit, QPixmap& out)
{
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.isFile() || !fi.isReadable() || fi.size() > kMaxPictureBytes) return PictureLoad::Missing;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // An invalid fit, such as the QSize() showSlot passes, leaves the decoder at the natural size.
    if (fit.isValid() && reader.size().isValid()) reader.setScaledSize(fit);
    const QImage img = reader.read();
    if (img.isNull()) return PictureLoad::Failed;
    out = QPixmap::fromImage(img);
    return PictureLoad::Loaded;
}

bool PicturePathStorable(const QString& path) { return cp949::decode(cp949::encode(path)) == path; }

PictureSlot::PictureSlot(int index, const QString& objectBaseName, QWidget* parent) : QLabel(parent), m_index(index)
{
    setObjectName(objectBaseName + QLatin1Char('_') + QString::number(index));
    setFrameShape(QFrame::Box);
    setAlignment(Qt::AlignCenter);
    setScaledContents(true);
    setToolTip(QStringLiteral("확대: 클릭"));
    setStyleSheet(QStringLiteral("background: white"));
}

PictureLoad PictureSlot::setPath(const QString& path)
{
    m_path = path;
    // The old picture goes before the read, so a failed load cannot leave it beside the new path.
    clear();
    if (path.isEmpty()) return PictureLoad::Missing;
    QPixmap pm;
    const PictureLoad r = LoadPictureFile(path, size(), pm);
    if (r == PictureLoad::Loaded) setPixmap(pm);
    return r;
}

void PictureSlot::clearSlot()
{
    m_path.clear();
    clear();
}

bool PictureSlot::hasPicture() const { return !pixmap().isNull(); }

void PictureSlot::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) emit clicked(m_index);
}

BigPicture::BigPicture(QWidget* parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("picBig"));
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("background: white"));
    setFocusPolicy(Qt::StrongFocus);
    hide();
}

bool BigPicture::showSlot(const PictureSlot& slot, const QRect& area)
{
    QPixmap pm;
    // Returning here leaves the previous picture and m_slot as they were.
    if (LoadPictureFile(slot.path(), QSize(), pm) != PictureLoad::Loaded) return false;
    m_slot = slot.index();
    setPixmap(pm);
    resize(pm.size() + QSize(2 * frameWidth(), 2 * frameWidth()));
    // Centres the framed label: in an area 800 wide starting at 0, a 600 pixel picture with a 1
    // pixel frame is 602 wide and lands at x = 99.
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    raise();
    show();
    // Needed for Delete to arrive here and for focusOutEvent to hide the label later.
    setFocus(Qt::OtherFocusReason);
    return true;
}

void BigPicture::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    hide();
}

void BigPicture::focusOutEvent(QFocusEvent* e)
{
    QLabel::focusOutEvent(e);
    hide();
}

void BigPicture::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete) {
        emit deletePressed(m_slot);
        return;
    }
    QLabel::keyPressEvent(e);
}

} // namespace masterdata
