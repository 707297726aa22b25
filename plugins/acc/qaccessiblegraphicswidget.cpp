#include "qaccessiblegraphicswidget.h"

#include "kelotaviacc.h"
#include "objectutils.h"
#include "simulateinput.h"
#include "tslitems.h"

#include <QAbstractItemModel>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QTreeView>

#include <climits>
#include <optional>

namespace {

QString maskedIfPassword(const QObject *o, const QString &text)
{
    if (!o->objectName().contains(QLatin1String("password")))
        return text;
    return text.isEmpty() ? QString() : QStringLiteral("*****");
}

QString comboBoxValue(const TslComboBox *comboBox)
{
    const TslLineEdit *lineEdit = comboBox->lineEdit();
    if (!lineEdit)
        return QString();
    const QString shown = lineEdit->text();
    QString value = shown;
    if (const QStandardItemModel *model = comboBox->model()) {
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString row = model->data(model->index(r, 0)).toString();
            if (comboBox->isEnabled() && row == shown)
                continue;
            if (!value.isEmpty())
                value += QLatin1Char(' ');
            value += row;
        }
    }
    return value;
}

QString treeViewDump(const TslTreeView *view)
{
    const QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model)
        return QString();
    QString dump;
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            QVariant data = model->data(index, Qt::DisplayRole);
            if (data.isNull())
                data = model->data(index, Qt::ToolTipRole);
            dump += data.toString() + QLatin1Char('\t');
        }
        dump += QLatin1Char('\n');
    }
    return dump;
}

// The number that follows a command word of the given length: 0 when there is none, nothing
// when it does not fit in an int.
std::optional<int> numberAfter(const QString &text, int length) { return commandNumber(text.mid(length)); }

QRegularExpressionMatch matchWhole(const char *pattern, const QString &text)
{
    return QRegularExpression(QLatin1String(pattern)).match(text);
}

// A host slot may delete its object (or another one the command goes on with): every call
// is made through a guard, and is skipped once the object is gone.
void invoke(const QPointer<QObject> &target, const char *method)
{
    if (target)
        QMetaObject::invokeMethod(target, method, Qt::AutoConnection);
}

void invoke(const QPointer<QObject> &target, const char *method, int value)
{
    if (target)
        QMetaObject::invokeMethod(target, method, Qt::AutoConnection, Q_ARG(int, value));
}

void invoke(const QPointer<QObject> &target, const char *method, const QString &text)
{
    if (target)
        QMetaObject::invokeMethod(target, method, Qt::AutoConnection, Q_ARG(QString, text));
}

// Clicks a row of a framework tree view in its real (native) view.
void treeViewRowClick(QGraphicsWidget *w, int row, int column, bool doubleClick, bool rightButton,
                      Qt::KeyboardModifiers modifiers, bool checkColumn)
{
    TslTreeView *view = qobject_cast<TslTreeView *>(w);
    QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model || !view->isVisible() || row < 0 || row >= model->rowCount())
        return;
    if (checkColumn && column >= model->columnCount())
        return;
    QTreeView *real = view->realTreeView();
    if (!real)
        return;
    const QPoint c = real->visualRect(model->index(row, column)).center();
    simulateWidgetClick(real->viewport(), c.x(), c.y(), doubleClick, rightButton, modifiers);
}

void setFocusCommand(QGraphicsWidget *w)
{
    if (auto *nativeEdit = qobject_cast<TslNativeLineEdit *>(w))
        nativeEdit->setFocus();
    else if (auto *editLabel = qobject_cast<TslEditLabel *>(w))
        editLabel->QGraphicsItem::setFocus(Qt::OtherFocusReason);
    else if (auto *textEdit = qobject_cast<TslTextEdit *>(w))
        textEdit->setFocus();
    else if (auto *lineEdit = qobject_cast<TslLineEdit *>(w))
        lineEdit->setFocus(true);
    else if (auto *comboBox = qobject_cast<TslComboBox *>(w)) {
        if (TslLineEdit *edit = comboBox->lineEdit())
            edit->setFocus(true);
    } else if (w->focusPolicy() != Qt::NoFocus)
        w->setFocus(Qt::OtherFocusReason);
}

