#pragma once

#include "toolkit/core/mopropertyregistry.h"
#include "toolkit/widgets/mowidgetitem.h"

class MoEvent;
class MoGraphicsMarginsPixmapItem;
class MoGraphicsPixmapItem;
class MoGraphicsSimpleTextItem;
class MoPushButton;
class MoRowPositioner;

// The in-window modal dialog: covers its parent with a transparent backdrop and shows a
// 320 x 180 dialog in its middle with a title row, a message row and the buttons "ok"
// and "cancle". A click on a button (the close button "closed" too) hides the box, sends
// one MoMessageBoxEvent naming the button to the box's signal table and deletes the box
// soon after; a click on the backdrop makes the dialog's shadow blink for a second.
class MoMessageBox : public MoWidgetItem
{
    MO_DECLARE_CLASS(MoMessageBox)
    MO_DECLARE_REGISTRAR()

public:
    static constexpr int kFlashFrom = 1;
    static constexpr int kFlashTo = 30;
    static constexpr int kFlashMs = 1000;

    explicit MoMessageBox(MoGraphicsItem *parent = nullptr);

    // The shadow shows while the value is even.
    int flash() const { return m_flash; }
    void setFlash(int value);

    void setTitle(const MoString &title);
    void setText(const MoString &text);

    MoWidgetItem *dialog() const { return m_dialog; }
    MoGraphicsMarginsPixmapItem *dialogBackground() const { return m_background; }
    MoGraphicsMarginsPixmapItem *shadow() const { return m_shadow; }
    MoGraphicsPixmapItem *titleIcon() const { return m_titleIcon; }
    MoGraphicsSimpleTextItem *titleText() const { return m_titleText; }
    MoRowPositioner *messageRow() const { return m_messageRow; }
    MoGraphicsPixmapItem *messageIcon() const { return m_messageIcon; }
    MoGraphicsSimpleTextItem *messageText() const { return m_messageText; }
    MoPushButton *closeButton() const { return m_closeButton; }
    MoPushButton *okButton() const { return m_okButton; }
    MoPushButton *cancelButton() const { return m_cancelButton; }

    void setProperty(const MoString &name, const MoVariant &value) override;
    MoVariant property(const MoString &name) override;
    bool hasProperty(const MoString &name) override;
    void registerClassProperties() override { registerProperties(); }
    // The base class's properties, then "flash" in the message box's own registry, once.
    static void registerProperties();
    static MoPropertyRegistry<MoMessageBox> *messageBoxProperties();

    // Click hooks: on the three buttons, and on the box itself (the backdrop).
    static void onButtonClicked(MoGraphicsItem *button, MoEvent *event);
    static void onBackgroundClicked(MoGraphicsItem *box, MoEvent *event);

private:
    MoPushButton *makeButton(MoGraphicsItem *row, const wchar_t *name,
                             const wchar_t *accessibleName);
    void buildTitleRow();
    void buildButtonRow();
    void buildMessageRow();

    MoGraphicsMarginsPixmapItem *m_background = nullptr;
    MoWidgetItem *m_dialog = nullptr;
    MoGraphicsMarginsPixmapItem *m_shadow = nullptr;
    MoGraphicsItem *m_titleRow = nullptr;
    MoGraphicsItem *m_buttonRow = nullptr;
    MoGraphicsPixmapItem *m_titleIcon = nullptr;
    MoGraphicsSimpleTextItem *m_titleText = nullptr;
    MoRowPositioner *m_messageRow = nullptr;
    MoGraphicsPixmapItem *m_messageIcon = nullptr;
    MoGraphicsSimpleTextItem *m_messageText = nullptr;
    MoPushButton *m_closeButton = nullptr;
    MoPushButton *m_okButton = nullptr;
    MoPushButton *m_cancelButton = nullptr;
    int m_flash = 0;
};
