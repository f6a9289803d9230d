// Aplicação de um protocolo de autorização à nota: procNFe, nfeProc e gravação.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class NotaFiscal;
class TDIDuNFe;
class TDFeWebService;
class TNotasFiscais;

/// Os campos de um protocolo recebido (de um retorno síncrono, do recibo ou da situação).
struct TProtocoloRecebido
{
    TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taHomologacao;
    QString verAplic;
    QString chNFe;
    QDateTime dhRecbto;
    QString nProt;
    QString digVal;
    int cStat = 0;
    QString xMotivo;
    int cMsg = 0;
    QString xMsg;
    /// O elemento protNFe inteiro.
    QByteArray XML_prot;
};

/// A primeira nota carregada cuja chave (NumID) é a dos dígitos dados; nulo sem ela.
NotaFiscal* AcharNotaPelaChave(TNotasFiscais& Notas, const QString& Chave);

/// Registra o protocolo no procNFe da nota (com ValidarDigest, um digVal diferente do da
/// assinatura lança EDIDuNFeException). Com MontarArquivo, a nota vira o nfeProc (nota assinada e
/// protocolo) e é gravada conforme as configurações.
void AplicarProtocoloNota(TDIDuNFe& Componente, TDFeWebService& Servico, NotaFiscal& Nota,
                          const TProtocoloRecebido& Protocolo, const QString& Versao,
                          bool MontarArquivo);

/// Grava o XMLOriginal da nota: no arquivo de onde veio, quando existe, e no lugar padrão quando
/// o nome difere. SomenteProcessadas respeita SalvarApenasNFeProcessadas.
void GravarNotaProcessada(TDIDuNFe& Componente, NotaFiscal& Nota, bool SomenteProcessadas);
