#ifndef TSLITEMS_H
#define TSLITEMS_H

#include "tslwidget.h"

#include <QGraphicsView>
#include <QList>
#include <QRect>
#include <QVector>

class QAbstractItemModel;
class QScrollBar;
class QStandardItem;
class QStandardItemModel;
class QTextDocument;
class QTreeView;

class TslComboBox : public TslWidget
{
    Q_OBJECT
public:
    explicit TslComboBox(QGraphicsItem *parent = nullptr);
    TslLineEdit *lineEdit() const;
    void removeLineEdit();
    QStandardItemModel *model() const;
    int currentIndex() const;
    void setCurrentIndex(int index);

private:
    TslLineEdit *m_lineEdit;
    QStandardItemModel *m_model;
    int m_currentIndex = -1;
};

class TslTextEdit : public TslWidget
{
    Q_OBJECT
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)
public:
    explicit TslTextEdit(QGraphicsItem *parent = nullptr);
    ~TslTextEdit() override;
    QString toText() const;
    void setText(const QString &text);
    void setFocus();
    QScrollBar *verticalScrollBar() const;
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);

private:
    QString m_text;
    QScrollBar *m_verticalScrollBar;
    bool m_readOnly = false;
};

class TslHtmlItemWidget : public TslWidget
{
    Q_OBJECT
public:
    explicit TslHtmlItemWidget(QGraphicsItem *parent = nullptr);
    QTextDocument *document() const;

private:
    QTextDocument *m_document;
};

class TslTab : public TslWidget
{
    Q_OBJECT
public:
    using TslWidget::TslWidget;
    int tabCount() const;
    int currentIndex() const;
    void setCurrentIndex(int index);
    QString itemText(int index) const;
    void addTab(const QString &text);

private:
    QStringList m_texts;
    int m_currentIndex = 0;
};

class TslFrameItem : public TslWidget
{
    Q_OBJECT
public:
    using TslWidget::TslWidget;
};

class TslAbstractViewItem : public TslWidget
{
    Q_OBJECT
public:
    using TslWidget::TslWidget;
    QStandardItem *modelItem() const;
    void setModelItem(QStandardItem *item);

private:
    QStandardItem *m_modelItem = nullptr;
};

class TslTreeViewItem : public TslAbstractViewItem
{
    Q_OBJECT
public:
    using TslAbstractViewItem::TslAbstractViewItem;
    bool isExpanded() const;
    void setExpanded(bool expanded);
    virtual bool isFolder() const;
    void setFolder(bool folder);

private:
    bool m_expanded = false;
    bool m_folder = false;
};

class TslAbstractItemContainer : public TslWidget
{
    Q_OBJECT
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex)
public:
    using TslWidget::TslWidget;
    int itemCount() const;
    TslAbstractViewItem *itemAt(int row) const;
    void addItem(TslAbstractViewItem *item);
    int selectedIndex() const;
    void setSelectedIndex(int index);

private:
    QList<TslAbstractViewItem *> m_items;
    int m_selectedIndex = -1;
};

// Rows of a tree kept as view items; not an abstract item container in the host either.
class TslTreeItemContainer : public TslWidget
{
    Q_OBJECT
public:
    using TslWidget::TslWidget;
    int viewItemCount() const;
    TslTreeViewItem *treeItemAt(int row) const;
    void addItem(TslTreeViewItem *item);
    int selectedIndex() const;
    void setSelectedIndex(int index);

private:
    QList<TslTreeViewItem *> m_items;
    int m_selectedIndex = -1;
};

class TslListWidget : public TslWidget
{
    Q_OBJECT
public:
    explicit TslListWidget(QGraphicsItem *parent = nullptr);
    TslAbstractItemContainer *container() const;
    int indexSelected() const;
    TslAbstractViewItem *viewItemAt(int row) const;

private:
    TslAbstractItemContainer *m_container;
};

class TslHPTreeItem
{
    Q_GADGET
public:
    explicit TslHPTreeItem(uint uid)
        : m_uid(uid)
    {
    }
    uint uid() const { return m_uid; }

private:
    uint m_uid;
};

class TslHPTreeModel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~TslHPTreeModel() override;
    int rowCount() const;
    int selected() const;
    void setSelected(int row);
    TslHPTreeItem *itemAtRow(int row) const;
    int getRowFlg(int row) const;
    QString folderText(uint uid) const;
    QString itemText(uint uid) const;
    void addRow(uint uid, const QString &text, bool folder);

private:
    struct Row
    {
        TslHPTreeItem *item;
        QString text;
        bool folder;
    };
    QVector<Row> m_rows;
    int m_selected = -1;
};

class TslHPTreeWidget : public TslWidget
{
    Q_OBJECT
public:
    explicit TslHPTreeWidget(QGraphicsItem *parent = nullptr);
    TslHPTreeModel *model() const;
    TslScrollBar *scrollBar() const;
    void removeScrollBar();
    QRect rowRect(int row) const;
    void setRowHeight(int height);
    void expandAllFolders();
    void collapseAllFolders();

private:
    TslHPTreeModel *m_model;
    TslScrollBar *m_scrollBar;
    int m_rowHeight = 20;
};

class TslTreeView : public TslWidget
{
    Q_OBJECT
public:
    explicit TslTreeView(QGraphicsItem *parent = nullptr);
    ~TslTreeView() override;
    QAbstractItemModel *model() const;
    void setModel(QAbstractItemModel *model);
    QTreeView *realTreeView() const;

private:
    QTreeView *m_realTreeView;
    QAbstractItemModel *m_model = nullptr;
};

class TslFrameWindow : public QGraphicsView
{
    Q_OBJECT
public:
    using QGraphicsView::QGraphicsView;
};

#endif // TSLITEMS_H
