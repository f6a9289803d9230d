// Retorno da consulta do cadastro de contribuintes (retConsCad).
#pragma once

#include "platform/util/TDIDuObjectList.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

/// Um contribuinte encontrado, com o endereço quando informado.
struct TInfCadCollectionItem
{
    QString IE;
    QString CNPJ;
    QString CPF;
    QString UF;
    int cSit = 0;
    int indCredNFe = 0;
    int indCredCTe = 0;
    QString xNome;
    QString xFant;
    QString xRegApur;
    int CNAE = 0;
    QDateTime dIniAtiv;
    QDateTime dUltSit;
    QDateTime dBaixa;
    QString IEUnica;
    QString IEAtual;
    QString xLgr;
    QString nro;
    QString xCpl;
    QString xBairro;
    int cMun = 0;
    QString xMun;
    QString Cep;
};

class TInfCadCollection : public TDIDuObjectList<TInfCadCollectionItem>
{
};

/// Lê o retorno da consulta do cadastro dado em XmlRetorno. CNPJ e CPF curtos voltam
/// completados com zeros à esquerda (14 e 11 dígitos).
class TRetConsCad
{
public:
    /// Falso com XmlRetorno vazio ou quando a leitura falha (o que foi lido fica).
    bool LerXML();

    const QString& versao() const { return Fversao; }
    const QString& verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    const QString& xMotivo() const { return FxMotivo; }
    const QString& UF() const { return FUF; }
    const QString& IE() const { return FIE; }
    const QString& CNPJ() const { return FCNPJ; }
    const QString& CPF() const { return FCPF; }
    const QDateTime& dhCons() const { return FdhCons; }
    int cUF() const { return FcUF; }
    TInfCadCollection& InfCad() { return FInfCad; }
    const QByteArray& XmlRetorno() const { return FXmlRetorno; }
    void SetXmlRetorno(const QByteArray& Valor) { FXmlRetorno = Valor; }

private:
    QString Fversao;
    QString FverAplic;
    int FcStat = 0;
    QString FxMotivo;
    QString FUF;
    QString FIE;
    QString FCNPJ;
    QString FCPF;
    QDateTime FdhCons;
    int FcUF = 0;
    TInfCadCollection FInfCad;
    QByteArray FXmlRetorno;
};
