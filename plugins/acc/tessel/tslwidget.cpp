#include "tslwidget.h"

TslWidget::TslWidget(QGraphicsItem *parent)
    : QGraphicsWidget(parent)
{
    if (parent && parent->toGraphicsObject())
        setParent(parent->toGraphicsObject());
}

int TslWidget::height() const { return int(size().height()); }
QStringList TslWidget::calls() const { return m_calls; }
void TslWidget::clearCalls() { m_calls.clear(); }
void TslWidget::record(const QString &call) { m_calls.append(call); }

int TslScrollArea::scrollPos() const { return m_scrollPos; }
void TslScrollArea::setScrollPos(int position)
{
    record(QStringLiteral("setScrollPos(%1)").arg(position));
    m_scrollPos = position;
}

qreal TslScrollBar::minimum() const { return m_minimum; }
qreal TslScrollBar::maximum() const { return m_maximum; }
void TslScrollBar::setRange(qreal minimum, qreal maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
}
qreal TslScrollBar::sliderPosition() const { return m_position; }
void TslScrollBar::setSliderPosition(qreal position)
{
    record(QStringLiteral("setSliderPosition(%1)").arg(position));
    m_position = position;
}

qreal TslSliderWidget::value() const { return m_value; }
void TslSliderWidget::setValue(qreal value) { m_value = value; }

QString TslLabelWidget::text() const { return m_text; }
void TslLabelWidget::setText(const QString &text) { m_text = text; }

QString TslEditLabel::text() const { return m_text; }
void TslEditLabel::setText(const QString &text)
{
    record(QStringLiteral("setText(%1)").arg(text));
    m_text = text;
}

QString TslLineEdit::text() const { return m_text; }
void TslLineEdit::setText(const QString &text)
{
    record(QStringLiteral("setText(%1)").arg(text));
    m_text = text;
}
void TslLineEdit::setFocus(bool focus) { record(QStringLiteral("setFocus(%1)").arg(focus)); }
bool TslLineEdit::isReadOnly() const { return m_readOnly; }
void TslLineEdit::setReadOnly(bool readOnly) { m_readOnly = readOnly; }

QString TslNativeLineEdit::text() const { return m_text; }
void TslNativeLineEdit::setText(const QString &text)
{
    record(QStringLiteral("setText(%1)").arg(text));
    m_text = text;
}
void TslNativeLineEdit::setFocus() { record(QStringLiteral("setFocus()")); }
bool TslNativeLineEdit::isReadOnly() const { return m_readOnly; }
void TslNativeLineEdit::setReadOnly(bool readOnly) { m_readOnly = readOnly; }

Qt::CheckState TslCheckBox::checkState() const { return m_state; }
void TslCheckBox::setCheckState(Qt::CheckState state) { m_state = state; }
QString TslCheckBox::text() const { return m_text; }
void TslCheckBox::setText(const QString &text) { m_text = text; }

QString TslPushButton::text() const { return m_text; }
void TslPushButton::setText(const QString &text) { m_text = text; }
QString TslPushButton::alternateText() const { return m_alternateText; }
void TslPushButton::setAlternateText(const QString &text) { m_alternateText = text; }
bool TslPushButton::isChecked() const { return m_checked; }
void TslPushButton::setChecked(bool checked) { m_checked = checked; }

QString TslHtmlLabelWidget::plateText() const { return m_plateText; }
void TslHtmlLabelWidget::setPlateText(const QString &text) { m_plateText = text; }
