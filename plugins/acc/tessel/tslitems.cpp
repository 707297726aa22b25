#include "tslitems.h"

#include <QScrollBar>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QTreeView>

TslComboBox::TslComboBox(QGraphicsItem *parent)
    : TslWidget(parent)
    , m_lineEdit(new TslLineEdit(this))
    , m_model(new QStandardItemModel(this))
{
}

TslLineEdit *TslComboBox::lineEdit() const { return m_lineEdit; }
void TslComboBox::removeLineEdit()
{
    delete m_lineEdit;
    m_lineEdit = nullptr;
}
QStandardItemModel *TslComboBox::model() const { return m_model; }
int TslComboBox::currentIndex() const { return m_currentIndex; }
void TslComboBox::setCurrentIndex(int index)
{
    record(QStringLiteral("setCurrentIndex(%1)").arg(index));
    m_currentIndex = index;
}

TslTextEdit::TslTextEdit(QGraphicsItem *parent)
    : TslWidget(parent)
    , m_verticalScrollBar(new QScrollBar(Qt::Vertical))
{
}

TslTextEdit::~TslTextEdit() { delete m_verticalScrollBar; }
QString TslTextEdit::toText() const { return m_text; }
void TslTextEdit::setText(const QString &text)
{
    record(QStringLiteral("setText(%1)").arg(text));
    m_text = text;
}
void TslTextEdit::setFocus() { record(QStringLiteral("setFocus()")); }
QScrollBar *TslTextEdit::verticalScrollBar() const { return m_verticalScrollBar; }
bool TslTextEdit::isReadOnly() const { return m_readOnly; }
void TslTextEdit::setReadOnly(bool readOnly) { m_readOnly = readOnly; }

TslHtmlItemWidget::TslHtmlItemWidget(QGraphicsItem *parent)
    : TslWidget(parent)
    , m_document(new QTextDocument(this))
{
}

QTextDocument *TslHtmlItemWidget::document() const { return m_document; }

int TslTab::tabCount() const { return m_texts.size(); }
int TslTab::currentIndex() const { return m_currentIndex; }
void TslTab::setCurrentIndex(int index)
{
    record(QStringLiteral("setCurrentIndex(%1)").arg(index));
    m_currentIndex = index;
}
QString TslTab::itemText(int index) const { return m_texts.value(index); }
void TslTab::addTab(const QString &text) { m_texts.append(text); }

QStandardItem *TslAbstractViewItem::modelItem() const { return m_modelItem; }
void TslAbstractViewItem::setModelItem(QStandardItem *item) { m_modelItem = item; }

bool TslTreeViewItem::isExpanded() const { return m_expanded; }
void TslTreeViewItem::setExpanded(bool expanded) { m_expanded = expanded; }
bool TslTreeViewItem::isFolder() const { return m_folder; }
void TslTreeViewItem::setFolder(bool folder) { m_folder = folder; }

int TslAbstractItemContainer::itemCount() const { return m_items.size(); }
TslAbstractViewItem *TslAbstractItemContainer::itemAt(int row) const { return m_items.value(row); }
void TslAbstractItemContainer::addItem(TslAbstractViewItem *item) { m_items.append(item); }
int TslAbstractItemContainer::selectedIndex() const { return m_selectedIndex; }
void TslAbstractItemContainer::setSelectedIndex(int index) { m_selectedIndex = index; }

int TslTreeItemContainer::viewItemCount() const { return m_items.size(); }
TslTreeViewItem *TslTreeItemContainer::treeItemAt(int row) const { return m_items.value(row); }
void TslTreeItemContainer::addItem(TslTreeViewItem *item) { m_items.append(item); }
int TslTreeItemContainer::selectedIndex() const { return m_selectedIndex; }
void TslTreeItemContainer::setSelectedIndex(int index) { m_selectedIndex = index; }

TslListWidget::TslListWidget(QGraphicsItem *parent)
    : TslWidget(parent)
    , m_container(new TslAbstractItemContainer(this))
{
}

TslAbstractItemContainer *TslListWidget::container() const { return m_container; }
int TslListWidget::indexSelected() const { return m_container->selectedIndex(); }
TslAbstractViewItem *TslListWidget::viewItemAt(int row) const { return m_container->itemAt(row); }

TslHPTreeModel::~TslHPTreeModel()
{
    for (const Row &row : qAsConst(m_rows))
        delete row.item;
}

int TslHPTreeModel::rowCount() const { return m_rows.size(); }
int TslHPTreeModel::selected() const { return m_selected; }
void TslHPTreeModel::setSelected(int row) { m_selected = row; }
TslHPTreeItem *TslHPTreeModel::itemAtRow(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).item : nullptr;
}
int TslHPTreeModel::getRowFlg(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows.at(row).folder ? 1 : 0;
}
QString TslHPTreeModel::folderText(uint uid) const
{
    for (const Row &row : m_rows) {
        if (row.folder && row.item->uid() == uid)
            return row.text;
    }
    return QString();
}
QString TslHPTreeModel::itemText(uint uid) const
{
    for (const Row &row : m_rows) {
        if (!row.folder && row.item->uid() == uid)
            return row.text;
    }
    return QString();
}
void TslHPTreeModel::addRow(uint uid, const QString &text, bool folder)
{
    m_rows.append({new TslHPTreeItem(uid), text, folder});
}

TslHPTreeWidget::TslHPTreeWidget(QGraphicsItem *parent)
    : TslWidget(parent)
    , m_model(new TslHPTreeModel(this))
    , m_scrollBar(new TslScrollBar(this))
{
}

TslHPTreeModel *TslHPTreeWidget::model() const { return m_model; }
TslScrollBar *TslHPTreeWidget::scrollBar() const { return m_scrollBar; }
void TslHPTreeWidget::removeScrollBar()
{
    delete m_scrollBar;
    m_scrollBar = nullptr;
}
QRect TslHPTreeWidget::rowRect(int row) const { return QRect(0, row * m_rowHeight, int(size().width()), m_rowHeight); }
void TslHPTreeWidget::setRowHeight(int height) { m_rowHeight = height; }
void TslHPTreeWidget::expandAllFolders() { record(QStringLiteral("expandAllFolders()")); }
void TslHPTreeWidget::collapseAllFolders() { record(QStringLiteral("collapseAllFolders()")); }

TslTreeView::TslTreeView(QGraphicsItem *parent)
    : TslWidget(parent)
    , m_realTreeView(new QTreeView)
{
}

TslTreeView::~TslTreeView() { delete m_realTreeView; }
QAbstractItemModel *TslTreeView::model() const { return m_model; }
void TslTreeView::setModel(QAbstractItemModel *model)
{
    m_model = model;
    m_realTreeView->setModel(model);
}
QTreeView *TslTreeView::realTreeView() const { return m_realTreeView; }
