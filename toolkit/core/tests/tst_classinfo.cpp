#include "base/mempool.h"
#include "toolkit/core/moclassregistration.h"
#include "toolkit/core/moclassregistry.h"
#include "toolkit/core/morttiobject.h"

#include <gtest/gtest.h>

// Stand-ins with the names, ids and parents of the setup program's classes that share
// ids, registered through a list in the setup program's order. Their own namespace keeps
// them apart from the real classes in the libraries.
namespace standin {

class MoGraphicsItem : public MoRttiObject
{
    MO_DECLARE_CLASS(MoGraphicsItem)
    MO_DECLARE_REGISTRAR()
public:
    int value = 7;
};
class MoWidgetItem : public MoGraphicsItem
{
    MO_DECLARE_CLASS(MoWidgetItem)
    MO_DECLARE_REGISTRAR()
};
class MoFrameWindow : public MoWidgetItem
{
    MO_DECLARE_CLASS(MoFrameWindow)
    MO_DECLARE_REGISTRAR()
};
class MoPushButton : public MoWidgetItem
{
    MO_DECLARE_CLASS(MoPushButton)
    MO_DECLARE_REGISTRAR()
};
class MoCheckBox : public MoPushButton
{
    MO_DECLARE_CLASS(MoCheckBox)
    MO_DECLARE_REGISTRAR()
};
class TaviCheckBox : public MoPushButton
{
    MO_DECLARE_CLASS(TaviCheckBox)
    MO_DECLARE_REGISTRAR()
};
class MoMessageBox : public MoWidgetItem
{
    MO_DECLARE_CLASS(MoMessageBox)
    MO_DECLARE_REGISTRAR()
};
class TaviMessageBox : public MoWidgetItem
{
    MO_DECLARE_CLASS(TaviMessageBox)
    MO_DECLARE_REGISTRAR()
};
class MoAbstractAnimation : public MoRttiObject
{
    MO_DECLARE_ABSTRACT_CLASS(MoAbstractAnimation)
};
class MoEvent : public MoRttiObject
{
    MO_DECLARE_CLASS(MoEvent)
};
class MoSceneEvent : public MoEvent
{
    MO_DECLARE_CLASS(MoSceneEvent)
    MO_DECLARE_REGISTRAR()
};
class MoMouseEvent : public MoSceneEvent
{
    MO_DECLARE_CLASS(MoMouseEvent)
    MO_DECLARE_REGISTRAR()
};

MO_IMPLEMENT_CLASS(MoGraphicsItem, MoRttiObject, moClassId("ITEM"))
MO_IMPLEMENT_REGISTRAR(MoGraphicsItem, moClassId("ITEM"))
MO_IMPLEMENT_CLASS(MoWidgetItem, MoGraphicsItem, moClassId("WTIM"))
MO_IMPLEMENT_REGISTRAR(MoWidgetItem, moClassId("WTIM"))
MO_IMPLEMENT_CLASS(MoFrameWindow, MoWidgetItem, moClassId("FWOW"))
MO_IMPLEMENT_REGISTRAR(MoFrameWindow, moClassId("FWOW"))
MO_IMPLEMENT_CLASS(MoPushButton, MoWidgetItem, moClassId("PBTN"))
MO_IMPLEMENT_REGISTRAR(MoPushButton, moClassId("PBTN"))
MO_IMPLEMENT_CLASS(MoCheckBox, MoPushButton, moClassId("CBOX"))
MO_IMPLEMENT_REGISTRAR(MoCheckBox, moClassId("CBOX"))
MO_IMPLEMENT_CLASS(TaviCheckBox, MoPushButton, moClassId("CBOX"))
MO_IMPLEMENT_REGISTRAR(TaviCheckBox, moClassId("CBOX"))
MO_IMPLEMENT_CLASS(MoMessageBox, MoWidgetItem, moClassId("MBOX"))
MO_IMPLEMENT_REGISTRAR(MoMessageBox, moClassId("MBOX"))
MO_IMPLEMENT_CLASS(TaviMessageBox, MoWidgetItem, moClassId("MBOX"))
MO_IMPLEMENT_REGISTRAR(TaviMessageBox, moClassId("MBOX"))
MO_IMPLEMENT_ABSTRACT_CLASS(MoAbstractAnimation, MoRttiObject, moClassId("AANN"))
MO_IMPLEMENT_CLASS(MoEvent, MoRttiObject, 0)
MO_IMPLEMENT_CLASS(MoSceneEvent, MoEvent, 0)
MO_IMPLEMENT_REGISTRAR(MoSceneEvent, 0)
MO_IMPLEMENT_CLASS(MoMouseEvent, MoSceneEvent, 0)
MO_IMPLEMENT_REGISTRAR(MoMouseEvent, 0)

} // namespace standin

using namespace standin;

namespace {

// The setup program's order, shortened to the classes above.
const MoClassRegistrar kSetupClasses[] = {
    &MoFrameWindow::registerClass, &TaviCheckBox::registerClass, &TaviMessageBox::registerClass,
    &MoGraphicsItem::registerClass, &MoSceneEvent::registerClass, &MoMouseEvent::registerClass,
    &MoWidgetItem::registerClass, &MoPushButton::registerClass, &MoCheckBox::registerClass,
    &MoMessageBox::registerClass,
};
const MoClassRegistration s_registration(kSetupClasses);

const MoClassInfo *byName(const wchar_t *name)
{
    return classRegistry()->findByName(MoString(name));
}

} // namespace