// m in per cent for scroll bars, a row for tree views, a position for scroll areas; taken
// one below the client's number, so it is wider than an int.
void scrollCommand(QGraphicsWidget *w, qint64 m)
{
    // The range and the product in real numbers: neither may overflow an int.
    auto percentOf = [m](qreal minimum, qreal maximum) { return (maximum - minimum) * m / 100.0; };
    if (inheritsClass(w, "TslTreeView")) {
        auto *view = qobject_cast<TslTreeView *>(w);
        QAbstractItemModel *model = view ? view->model() : nullptr;
        if (!model || !view->isVisible() || m < 0 || m >= model->rowCount() || !view->realTreeView())
            return;
        view->realTreeView()->scrollTo(model->index(int(m), 1), QAbstractItemView::EnsureVisible);
    } else if (inheritsClass(w, "TslTextEdit")) {
        auto *edit = qobject_cast<TslTextEdit *>(w);
        if (QScrollBar *bar = edit ? edit->verticalScrollBar() : nullptr) {
            // The slider keeps itself in its range; only the conversion to int needs bounds.
            const qreal position = qBound<qreal>(INT_MIN, percentOf(bar->minimum(), bar->maximum()), INT_MAX);
            bar->setSliderPosition(int(position));
        }
    } else if (inheritsClass(w, "TslScrollBar")) {
        if (auto *bar = qobject_cast<TslScrollBar *>(w))
            bar->setSliderPosition(percentOf(bar->minimum(), bar->maximum()));
    } else if (inheritsClass(w, "TslScrollArea")) {
        auto *area = qobject_cast<TslScrollArea *>(w);
        if (area && m >= INT_MIN)
            area->setScrollPos(int(m));
    }
}

void comboBoxText(TslComboBox *comboBox, const QString &text)
{
    const QPointer<QObject> guard(comboBox);
    if (text.startsWith(QLatin1String("Select:"))) {
        const std::optional<int> n = numberAfter(text, 7);
        if (!n)
            return;
        comboBox->setCurrentIndex(*n);
        invoke(guard, "onDropDownListClicked", *n);
        return;
    }
    TslLineEdit *edit = comboBox->lineEdit();
    if (!edit)
        return;
    if (comboBox->objectName() == QLatin1String("userNameComboBox")) {
        edit->setText(text);
        if (guard)
            invoke(ancestorByObjectName(comboBox, QStringLiteral("loginWidget")), "onUserNameLineEditTextChanged", text);
    } else if (comboBox->objectName() == QLatin1String("nickNamesComb")) {
        edit->setText(text);
        invoke(guard, "onEditTextChanged", text);
    }
}

void lineEditText(TslLineEdit *edit, const QString &text)
{
    const QPointer<QObject> guard(edit);
    edit->setText(text);
    if (!guard)
        return;
    const QString name = edit->objectName();
    if (name == QLatin1String("editpages")) {
        invoke(guard, "returnPressed");
    } else if (name == QLatin1String("searchInputLineEdit")) {
        invoke(guard, "textChanged", text);
    } else if (name == QLatin1String("channelNameEdit") || name == QLatin1String("microOrderEdit")
               || name == QLatin1String("peopleNumberLimitEdit") || name == QLatin1String("channelCardSuffix")
               || name == QLatin1String("channelCardPrefix")) {
        invoke(guard, "textEdited", text);
    } else if (name == QLatin1String("addClassNameEdit")) {
        postInvokeEvent(edit, QStringLiteral("textEdited"), QVariantList {text});
    }
}

