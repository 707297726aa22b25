#include "setupv2/setup/ui/tavicheckboxaccessible.h"

#include "setupv2/setup/ui/tavicheckbox.h"
#include "toolkit/widgets/mographicssimpletextitem.h"

TaviCheckBoxAccessible::TaviCheckBoxAccessible(TaviCheckBox *box)
    : MoAccessibleWidget(box, PushButtonRole, box->textItem() ? box->textItem()->text() : MoString())
{
}

MoAccessibleInterface *TaviCheckBoxAccessible::create(MoRttiObject *object)
{
    auto *box = moCast<TaviCheckBox>(object);
    return box ? new TaviCheckBoxAccessible(box) : nullptr;
}

int TaviCheckBoxAccessible::state(int child) const
{
    const int flags = MoAccessibleWidget::state(child);
    const TaviCheckBox *box = child == 0 ? moCast<TaviCheckBox>(item()) : nullptr;
    return box && box->isChecked() ? flags | Checked : flags;
}

bool TaviCheckBoxAccessible::press(MoGraphicsItem *self)
{
    auto *box = moCast<TaviCheckBox>(self);
    if (!box)
        return false;
    box->setChecked(!box->isChecked());
    return true;
}

MoString TaviCheckBoxAccessible::valueText() const
{
    const TaviCheckBox *box = moCast<TaviCheckBox>(item());
    return box ? checkBoxValue(box, box->isChecked()) : MoAccessibleWidget::valueText();
}
