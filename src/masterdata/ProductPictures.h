#pragma once
// The six picture slots of a product (front, back, left, right, top, bottom)
// and the enlarged picture, as the product edit and pick windows show them.
// Only the file's path is stored with the product; the file is read when a
// slot shows it.
#include <QLabel>
#include <QString>

namespace masterdata {

inline constexpr int kPictureSlots = 6;
// Captions of the slots, front to bottom.
QString PictureSlotCaption(int slot);

// A picture file the windows take: a regular, readable file of at most this size.
inline constexpr qint64 kMaxPictureBytes = 32LL * 1024 * 1024;

enum class PictureLoad { Loaded, Missing, Failed };
// Reads the picture at path, decoded to fit (when valid) or at its natural
// size. Missing: no regular readable file within the size cap; Failed: the
// file does not decode as a picture.
PictureLoad LoadPictureFile(const QString& path, const QSize& fit, QPixmap& out);

// Whether a path can be stored: it must survive the database's code page
// (a character CP949 lacks would come back as "?").
bool PicturePathStorable(const QString& path);

// One slot: its path and the picture shown from it, stretched to the slot.
class PictureSlot : public QLabel {
    Q_OBJECT
public:
    PictureSlot(int index, const QString& objectBaseName, QWidget* parent = nullptr);

    int index() const { return m_index; }
    const QString& path() const { return m_path; }
    // Takes the path and shows its picture; a missing file leaves the slot
    // empty but keeps the path. Answers the outcome of the read.
    PictureLoad setPath(const QString& path);
    // Empties path and picture.
    void clearSlot();
    bool hasPicture() const;

signals:
    void clicked(int index);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int m_index;
    QString m_path;
};

// The enlarged picture: shown at its natural size over the window, hidden
// again by a click or when it loses the focus.
class BigPicture : public QLabel {
    Q_OBJECT
public:
    explicit BigPicture(QWidget* parent = nullptr);
    // Shows the slot's file at its natural size centred in area (parent
    // coordinates) and takes the focus; nothing when the file cannot be read.
    bool showSlot(const PictureSlot& slot, const QRect& area);
    int slotIndex() const { return m_slot; }

signals:
    void deletePressed(int slot);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    int m_slot = -1;
};

} // namespace masterdata
