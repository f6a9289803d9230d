// Módulo de dados das NF-e.
#include "backoffice/fiscal/TdmNFe.h"

TdmNFe* dmNFe = nullptr;

TdmNFe::TdmNFe(QObject* Dono) : QObject(Dono)
{
    setObjectName(QStringLiteral("dmNFe"));
    dmNFe = this;
}

TdmNFe::~TdmNFe()
{
    if (dmNFe == this)
        dmNFe = nullptr;
}

void TdmNFe::SetCertificados() {}
