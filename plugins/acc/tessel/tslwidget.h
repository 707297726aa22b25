#ifndef TSLWIDGET_H
#define TSLWIDGET_H

#include <QGraphicsWidget>
#include <QStringList>

// Base of the stand-in controls. A child passed a graphics-object parent also gets it as its
// QObject parent, as the host framework does, so object-tree walks see the item tree.
class TslWidget : public QGraphicsWidget
{
    Q_OBJECT
public:
    explicit TslWidget(QGraphicsItem *parent = nullptr);

    int height() const;

    // What the plug-in asked this control to do, oldest first ("setText(abc)").
    QStringList calls() const;
    void clearCalls();

protected:
    void record(const QString &call);

private:
    QStringList m_calls;
};

class TslScrollArea : public TslWidget
{
    Q_OBJECT
public:
    using TslWidget::TslWidget;
    int scrollPos() const;
    void setScrollPos(int position);

private:
    int m_scrollPos = 0;
};

class TslTreeWidget : public TslScrollArea
{
    Q_OBJECT
public:
    using TslScrollArea::TslScrollArea;
};

class TslScrollBar : public TslWidget
{
    Q_OBJECT
public:
    using TslWidget::TslWidget;
    qreal minimum() const;
    qreal maximum() const;
    void setRange(qreal minimum, qreal maximum);
    qreal sliderPosition() const;
    void setSliderPosition(qreal position);

private:
    qreal m_minimum = 0;
    qreal m_maximum = 100;
    qreal m_position = 0;
};

class TslSliderWidget : public TslWidget
{
    Q_OBJECT
public:
    using TslWidget::TslWidget;
    qreal value() const;
    void setValue(qreal value);

private:
    qreal m_value = 0;
};

class TslLabelWidget : public TslWidget
{
    Q_OBJECT
public:
    using TslWidget::TslWidget;
    QString text() const;
    void setText(const QString &text);

private:
    QString m_text;
};

class TslEditLabel : public TslWidget
{
    Q_OBJECT
public:
    using TslWidget::TslWidget;
    QString text() const;
    void setText(const QString &text);

private:
    QString m_text;
};

class TslLineEdit : public TslWidget
{
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
public:
    using TslWidget::TslWidget;
    QString text() const;
    void setText(const QString &text);
    void setFocus(bool focus);
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);

private:
    QString m_text;
    bool m_readOnly = false;
};

class TslNativeLineEdit : public TslWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
public:
    using TslWidget::TslWidget;
    QString text() const;
    void setText(const QString &text);
    void setFocus();
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);

private:
    QString m_text;
    bool m_readOnly = false;
};

class TslCheckBox : public TslWidget
{
    Q_OBJECT
public:
    using TslWidget::TslWidget;
    Qt::CheckState checkState() const;
    void setCheckState(Qt::CheckState state);
    QString text() const;
    void setText(const QString &text);

private:
    Qt::CheckState m_state = Qt::Unchecked;
    QString m_text;
};

class TslRadioButton : public TslCheckBox
{
    Q_OBJECT
public:
    using TslCheckBox::TslCheckBox;
};

class TslPushButton : public TslWidget
{
    Q_OBJECT
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked)
public:
    using TslWidget::TslWidget;
    QString text() const;
    void setText(const QString &text);
    virtual QString alternateText() const;
    void setAlternateText(const QString &text);
    bool isChecked() const;
    void setChecked(bool checked);

private:
    QString m_text;
    QString m_alternateText;
    bool m_checked = false;
};

class TslGridWidget : public TslWidget
{
    Q_OBJECT
public:
    using TslWidget::TslWidget;
};

class TslHtmlLabelWidget : public TslWidget
{
    Q_OBJECT
public:
    using TslWidget::TslWidget;
    QString plateText() const;
    void setPlateText(const QString &text);

private:
    QString m_plateText;
};

#endif // TSLWIDGET_H
