#pragma once
// A link label: blue text, truncated in the middle when it does not fit, the pointing hand over it.
// A left-button release inside its bounds asks to open its address, or its own text when it has
// none, and only when that is an http or https address; a release outside does nothing.

#include <QLabel>
#include <QString>

class WexelURLLabel : public QLabel {
    Q_OBJECT
public:
    explicit WexelURLLabel(QWidget* parent = nullptr);
    explicit WexelURLLabel(const QString& text, QWidget* parent = nullptr);

    void setURL(const QString& address) { m_url = address; }
    const QString& url() const { return m_url; }
    // What a click opens: the address, else the label's own text; empty when that is no web address.
    QString addressToOpen() const;

signals:
    // Connected to the window's opener.
    void openRequested(const QString& address);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_url;
};
