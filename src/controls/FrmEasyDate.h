#pragma once
// "기간 간편설정": the quick-period picker. Period buttons set a period
// relative to today and close with OK; arrow buttons move the period shown.
// The period box opens a private instance and reads OK, Text1 and Text2.
#include <QDialog>

class DateBox;
class DateFrame;
class QLabel;
class QPushButton;

class FrmEasyDate : public QDialog {
    Q_OBJECT
public:
    explicit FrmEasyDate(QWidget* parent = nullptr);

    bool OK() const { return m_ok; }
    QString Text1() const { return m_text1; }
    QString Text2() const { return m_text2; }
    // A valid date is kept and shown in its box; anything else is ignored.
    void setText1(const QString& text);
    void setText2(const QString& text);

    DateBox* meDate(int i) const;
    DateFrame* RectRound(int i) const { return m_frames[i]; }
    QPushButton* cmdTermCng(int i) const { return m_term[i]; }
    QPushButton* cmdMvDate(int i) const { return m_move[i]; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdClose() const { return m_cmdClose; }

private:
    void termClicked(int index);
    void moveClicked(int index);
    void okClicked();
    void setText(int i, const QString& text);

    bool m_ok = false;
    QString m_text1;
    QString m_text2;
    DateFrame* m_frames[2] = {};
    QPushButton* m_term[27] = {};
    QPushButton* m_move[12] = {};
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdClose = nullptr;
};
