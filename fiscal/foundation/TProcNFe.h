// Protocolo de autorização de uma NF-e e o arquivo nfeProc (a nota com o seu protocolo).
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/TCamposProtocolo.h"
#include "fiscal/foundation/TGerador.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

/// Protocolo de uma NF-e (o procNFe da nota) e o montador do nfeProc. Os problemas viram
/// alertas do gerador (XR01, XR04, XR06) e GerarXML devolve falso; nunca dá sucesso sem o
/// arquivo: com o texto da nota ou o do protocolo ainda vazio também devolve falso.
class TProcNFe : public TCamposProtocolo
{
public:
    TProcNFe() = default;
    TProcNFe(const TProcNFe&) = delete;
    TProcNFe& operator=(const TProcNFe&) = delete;

    /// Copia todos os campos, menos o gerador.
    void Assign(const TProcNFe& Origem);
    /// Monta o nfeProc no texto do gerador (uma só declaração XML, no início). Com XML_NFe e
    /// XML_prot vazios, junta-os antes pelos arquivos (PathNFe e um dos retornos, ou o
    /// protocolo escrito dos campos). Verdadeiro quando não houve alerta.
    bool GerarXML();

    TGerador& Gerador() { return FGerador; }
    const QString& PathNFe() const { return FPathNFe; }
    void SetPathNFe(const QString& Valor) { FPathNFe = Valor; }
    const QString& PathRetConsReciNFe() const { return FPathRetConsReciNFe; }
    void SetPathRetConsReciNFe(const QString& Valor) { FPathRetConsReciNFe = Valor; }
    const QString& PathRetConsSitNFe() const { return FPathRetConsSitNFe; }
    void SetPathRetConsSitNFe(const QString& Valor) { FPathRetConsSitNFe = Valor; }
    TpcnTipoAmbiente tpAmb() const { return FtpAmb; }
    void SettpAmb(TpcnTipoAmbiente Valor) { FtpAmb = Valor; }
    const QString& chNFe() const { return FchNFe; }
    void SetchNFe(const QString& Valor) { FchNFe = Valor; }
    const QString& Versao() const { return FVersao; }
    void SetVersao(const QString& Valor) { FVersao = Valor; }
    const QByteArray& XML_NFe() const { return FXML_NFe; }
    void SetXML_NFe(const QByteArray& Valor) { FXML_NFe = Valor; }

private:
    void JuntarDosArquivos();
    QByteArray ProtocoloDoRecibo(const QByteArray& Retorno);

    TGerador FGerador;
    QString FPathNFe;
    QString FPathRetConsReciNFe;
    QString FPathRetConsSitNFe;
    TpcnTipoAmbiente FtpAmb = TpcnTipoAmbiente::taProducao;
    QString FchNFe;
    QString FVersao;
    QByteArray FXML_NFe;
};
