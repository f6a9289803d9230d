// Impressão de relatórios de texto do balcão: na impressora de cupom do terminal ou numa fila.
#pragma once

#include <QString>
#include <QStringList>

/// A impressora de cupom do terminal (CONFIG_TERMINAIS) e onde ele imprime o DANFCe.
struct TImpressoraTerminal
{
    QString Porta;
    int Modelo = 0; ///< ordinal de TDIDuPosPrinterModelo (ModeloImpressoraPos)
    QString NFCeDanfe;
};

/// O nome deste terminal: o do módulo de dados (BaseDados) ou, sem ele, o do computador.
QString NomeTerminalAtual();
/// MODELOESCPOS, PORTAESCPOS e NFCE_DANFE do terminal na conexão compartilhada; terminal sem
/// linha dá modelo texto, porta vazia e "TELA".
TImpressoraTerminal LerImpressoraTerminal(const QString& NomeTerminal = NomeTerminalAtual());

/// Imprime o texto na impressora de cupom: zera, texto condensado, corte total e zera; uma
/// via. A impressora é verificada antes (tampa, papel, desligada) e espera no máximo 10 s.
/// Falhas da impressora lançam; ela é desativada em todo caso.
void ImprimirTextoPos(const QString& Texto, const QString& Porta, int Modelo);
/// Envia o texto como um trabalho cru à fila do CUPS (vazia: a fila padrão), com o título.
void ImprimirTextoFila(const QString& Texto, const QString& Fila, const QString& Titulo);

/// As linhas do comprovante do caixa: a empresa (FParametros), o título e o texto.
QStringList LinhasComprovante(const QString& Titulo, const QString& Texto);
