// Conversão do texto do sistema para a página de código da impressora de cupom.
#pragma once

#include "devices/impressora/TDIDuPosPrinterTipos.h"

#include <QByteArray>
#include <QString>

/// Os bytes do texto na página de código: 437, 850, 852, 860 e 1252 por tabelas tiradas do
/// iconv da glibc (nunca do locale da máquina), com "?" no lugar do que a página não tem;
/// UTF-8 como está; pcNone dobra as letras acentuadas para as de base e troca por espaço todo
/// byte que não seja BS, LF, CR ou ASCII visível.
QByteArray CodificarPaginaDeCodigo(const QString& Texto, TDIDuPosPaginaCodigo Pagina);

/// O caminho inverso: os bytes da página de volta a texto (bytes sem caractere viram "?").
QString DecodificarPaginaDeCodigo(const QByteArray& Bytes, TDIDuPosPaginaCodigo Pagina);

/// O texto carregado em bytes sem conversão: cada caractere abaixo de 256 vira o byte de mesmo
/// valor, os demais "?".
QByteArray TextoParaBytes(const QString& Texto);