static_assert(moClassId("ITEM") == 0x4954454D, "first character in the most significant byte");

TEST(ClassRegistration, FirstClassInTheListKeepsASharedId)
{
    EXPECT_EQ(byName(L"TaviCheckBox"), TaviCheckBox::staticClassInfo());
    EXPECT_EQ(byName(L"TaviMessageBox"), TaviMessageBox::staticClassInfo());
    EXPECT_EQ(byName(L"MoCheckBox"), nullptr);
    EXPECT_EQ(byName(L"MoMessageBox"), nullptr);
    EXPECT_TRUE(classRegistry()->containsId(moClassId("CBOX")));
    // The losers' records still work for everything that uses the record itself.
    EXPECT_EQ(MoCheckBox::staticClassInfo()->id(), moClassId("CBOX"));
    EXPECT_EQ(MoCheckBox::staticClassInfo()->name(), MoString(L"MoCheckBox"));
}

TEST(ClassRegistration, AncestorsAreRegisteredOnTheWay)
{
    for (const wchar_t *name : {L"MoRttiObject", L"MoGraphicsItem", L"MoWidgetItem", L"MoPushButton",
                                L"MoFrameWindow", L"MoEvent", L"MoSceneEvent", L"MoMouseEvent"})
        EXPECT_NE(byName(name), nullptr) << name;
    EXPECT_TRUE(classRegistry()->containsId(moClassId("MROT")));
}

TEST(ClassRegistration, RegistrarIsIdempotentAndAlwaysTrue)
{
    EXPECT_TRUE(TaviCheckBox::registerClass());
    EXPECT_TRUE(MoCheckBox::registerClass());
    EXPECT_EQ(byName(L"MoCheckBox"), nullptr);
    EXPECT_EQ(byName(L"TaviCheckBox"), TaviCheckBox::staticClassInfo());
}

TEST(ClassRegistration, RegistryIgnoresTakenNamesAndIds)
{
    MoClassRegistry *registry = classRegistry();
    registry->registerClass(MoCheckBox::staticClassInfo(), MoString(L"TaviCheckBox"), moClassId("ZZZ1"));
    EXPECT_EQ(byName(L"TaviCheckBox"), TaviCheckBox::staticClassInfo());
    EXPECT_FALSE(registry->containsId(moClassId("ZZZ1")));
    registry->registerClass(MoCheckBox::staticClassInfo(), MoString(L"MoCheckBox"), moClassId("CBOX"));
    EXPECT_EQ(byName(L"MoCheckBox"), nullptr);
}

TEST(ClassRecords, AutomaticIdsFollowBuildOrderParentsFirst)
{
    const int32_t event = MoEvent::staticClassInfo()->id();
    const int32_t scene = MoSceneEvent::staticClassInfo()->id();
    const int32_t mouse = MoMouseEvent::staticClassInfo()->id();
    EXPECT_EQ(event, 1);
    EXPECT_EQ(scene, 2);
    EXPECT_EQ(mouse, 3);
    EXPECT_EQ(MoClassInfo::lastAutomaticId(), 3);
    // An event registrar passes id 0, yet the class holds its automatic id.
    EXPECT_TRUE(classRegistry()->containsId(scene));
    EXPECT_EQ(MoMouseEvent::staticClassInfo()->parent(), MoSceneEvent::staticClassInfo());
}

TEST(ClassRecords, CreationAndTypeTests)
{
    MoRttiObject *box = MoCheckBox::staticClassInfo()->createInstance();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->classInfo(), MoCheckBox::staticClassInfo());
    EXPECT_EQ(static_cast<MoGraphicsItem *>(box)->value, 7);
    EXPECT_TRUE(box->isKindOf(MoPushButton::staticClassInfo()));
    EXPECT_FALSE(box->isKindOf(TaviCheckBox::staticClassInfo()));
    EXPECT_FALSE(box->isKindOf(nullptr));
    EXPECT_EQ(moCast<MoCheckBox>(box), box);
    EXPECT_EQ(moCast<MoWidgetItem>(box), box);
    EXPECT_EQ(moCast<TaviCheckBox>(box), nullptr);
    EXPECT_EQ(moCast<MoCheckBox>(static_cast<MoRttiObject *>(nullptr)), nullptr);
    // By name only through the registry: the class that lost its id is unknown by name.
    EXPECT_TRUE(box->inherits(MoString(L"MoPushButton")));
    EXPECT_FALSE(box->inherits(MoString(L"MoCheckBox")));
    EXPECT_FALSE(box->inherits(MoString(L"NoSuchClass")));
    delete box;

    EXPECT_EQ(MoAbstractAnimation::staticClassInfo()->createInstance(), nullptr);
    EXPECT_TRUE(MoAbstractAnimation::staticClassInfo()->isAbstract());
    EXPECT_EQ(MoAbstractAnimation::staticClassInfo()->parent(), MoRttiObject::staticClassInfo());
}

TEST(ClassRecords, InstancesLiveInThePool)
{
    MoCheckBox *box = MoCheckBox::create();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(mp_isPoolBlock(box) || mp_isDisabled());
    EXPECT_EQ(MoCheckBox::staticClassInfo()->instanceSize(), sizeof(MoCheckBox));
    delete box;
}
