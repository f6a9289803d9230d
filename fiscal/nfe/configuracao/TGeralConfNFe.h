// Configurações gerais próprias da NF-e e da NFC-e: modelo, versões, CSC e opções do XML.
#pragma once

#include "fiscal/foundation/ConversaoNFe.h"
#include "fiscal/foundation/ConversaoServicosNFe.h"
#include "fiscal/foundation/TGeralConf.h"

#include <QString>

/// O modelo (55 ou 65), a versão do leiaute, a versão do QR Code e o CSC da NFC-e, e as
/// opções que o gerador do XML recebe.
class TGeralConfNFe : public TGeralConf
{
public:
    explicit TGeralConfNFe(TConfiguracoes& AConfiguracoes);

    using TGeralConf::Assign;
    /// Copia as configurações gerais da base e as da NF-e (CSC e IdCSC pelas suas regras).
    void Assign(TGeralConfNFe& DeGeralConfNFe);
    void GravarIni(TIniFile& AIni) override;
    void LerIni(const TIniFile& AIni) override;

    TpcnModeloDF ModeloDF() const { return FModeloDF; }
    /// Guarda o modelo e recalcula ModeloDFCodigo.
    void SetModeloDF(TpcnModeloDF Valor);
    /// 55 ou 65, conforme ModeloDF.
    int ModeloDFCodigo() const { return FModeloDFCodigo; }
    TpcnVersaoDF VersaoDF() const { return FVersaoDF; }
    void SetVersaoDF(TpcnVersaoDF Valor) { FVersaoDF = Valor; }
    bool AtualizarXMLCancelado() const { return FAtualizarXMLCancelado; }
    void SetAtualizarXMLCancelado(bool Valor) { FAtualizarXMLCancelado = Valor; }
    const QString& IdCSC() const { return FIdCSC; }
    /// Lido como inteiro (texto não numérico vale 0) e guardado com seis dígitos: "7" fica
    /// "000007", "1234567" fica "123456".
    void SetIdCSC(const QString& Valor);
    const QString& CSC() const { return FCSC; }
    /// Guardado sem os brancos (e controles) das pontas.
    void SetCSC(const QString& Valor);
    TpcnVersaoQrCode VersaoQRCode() const { return FVersaoQRCode; }
    void SetVersaoQRCode(TpcnVersaoQrCode Valor) { FVersaoQRCode = Valor; }
    bool CamposFatObrigatorios() const { return FCamposFatObrigatorios; }
    void SetCamposFatObrigatorios(bool Valor) { FCamposFatObrigatorios = Valor; }
    TForcarGeracaoTag ForcarGerarTagRejeicao938() const { return FForcarGerarTagRejeicao938; }
    void SetForcarGerarTagRejeicao938(TForcarGeracaoTag Valor)
    {
        FForcarGerarTagRejeicao938 = Valor;
    }
    TForcarGeracaoTag ForcarGerarTagRejeicao906() const { return FForcarGerarTagRejeicao906; }
    void SetForcarGerarTagRejeicao906(TForcarGeracaoTag Valor)
    {
        FForcarGerarTagRejeicao906 = Valor;
    }

private:
    TpcnModeloDF FModeloDF = TpcnModeloDF::moNFe;
    int FModeloDFCodigo = 55;
    TpcnVersaoDF FVersaoDF = TpcnVersaoDF::ve400;
    bool FAtualizarXMLCancelado = false;
    QString FIdCSC;
    QString FCSC;
    TpcnVersaoQrCode FVersaoQRCode = TpcnVersaoQrCode::veqr200;
    bool FCamposFatObrigatorios = true;
    TForcarGeracaoTag FForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
    TForcarGeracaoTag FForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtNunca;
};
