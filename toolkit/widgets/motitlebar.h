#pragma once

#include "toolkit/core/moweakpointer.h"
#include "toolkit/widgets/mowidgetitem.h"

class MoEvent;
class MoFrameWindow;
class MoImageWidget;
class MoLabel;
class MoPushButton;
class MoRowPositioner;

// A window caption: icon, title text and minimise, maximise, restore and close buttons
// acting on a frame window. The bar drags its window; put on a frame window, it follows
// the window's width along its top.
class MoTitleBar : public MoWidgetItem
{
    MO_DECLARE_CLASS(MoTitleBar)
    MO_DECLARE_REGISTRAR()

public:
    static constexpr double kHeight = 50;

    // With a frame window as parent, the bar acts on it at once.
    explicit MoTitleBar(MoGraphicsItem *parent = nullptr);

    // Null once the window is gone.
    MoFrameWindow *window() const;
    // Rebuilds the buttons for the window (minimise, restore and maximise only when it
    // is resizable); null only forgets the window.
    void setWindow(MoFrameWindow *window);

    MoLabel *caption() const { return m_caption; }
    MoImageWidget *icon() const { return m_icon; }
    MoRowPositioner *buttonList() const { return m_buttonList; }
    MoPushButton *closeButton() const { return m_close; }
    MoPushButton *maximumButton() const { return m_maximum; }
    MoPushButton *minimumButton() const { return m_minimum; }
    MoPushButton *restoreButton() const { return m_restore; }

    void itemChanged(ItemChange change, const MoVariant &newValue,
                     const MoVariant &oldValue) override;

private:
    MoPushButton *addButton(const wchar_t *name, const char *normal, const char *hover, const char *down);
    static void onButtonClicked(MoGraphicsItem *button, MoEvent *event);

    MoLabel *m_caption = nullptr;
    MoImageWidget *m_icon = nullptr;
    MoRowPositioner *m_buttonList = nullptr;
    MoPushButton *m_close = nullptr;
    MoPushButton *m_maximum = nullptr;
    MoPushButton *m_minimum = nullptr;
    MoPushButton *m_restore = nullptr;
    MoWeakPointer m_window;
};
