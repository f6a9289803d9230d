// Impressão dos relatórios de texto e comprovantes do balcão pela pré-visualização.
#pragma once

#include "platform/util/Currency.h"
#include "pos/EmailXML.h"

#include <QString>
#include <QStringList>

class QLineEdit;

/// Mostra as linhas na pré-visualização (TFrmPDVPrint, modal) com a impressora de cupom do
/// terminal (modelo de MODELOESCPOS, porta PORTAESCPOS).
void ImprimirTexto(const QStringList& Linhas);
/// Um comprovante do caixa (abertura, sangria, reforço, fechamento, resumo): a empresa, o
/// título e o texto, por ImprimirTexto.
void ImprimirComprovante(const QString& Titulo, const QString& Texto);
/// O resumo financeiro do caixa (F7) impresso como comprovante ">> RESUMO FINANCEIRO <<".
void ImprimirResumoCaixa(int Usuario, int Caixa);
/// O comprovante de venda do terminal não fiscal pela pré-visualização (LinhasCupomNaoFiscal).
void ImprimirCupomNaoFiscal(int Venda, int Caixa, const QString& Operador);
/// Os avisos do envio do XML por e-mail nas telas: InformacaoSistema e a janela de status.
TAvisosEmail AvisosEmailTela();
/// O texto do campo lido como número no formato do programa; 0 quando não é um número.
Currency ValorEdit(const QLineEdit* Edit);