void setTextCommand(QGraphicsWidget *w, QObject *owner, const QString &text)
{
    if (auto *editLabel = qobject_cast<TslEditLabel *>(w)) {
        const QPointer<QObject> guard(editLabel);
        editLabel->setText(text);
        invoke(guard, "submit");
        invoke(guard, "on_frameWindow_captionAreaClicked");
    } else if (auto *comboBox = qobject_cast<TslComboBox *>(w)) {
        comboBoxText(comboBox, text);
    } else if (auto *nativeEdit = qobject_cast<TslNativeLineEdit *>(w)) {
        if (nativeEdit->objectName() == QLatin1String("passwordLineEdit")) {
            const QPointer<QObject> guard(nativeEdit);
            nativeEdit->setProperty("realText", text);
            if (guard)
                invoke(ancestorByObjectName(nativeEdit, QStringLiteral("loginWidget")), "on_passwordLineEdit_textEdited", text);
        } else {
            nativeEdit->setText(text);
        }
    } else if (auto *lineEdit = qobject_cast<TslLineEdit *>(w)) {
        lineEditText(lineEdit, text);
    } else if (qobject_cast<TslGridWidget *>(w)) {
        if (const std::optional<int> item = commandNumber(text))
            invoke(owner, "itemClicked", *item);
    } else if (auto *textEdit = qobject_cast<TslTextEdit *>(w)) {
        if (text.startsWith(QLatin1String("$Link:"))) {
            const QStringList parts = text.mid(6).split(QLatin1Char('-'));
            if (parts.size() == 2 && methodIndexByName(textEdit, QStringLiteral("linkClicked")) >= 0)
                postInvokeEvent(textEdit, QStringLiteral("linkClicked"), QVariantList {parts.at(0), parts.at(1)});
        } else {
            textEdit->setText(text);
        }
    } else if (qobject_cast<TslHtmlItemWidget *>(w)) {
        if (text.startsWith(QLatin1String("$Link:")))
            postInvokeEvent(w, QStringLiteral("linkActivated"), QVariantList {text.mid(6)});
    }
}

} // namespace

QAccessibleGraphicsWidget::QAccessibleGraphicsWidget(QObject *object)
    : QAccessibleGenericObject(object)
{
}

QGraphicsWidget *QAccessibleGraphicsWidget::widgetAt(int child) const
{
    return qobject_cast<QGraphicsWidget *>(objectAt(child));
}

void QAccessibleGraphicsWidget::warnSubelement(const char *className, int child, const QObject *object)
{
    qWarning("%s::rect: This implementation does not support subelements! (ID %d unknown for %s)", className, child,
             object ? object->metaObject()->className() : "");
}

QString QAccessibleGraphicsWidget::rowName(const QObject *control, int child)
{
    return (control ? control->objectName() : QString()) + QString::asprintf("_%d", child - 1);
}

QAccessible::Role QAccessibleGraphicsWidget::rowRole(int child)
{
    return child == 0 ? QAccessible::Tree : QAccessible::PushButton;
}

QString QAccessibleGraphicsWidget::checkMarker(bool checked)
{
    return checked ? QStringLiteral("$Checked|") : QStringLiteral("$Unchecked|");
}

int QAccessibleGraphicsWidget::relationTo(int child, const QAccessibleInterface *other, int otherChild) const
{
    QGraphicsWidget *w = qobject_cast<QGraphicsWidget *>(object());
    return withFocusChild(QAccessibleGenericObject::relationTo(child, other, otherChild),
                          w ? w->focusWidget() : nullptr, other);
}

QRect QAccessibleGraphicsWidget::graphicsWidgetRect(QGraphicsWidget *widget)
{
    QGraphicsScene *scene = widget ? widget->scene() : nullptr;
    if (!scene || scene->views().isEmpty())
        return QRect();
    const QPoint p = widget->mapToScene(QPointF(0, 0)).toPoint();
    const QSizeF size = widget->geometry().size();
    return QRect(scene->views().first()->viewport()->mapToGlobal(p), QSize(int(size.width()), int(size.height())));
}

QRect QAccessibleGraphicsWidget::rect(int child) const
{
    if (child < 0) {
        warnSubelement("QAccessibleWidget", child, objectAt(0));
        return QRect();
    }
    return graphicsWidgetRect(widgetAt(child));
}

