// Leitura de PDFs pelos testes: pdftotext, pdfinfo, pdftoppm e zbarimg (poppler-utils, zbar-tools).
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

/// Verdadeiro quando pdftotext, pdfinfo, pdftoppm e zbarimg estão instalados.
bool FerramentasPdfDisponiveis();

/// O texto do PDF (pdftotext -layout), de todas as páginas ou só de Pagina (1 a N).
QString TextoDoPdf(const QByteArray& Pdf, int Pagina = 0);

/// Os campos do pdfinfo ("Pages", "Title", "Keywords", "Page size"...), sem brancos nas pontas.
/// Com Pagina > 0, o tamanho daquela página ("Page    N size").
QMap<QString, QString> InfoDoPdf(const QByteArray& Pdf, int Pagina = 0);

/// Os códigos que o zbarimg acha na página rasterizada pelo pdftoppm a Dpi pontos por
/// polegada: "QR-Code:<dados>", "CODE-128:<dados>", na ordem do zbarimg. Os dados saem como
/// bytes UTF-8.
QStringList CodigosDoPdf(const QByteArray& Pdf, int Pagina, int Dpi = 200);

/// A página rasterizada pelo pdftoppm em PNG.
QByteArray PaginaEmPng(const QByteArray& Pdf, int Pagina, int Dpi = 96);
