/*
 * Owns the five configuration groups of a fiscal component and ties them to an optional TDIDuDFe
 * owner, through which they reach its TDFeSSL and model name. The groups are built together on the
 * first call to any accessor, through virtual factories. Assign, GravarIni and LerIni walk the
 * groups in the fixed order Geral, WebServices, Certificados, Arquivos, RespTec. LerParams loads a
 * parameter file into the web services group.
 */
#include "fiscal/foundation/TConfiguracoes.h"

#include "fiscal/foundation/EDIDuDFeException.h"
#include "fiscal/foundation/TArquivosConf.h"
#include "fiscal/foundation/TCertificadosConf.h"
#include "fiscal/foundation/TDIDuDFe.h"
#include "fiscal/foundation/TGeralConf.h"
#include "fiscal/foundation/TRespTecConf.h"
#include "fiscal/foundation/TWebServicesConf.h"

#include <QFile>

TConfiguracoes::TConfiguracoes(QObject* AOwner)
{
    if (AOwner) {
        // dynamic_cast yields null for any other QObject, which leads to the exception. A null
        // AOwner is accepted and leaves SSL() null and NomeModeloDFe() empty.
        FOwner = dynamic_cast<TDIDuDFe*>(AOwner);
        if (!FOwner)
            throw EDIDuDFeException(
                QStringLiteral("Owner de TConfiguracoes deve ser do tipo TDIDuDFe"));
    }
}

TConfiguracoes::TConfiguracoes(QObject* AOwner, const QString& aSessaoIni) : TConfiguracoes(AOwner)
{
    FPSessaoIni = aSessaoIni;
}

TConfiguracoes::~TConfiguracoes() = default;

TDFeSSL* TConfiguracoes::SSL() const
{
    return FOwner ? &FOwner->SSL() : nullptr;
}

QString TConfiguracoes::NomeModeloDFe() const
{
    return FOwner ? FOwner->GetNomeModeloDFe() : QString();
}

void TConfiguracoes::CriarGrupos()
{
    // FPGeral stands for all five groups, because they are created together: once it is set, every
    // group exists. Creating them here, after construction, lets the virtual factories reach a
    // derived class's overrides, which calls made from the constructor would not.
    if (FPGeral)
        return;
    FPGeral = CriarGeralConf();
    FPWebServices = CriarWebServicesConf();
    FPCertificados = CriarCertificadosConf();
    FPArquivos = CriarArquivosConf();
    FPRespTec = CriarRespTecConf();
}

TGeralConf& TConfiguracoes::Geral()
{
    CriarGrupos();
    return *FPGeral;
}

TWebServicesConf& TConfiguracoes::WebServices()
{
    CriarGrupos();
    return *FPWebServices;
}

TCertificadosConf& TConfiguracoes::Certificados()
{
    CriarGrupos();
    return *FPCertificados;
}

TArquivosConf& TConfiguracoes::Arquivos()
{
    CriarGrupos();
    return *FPArquivos;
}

TRespTecConf& TConfiguracoes::RespTec()
{
    CriarGrupos();
    return *FPRespTec;
}

std::unique_ptr<TGeralConf> TConfiguracoes::CriarGeralConf()
{
    return std::make_unique<TGeralConf>(*this);
}

std::unique_ptr<TWebServicesConf> TConfiguracoes::CriarWebServicesConf()
{
    return std::make_unique<TWebServicesConf>(*this);
}

std::unique_ptr<TCertificadosConf> TConfiguracoes::CriarCertificadosConf()
{
    return std::make_unique<TCertificadosConf>(*this);
}

std::unique_ptr<TArquivosConf> TConfiguracoes::CriarArquivosConf()
{
    return std::make_unique<TArquivosConf>(*this);
}

std::unique_ptr<TRespTecConf> TConfiguracoes::CriarRespTecConf()
{
    return std::make_unique<TRespTecConf>(*this);
}

// DeConfiguracoes is non-const because its accessors may create its groups on the way.
void TConfiguracoes::Assign(TConfiguracoes& DeConfiguracoes)
{
    Geral().Assign(DeConfiguracoes.Geral());
    WebServices().Assign(DeConfiguracoes.WebServices());
    Certificados().Assign(DeConfiguracoes.Certificados());
    Arquivos().Assign(DeConfiguracoes.Arquivos());
    RespTec().Assign(DeConfiguracoes.RespTec());
}

void TConfiguracoes::GravarIni(TIniFile& AIni)
{
    Geral().GravarIni(AIni);
    WebServices().GravarIni(AIni);
    Certificados().GravarIni(AIni);
    Arquivos().GravarIni(AIni);
    RespTec().GravarIni(AIni);
}

void TConfiguracoes::LerIni(const TIniFile& AIni)
{
    Geral().LerIni(AIni);
    WebServices().LerIni(AIni);
    Certificados().LerIni(AIni);
    Arquivos().LerIni(AIni);
    RespTec().LerIni(AIni);
}

void TConfiguracoes::LerParams(const QString& NomeArqParams)
{
    QFile Arquivo(NomeArqParams);
    // A missing file and a file that cannot be opened both throw the same not-found error.
    if (!Arquivo.exists() || !Arquivo.open(QIODevice::ReadOnly))
        throw EDIDuDFeException(QStringLiteral("Arquivo de Parâmetro não encontrado: ") +
                                NomeArqParams);
    // The file is decoded as UTF-8 and split only on line feeds, so at this point lines from a
    // CRLF file still end in a carriage return.
    WebServices().SetParams(QString::fromUtf8(Arquivo.readAll()).split(QLatin1Char('\n')));
    for (QString& Linha : WebServices().Params())
        Linha.remove(QLatin1Char('\r'));
}