quint32 QAccessibleGraphicsWidget::state(int child) const
{
    quint32 s = QAccessibleGenericObject::state(child);
    QGraphicsWidget *w = widgetAt(child);
    if (!w)
        return s;
    if (!w->isVisible())
        s |= Qt4Acc::Protected;
    if (!w->isEnabled())
        s |= Qt4Acc::Unavailable;
    if ((inheritsClass(w, "TslLineEdit") || inheritsClass(w, "TslTextEdit") || inheritsClass(w, "TslNativeLineEdit"))
        && w->property("readOnly").toBool())
        s |= Qt4Acc::ReadOnly;
    return s;
}

QString QAccessibleGraphicsWidget::valueText(int child) const
{
    QGraphicsWidget *w = widgetAt(child);
    if (!w)
        return QString();
    if (inheritsClass(w, "TslNativeLineEdit"))
        return maskedIfPassword(w, w->property("text").toString());
    if (auto *editLabel = qobject_cast<TslEditLabel *>(w))
        return editLabel->text();
    if (auto *lineEdit = qobject_cast<TslLineEdit *>(w))
        return maskedIfPassword(w, lineEdit->text());
    if (auto *label = qobject_cast<TslLabelWidget *>(w))
        return label->text();
    if (inheritsClass(w, "KeloRichEditLabel") || inheritsClass(w, "KeloRichLabelWidget"))
        return w->property("text").toString();
    if (auto *comboBox = qobject_cast<TslComboBox *>(w))
        return comboBoxValue(comboBox);
    if (auto *radio = qobject_cast<TslRadioButton *>(w))
        return checkMarker(radio->checkState() == Qt::Checked) + radio->text();
    if (auto *checkBox = qobject_cast<TslCheckBox *>(w))
        return checkBox->checkState() == Qt::Checked ? QStringLiteral("Checked") : QStringLiteral("Unchecked");
    if (auto *htmlLabel = qobject_cast<TslHtmlLabelWidget *>(w))
        return htmlLabel->plateText();
    if (auto *slider = qobject_cast<TslSliderWidget *>(w))
        return QString::number(slider->value(), 'f', 2);
    if (auto *scrollBar = qobject_cast<TslScrollBar *>(w))
        return QString::number(scrollBar->sliderPosition(), 'f', 2);
    if (qobject_cast<TslTreeView *>(w))
        return treeViewDump(qobject_cast<TslTreeView *>(objectAt(0)));
    if (auto *textEdit = qobject_cast<TslTextEdit *>(w))
        return textEdit->toText();
    if (inheritsClass(w, "TslPushButton")) {
        const auto *button = qobject_cast<TslPushButton *>(w);
        const QString text = button ? button->text() : QString();
        const QString shown = !text.isEmpty() ? text : (button ? button->alternateText() : QString());
        return checkMarker(w->property("checked").toBool()) + shown;
    }
    if (inheritsClass(w, "TslImageWidget") || inheritsClass(w, "TslAnimationWidget")) {
        const QString path = w->property("imagePath").toString();
        if (!path.isEmpty())
            return QStringLiteral("$imagePath:") + path;
        const QVariant url = w->property("imageUrl");
        return url.isNull() ? QString() : QStringLiteral("$imageUrl:") + url.toString();
    }
    if (inheritsClass(w, "TslHtmlItemWidget")) {
        const auto *html = qobject_cast<TslHtmlItemWidget *>(w);
        QTextDocument *document = html ? html->document() : nullptr;
        return document ? document->toPlainText() : QString();
    }
    if (inheritsClass(w, "TslTabItem"))
        return w->property("text").toString();
    if (inheritsClass(w, "KeloVoiceProgressBar") || inheritsClass(w, "TslProgressBar"))
        return w->property("value").toString();
    if (inheritsClass(w, "KeloMicphoneSettingItem"))
        return w->property("checked").toBool() ? QStringLiteral("$Checked") : QStringLiteral("$Unchecked");
    if (inheritsClass(w, "KeloScrollingLableWidget"))
        return w->property("text").toString();
    return QString();
}

