// Leitura tipada dos campos do XML da NF-e: filhos pelo nome local, conversões que não
// dependem da máquina e os conversores de códigos.
#pragma once

#include "fiscal/foundation/DIDuXmlBase.h"
#include "fiscal/foundation/TDIDuXmlNode.h"

#include "platform/util/Currency.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace LeituraNFe {

using No = const TDIDuXmlNode*;

/// O primeiro filho com esse nome local (qualquer prefixo); nulo quando o pai é nulo ou não o tem.
inline No Filho(No Pai, const QString& Nome)
{
    return Pai ? Pai->Childrens().FindAnyNs(Nome) : nullptr;
}
/// Todos os filhos com esse nome local, na ordem do documento.
inline std::vector<TDIDuXmlNode*> Filhos(No Pai, const QString& Nome)
{
    return Pai ? Pai->Childrens().FindAllAnyNs(Nome) : std::vector<TDIDuXmlNode*>();
}

/// Texto do filho, sem brancos e caracteres de controle nas pontas; vazio quando falta.
inline QString Texto(No Pai, const QString& Nome)
{
    return LerConteudoFilho(Pai, Nome, TDIDuTipoCampo::tcStr).toString();
}
/// Inteiro formado pelos dígitos do texto do filho; 0 quando falta.
inline int Inteiro(No Pai, const QString& Nome)
{
    return LerConteudoFilho(Pai, Nome, TDIDuTipoCampo::tcInt).toInt();
}
/// O inteiro do filho como texto decimal ("0" quando falta).
inline QString InteiroTexto(No Pai, const QString& Nome)
{
    return QString::number(Inteiro(Pai, Nome));
}
/// Decimal do filho como escrito ("." ou "," decimal); 0 quando falta ou não é número.
inline double Decimal(No Pai, const QString& Nome)
{
    return LerConteudoFilho(Pai, Nome, TDIDuTipoCampo::tcDe4).toDouble();
}
/// Decimal do filho arredondado à quarta casa (empate para o par).
inline Currency Moeda(No Pai, const QString& Nome)
{
    return Currency::FromDouble(Decimal(Pai, Nome));
}
/// Data (ou data e hora) do filho como escrita, sem conversão de fuso; nula quando falta.
inline QDateTime Data(No Pai, const QString& Nome)
{
    return LerConteudoFilho(Pai, Nome, TDIDuTipoCampo::tcDatHor).toDateTime();
}
/// Hora do filho (hh:mm:ss) num dia zero; nula quando falta.
inline QDateTime Hora(No Pai, const QString& Nome)
{
    const QTime T = LerConteudoFilho(Pai, Nome, TDIDuTipoCampo::tcHor).toTime();
    return T.isValid() ? QDateTime(QDate(1899, 12, 30), T) : QDateTime();
}

/// Código lido por um conversor de tabela (texto fora da tabela dá o primeiro valor dela).
template <class E> E Codigo(E (*Conversor)(bool&, const QString&), No Pai, const QString& Nome)
{
    bool Ok = false;
    return Conversor(Ok, Texto(Pai, Nome));
}
/// Código lido por um conversor estrito (texto fora da tabela lança EDIDuException).
template <class E> E CodigoEstrito(E (*Conversor)(const QString&), No Pai, const QString& Nome)
{
    return Conversor(Texto(Pai, Nome));
}
/// Código gravado como inteiro: o texto decimal do inteiro do filho passa pelo conversor.
template <class E>
E CodigoInteiro(E (*Conversor)(bool&, const QString&), No Pai, const QString& Nome)
{
    bool Ok = false;
    return Conversor(Ok, InteiroTexto(Pai, Nome));
}

} // namespace LeituraNFe
