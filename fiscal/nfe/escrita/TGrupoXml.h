// Grupo do XML em montagem pelos escritores da NF-e: o elemento e os seus campos tipados.
#pragma once

#include "fiscal/foundation/TCampoXml.h"
#include "fiscal/foundation/TDIDuXmlWriter.h"
#include "fiscal/nfe/escrita/TNFeXmlWriter.h"

#include "platform/util/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <initializer_list>

/// Um elemento novo do documento do escritor com os filhos acrescentados em ordem: Campo chama
/// AdicionarCampo (texto filtrado, sem atributo) e anexa o resultado; Anexar aceita nulo.
class TGrupoXml
{
public:
    TGrupoXml(TDIDuXmlWriter& AEscritor, const QString& ANome)
        : FEscritor(AEscritor), FNo(AEscritor.CriarElemento(ANome))
    {
    }

    TDIDuXmlNode& No() { return *FNo; }

    TGrupoXml& Campo(TDIDuTipoCampo Tipo, const char* ID, const char* TAG, int Min, int Max,
                     int Ocorrencias, const QVariant& Valor, const char* Descricao = "")
    {
        return Campo(Tipo, ID, TAG, Min, Max, Ocorrencias, Valor, QString::fromUtf8(Descricao));
    }
    TGrupoXml& Campo(TDIDuTipoCampo Tipo, const char* ID, const char* TAG, int Min, int Max,
                     int Ocorrencias, const QVariant& Valor, const QString& Descricao)
    {
        FNo->AppendChild(FEscritor.AdicionarCampo(
            Tipo, QString::fromLatin1(ID), QString::fromLatin1(TAG), qint16(Min), qint16(Max),
            qint16(Ocorrencias), Valor, Descricao));
        return *this;
    }
    void Anexar(TNoXml ANo) { FNo->AppendChild(std::move(ANo)); }
    void Anexar(TNosXml ANos)
    {
        for (TNoXml& Item : ANos)
            FNo->AppendChild(std::move(Item));
    }
    /// Entrega o elemento pronto a quem vai anexá-lo.
    TNoXml Soltar() { return std::move(FNo); }

private:
    TDIDuXmlWriter& FEscritor;
    TNoXml FNo;
};

/// Valor monetário para o escritor de campos.
inline QVariant Monetario(Currency C)
{
    return C.ToDouble();
}

/// Verdadeiro quando algum dos valores é maior que zero.
inline bool AlgumPositivo(std::initializer_list<Currency> Valores)
{
    for (Currency V : Valores)
        if (V > Currency())
            return true;
    return false;
}

/// Data ausente: nula, inválida ou o dia zero (30/12/1899).
inline bool DataVazia(const QDateTime& Data)
{
    return !Data.isValid() || Data.date() == QDate(1899, 12, 30);
}
