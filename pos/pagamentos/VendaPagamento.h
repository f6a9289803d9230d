// O que os diálogos de pagamento do balcão fazem na linha da venda e nos títulos dela.
#pragma once

#include "platform/util/Currency.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

class TConsulta;

/// Aviso ao operador (mensagem, título).
using TInformarPagamento = std::function<void(const QString& Mensagem, const QString& Titulo)>;
/// Pergunta (título da janela, título, mensagem, ícone, tipo): True no "sim".
using TPerguntarPagamento =
    std::function<bool(const QString& Janela, const QString& Titulo, const QString& Mensagem,
                       const QString& Icone, const QString& Tipo)>;

/// Uma coluna inteira da linha da venda (0 sem linha ou nula).
int InteiroVenda(TConsulta& Venda, const char* Coluna);
/// A data de EMISSAO da venda (hoje quando vazia).
QDate EmissaoVenda(TConsulta& Venda);
/// Grava a linha da venda quando ela está em edição.
void GravarVendaEditada(TConsulta& Venda);
/// Põe o valor numa coluna da linha da venda (entra em edição; quem grava é o chamador).
void DefinirColunaVenda(TConsulta& Venda, const char* Coluna, const QVariant& Valor);
/// O mesmo para uma chave: zero ou menos vira nulo.
void DefinirChaveVenda(TConsulta& Venda, const char* Coluna, int Valor);
/// A soma de uma coluna de valor nas linhas em memória da consulta (0 fechada).
Currency SomarColuna(TConsulta& Consulta, const QString& Coluna);
/// Regrava cliente e forma de pagamento da venda como foram lidos: chave zero vira nula.
void AtualizarClienteFormaPagtoVenda(TConsulta& Venda, int Cliente, int FormaPagto);
/// "ORIGEM: NFC-e | CÓDIGO DA VENDA: " + o código.
QString HistoricoPagamentoVenda(int Venda);
/// O código da venda + "/" + a parcela com três dígitos ("1234/002").
QString DocumentoParcelaVenda(int Venda, int Parcela);
/// A chave como parâmetro: nula quando zero ou menos.
QVariant ChaveOuNulo(int Valor);
