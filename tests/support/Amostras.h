// Documentos que os testes produzem, guardados para conferência manual.
#pragma once

#include <QByteArray>
#include <QString>

/// Grava Conteudo como <ORVI_AMOSTRAS>/<NomeArquivo> quando a variável ORVI_AMOSTRAS está
/// definida (a pasta é criada se preciso); sem a variável não faz nada. O nome leva a
/// extensão do documento: .xml, .pdf, .escpos, .prn, .png. Devolve o caminho gravado, ou
/// vazio quando nada foi gravado.
QString GravarAmostra(const QString& NomeArquivo, const QByteArray& Conteudo);