void QAccessibleGraphicsWidget::setValueText(int child, const QString &text)
{
    QGraphicsWidget *w = widgetAt(child);
    if (!w)
        return;

    if (text.startsWith(QLatin1String("$Right-Click"))) {
        if (text.size() < 13) {
            if (inheritsClass(w, "TslTextEdit") || inheritsClass(w, "TslLineEdit"))
                simulateChildWidgetClick(w, -1, -1, false, true);
            if (inheritsClass(w, "TslTabItem"))
                simulateChildWidgetClick(w, -1, -1, false, true);
            else
                simulateSceneClick(w, -1, -1, false, true);
            return;
        }
        const std::optional<int> n = numberAfter(text, 13);
        if (!n)
            return;
        if (inheritsClass(w, "TslTreeView"))
            treeViewRowClick(w, *n, 1, false, true, Qt::NoModifier, false);
        else if (inheritsClass(w, "TslGridWidget"))
            postInvokeEvent(w, QStringLiteral("contextMenu"), QVariantList {*n});
        else if (inheritsClass(w, "TslPushButton"))
            simulateChildWidgetClick(w, -1, -1, false, true);
        return;
    }

    if (text.startsWith(QLatin1String("$Left-Click"))) {
        if (text == QLatin1String("$Left-Click")) {
            simulateSceneClick(w, -1, -1, false, false);
            return;
        }
        if (!inheritsClass(w, "TslTreeView"))
            return;
        std::optional<int> row = child > 0 ? child - 1 : -1;
        std::optional<int> column = 0;
        std::optional<int> bits = 0;
        const QRegularExpressionMatch full = matchWhole("^\\$Left-Click:(\\d+):(\\d+):(\\d+)\\z", text);
        if (full.hasMatch()) {
            row = commandNumber(full.captured(1));
            column = commandNumber(full.captured(2));
            bits = commandNumber(full.captured(3));
        } else {
            const QRegularExpressionMatch single = matchWhole("^\\$Left-Click:(\\d+)\\z", text);
            if (single.hasMatch())
                row = commandNumber(single.captured(1));
        }
        if (row && column && bits && *row != -1)
            treeViewRowClick(w, *row, *column, false, false, modifiersFromBits(*bits), true);
        return;
    }

    if (text.startsWith(QLatin1String("$Double-Click"))) {
        if (text == QLatin1String("$Double-Click"))
            simulateSceneClick(w, -1, -1, true, false);
        else if (inheritsClass(w, "TslTreeView")) {
            if (const std::optional<int> row = numberAfter(text, 14))
                treeViewRowClick(w, *row, 1, true, false, Qt::NoModifier, false);
        }
        return;
    }

    if (text.startsWith(QLatin1String("$Key-Input"))) {
        // Focus handlers are the host's: they may delete the widget, and this interface with it.
        const QPointer<QGraphicsWidget> guard(w);
        setValueText(child, QStringLiteral("$Set-Focus"));
        if (guard)
            simulateKeyInput(guard, text.mid(10));
        return;
    }

    if (text == QLatin1String("$Set-Focus")) {
        setFocusCommand(w);
        return;
    }

    if (text.startsWith(QLatin1String("$MouseClick:"))) {
        const QRegularExpressionMatch m = matchWhole("^\\$MouseClick:(\\d+):(\\d+):(\\d+):(\\d+)\\z", text);
        if (!m.hasMatch())
            return;
        std::optional<int> numbers[4];
        for (int i = 0; i < 4; ++i) {
            numbers[i] = commandNumber(m.captured(i + 1));
            if (!numbers[i])
                return;
        }
        simulateSceneClick(w, *numbers[0], *numbers[1], *numbers[2] > 0, *numbers[3] > 0);
        return;
    }

    if (text.startsWith(QLatin1String("$SetScrollPos:"))) {
        if (const std::optional<int> n = numberAfter(text, 14))
            scrollCommand(w, qint64(*n) - 1);
        return;
    }

    setTextCommand(w, objectAt(0), text);
}

bool QAccessibleGraphicsWidget::doDefaultAction(int child, const QVariantList &)
{
    QGraphicsWidget *w = widgetAt(child);
    if (!w)
        return false;
    simulateSceneClick(w, inheritsClass(w, "TslLabelWidget") ? 1 : -1, -1, false, false);
    return true;
}
