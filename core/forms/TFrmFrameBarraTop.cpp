// A barra de título embutida no topo de várias telas.
#include "core/forms/TFrmFrameBarraTop.h"
#include "ui_TFrmFrameBarraTop.h"

#include "platform/ui/Cores.h"

TFrmFrameBarraTop::TFrmFrameBarraTop(QWidget* Pai)
    : QWidget(Pai), FUi(std::make_unique<Ui::TFrmFrameBarraTop>())
{
    FUi->setupUi(this);
    PintarFundo(*FUi->pnTitulo, CorDeTColor(COR_INFORMACAO));
    PintarFonte(*FUi->LblBarraTitulo, Qt::white);
}

TFrmFrameBarraTop::~TFrmFrameBarraTop() = default;

QLabel* TFrmFrameBarraTop::LblBarraTitulo() const
{
    return FUi->LblBarraTitulo;
}
