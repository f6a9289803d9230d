/*
 * Holds the CSRT identifier and code and copies them between instances or to and from an INI file.
 * The INI section is named by the shared TConfiguracoes, and an empty section name makes saving
 * and loading do nothing.
 */
#include "fiscal/foundation/TRespTecConf.h"

#include "fiscal/foundation/TConfiguracoes.h"
#include "platform/util/TIniFile.h"

TRespTecConf::TRespTecConf(TConfiguracoes& AConfiguracoes) : fpConfiguracoes(AConfiguracoes) {}

TRespTecConf::~TRespTecConf() = default;

void TRespTecConf::Assign(TRespTecConf& DeRespTecConf)
{
    FIdCSRT = DeRespTecConf.FIdCSRT;
    FCSRT = DeRespTecConf.FCSRT;
}

void TRespTecConf::GravarIni(TIniFile& AIni)
{
    const QString Sessao = fpConfiguracoes.SessaoIni();
    if (Sessao.isEmpty())
        return;
    AIni.GravarInteiro(Sessao, QStringLiteral("IdCSRT"), FIdCSRT);
    AIni.GravarTexto(Sessao, QStringLiteral("CSRT"), FCSRT);
}

void TRespTecConf::LerIni(const TIniFile& AIni)
{
    const QString Sessao = fpConfiguracoes.SessaoIni();
    if (Sessao.isEmpty())
        return;
    // Missing keys keep the current values, which are passed as defaults.
    FIdCSRT = AIni.LerInteiro(Sessao, QStringLiteral("IdCSRT"), FIdCSRT);
    FCSRT = AIni.LerTexto(Sessao, QStringLiteral("CSRT"), FCSRT);
}
