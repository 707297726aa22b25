#include "toolkit/widgets/molineedit.h"

MO_IMPLEMENT_CLASS(MoLineEdit, MoSimpleEdit, moClassId("LEIT"))
MO_IMPLEMENT_REGISTRAR(MoLineEdit, moClassId("LEIT"))
