// Protocolo de um documento fiscal eletrônico e o arquivo que junta o documento ao protocolo.
#pragma once

#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TCamposProtocolo.h"

#include <QByteArray>
#include <QString>

/// Registro do protocolo de um documento de qualquer tipo (na consulta da situação, o
/// protocolo da NF-e) e a montagem do arquivo "grupo" que junta o documento e o protocolo.
/// GerarXML lança EDIDuException nas falhas; o resultado é vazio quando falta uma parte.
class TProcDFe : public TCamposProtocolo
{
public:
    /// ANameSpace é um texto de atributo inserido como está (xmlns="...").
    TProcDFe(const QString& AVersao, const QString& ANameSpace, const QString& AtagGrupo,
             const QString& AtagDFe);
    TProcDFe(const TProcDFe&) = delete;
    TProcDFe& operator=(const TProcDFe&) = delete;

    /// Copia todos os campos, menos os quatro dados ao construtor.
    void Assign(const TProcDFe& Origem);
    /// O documento e o protocolo juntos; junta antes as partes pelos arquivos quando os dois
    /// textos estão vazios.
    QByteArray GerarXML();

    /// Protocolo remontado de um retorno de consulta da situação: o bloco infProt (ou infCanc,
    /// nos status 101, 151 e 155) dá o Id, dhRecbto e nProt; o retorno todo dá os demais.
    static QByteArray ProtocoloDaSituacao(const QByteArray& Retorno, const QString& TagProt,
                                          const QString& TagChave, const QString& Versao);
    /// O elemento Tag do documento, de "<Tag xmlns" até o "</Tag>" seguinte; vazio quando não há.
    static QByteArray ElementoDoDocumento(const QByteArray& Documento, const QString& Tag);

    const QString& PathDFe() const { return FPathDFe; }
    void SetPathDFe(const QString& Valor) { FPathDFe = Valor; }
    const QString& PathRetConsReciDFe() const { return FPathRetConsReciDFe; }
    void SetPathRetConsReciDFe(const QString& Valor) { FPathRetConsReciDFe = Valor; }
    const QString& PathRetConsSitDFe() const { return FPathRetConsSitDFe; }
    void SetPathRetConsSitDFe(const QString& Valor) { FPathRetConsSitDFe = Valor; }
    const QString& Id() const { return FId; }
    void SetId(const QString& Valor) { FId = Valor; }
    TDIDuTipoAmbiente tpAmb() const { return FtpAmb; }
    void SettpAmb(TDIDuTipoAmbiente Valor) { FtpAmb = Valor; }
    const QString& chDFe() const { return FchDFe; }
    void SetchDFe(const QString& Valor) { FchDFe = Valor; }
    const QByteArray& XML_DFe() const { return FXML_DFe; }
    void SetXML_DFe(const QByteArray& Valor) { FXML_DFe = Valor; }

private:
    QByteArray ProtocoloDoRecibo(const QByteArray& Retorno);

    QString FpVersao;
    QString FpNameSpace;
    QString FptagGrupo;
    QString FptagDFe;
    QString FPathDFe;
    QString FPathRetConsReciDFe;
    QString FPathRetConsSitDFe;
    QString FId;
    TDIDuTipoAmbiente FtpAmb = TDIDuTipoAmbiente::taProducao;
    QString FchDFe;
    QByteArray FXML_DFe;
};
