// Saídas de um documento de relatório: PDF em arquivo ou fluxo, impressora e visualização.
#pragma once

#include "platform/report/TPaginaRelatorio.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class QIODevice;
class TRelatorio;

/// Saídas do documento pronto. Falhas lançam ERelatorio com o motivo.
class TSaidaRelatorio
{
public:
    /// Monta relatórios encadeados num documento só; cada um recomeça a numeração de páginas.
    /// Título e palavras-chave vêm do primeiro.
    static TDocumentoRelatorio Preparar(std::initializer_list<TRelatorio*> Relatorios);
    static TDocumentoRelatorio Preparar(const std::vector<TRelatorio*>& Relatorios);

    /// Grava o PDF no fluxo (aberto para escrita) com título e palavras-chave.
    static void GerarPDF(const TDocumentoRelatorio& Documento, QIODevice& Destino);
    /// Grava o PDF no arquivo; a pasta precisa existir.
    static void GerarPDF(const TDocumentoRelatorio& Documento, const QString& Arquivo);

    /// Imprime na fila Impressora (vazia: a padrão) com Copias cópias, sem frente e verso.
    /// Copias 0 não imprime nada. Com MostrarDialogoImpressora, passa antes pelo diálogo.
    static void Imprimir(const TDocumentoRelatorio& Documento);

    /// Diálogo da impressora (instalado pelas telas): pode trocar fila e cópias; falso cancela.
    using TDialogoImpressora = std::function<bool(TDocumentoRelatorio& Documento)>;
    static void DefinirDialogoImpressora(TDialogoImpressora Funcao);

    /// Mostra a visualização instalada pelas telas (modal). Sem uma instalada, lança.
    static void Visualizar(TDocumentoRelatorio& Documento);
    using TVisualizacao = std::function<void(TDocumentoRelatorio& Documento)>;
    static void DefinirVisualizacao(TVisualizacao Funcao);
};
