#pragma once

#include "base/mourl.h"
#include "toolkit/core/mopropertyregistry.h"
#include "toolkit/widgets/mowidgetitem.h"

class MoEvent;
class MoGraphicsMarginsPixmapItem;
class MoGraphicsPixmapItem;
class MoGraphicsSimpleTextItem;
class MoPushButton;
class MoRowPositioner;

// The setup's in-window message box: a 330 x 170 panel with a title row, a centred message
// row and confirm and cancel buttons, over the window's content. A button click hides the
// box, announces the button with a MoMessageBoxEvent and deletes the box later; a click
// beside the panel makes its shadow blink.
class TaviMessageBox : public MoWidgetItem
{
    MO_DECLARE_CLASS(TaviMessageBox)
    MO_DECLARE_REGISTRAR()

public:
    enum Button : int { Confirm = 0, Cancel = 1, Close = 2 };

    explicit TaviMessageBox(MoGraphicsItem *parent = nullptr);

    // Visible, with the focus.
    void show();
    void setIcon(const MoUrl &url);
    void setText(const MoString &text);
    // Values other than the three buttons' change nothing.
    void setButtonText(Button index, const MoString &text);
    MoPushButton *button(Button index) const;
    MoGraphicsItem *contentItem() const;

    // The shadow shows for even values only.
    void setFlash(int value);
    int flash() const { return m_flash; }

    void setProperty(const MoString &name, const MoVariant &value) override;
    MoVariant property(const MoString &name) override;
    bool hasProperty(const MoString &name) override;
    void registerClassProperties() override { registerProperties(); }
    static void registerProperties();

private:
    friend class TaviSetupUITest;
    friend void setQuestionIcon(TaviMessageBox *box);

    static void onButtonClicked(MoGraphicsItem *button, MoEvent *event);
    static void onBackgroundClicked(MoGraphicsItem *box, MoEvent *event);
    static MoPropertyRegistry<TaviMessageBox> *classProperties();

    MoPushButton *makeButton(MoGraphicsItem *parent, const char *name, const char *accessibleName);

    MoGraphicsMarginsPixmapItem *m_header = nullptr;
    MoWidgetItem *m_panel = nullptr;
    MoGraphicsMarginsPixmapItem *m_shadow = nullptr;
    MoGraphicsPixmapItem *m_headerIcon = nullptr;
    MoGraphicsSimpleTextItem *m_title = nullptr;
    MoGraphicsPixmapItem *m_messageIcon = nullptr;
    MoGraphicsSimpleTextItem *m_message = nullptr;
    MoRowPositioner *m_messageRow = nullptr;
    MoPushButton *m_close = nullptr;
    MoPushButton *m_confirm = nullptr;
    MoPushButton *m_cancel = nullptr;
    int m_flash = 0;
};

// The question look: the question icon and the buttons' spacing.
// Does nothing for a null box.
void setQuestionIcon(TaviMessageBox *box);
