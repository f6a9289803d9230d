// O comprovante de venda do terminal não fiscal ("COMPROVANTE DE VENDA"), em linhas de texto.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// O cliente impresso no comprovante.
struct TClienteCupom
{
    int ID = 0;
    QString Documento;
    QString Nome;
};

/// Variações do comprovante numa reimpressão fora da tela de venda.
struct TOpcoesCupom
{
    bool TituloSemZeros = false; ///< o CODIGO no título sem zeros à esquerda
    bool LinhaPIX = true;
};

/// As linhas (64 colunas) do comprovante da venda de CODIGO Venda, lidas do banco: empresa,
/// itens, totais, pagamentos, crediário e cheques, loja, caixa e operador. Sem Cliente, o da
/// venda (ID_CLIENTE). Os valores nunca são cortados: uma coluna estreita se alarga. Falhas das
/// consultas lançam; nada é gravado.
QStringList LinhasCupomNaoFiscal(int Venda, int Caixa, const QString& Operador,
                                 const std::optional<TClienteCupom>& Cliente = std::nullopt,
                                 const TOpcoesCupom& Opcoes = {});
