// Pedido de inutilização de numeração (inutNFe) e a sua leitura de volta.
#pragma once

#include "fiscal/services/webservices/TRetInutNFe.h"

#include "fiscal/foundation/TSignature.h"

#include <QByteArray>
#include <QString>

/// Monta o inutNFe (Id, campos e, quando lida de um texto assinado, a assinatura) e lê um
/// inutNFe ou ProcInutNFe com o seu retorno.
class TinutNFe
{
public:
    TinutNFe() = default;
    TinutNFe(const TinutNFe&) = delete;
    TinutNFe& operator=(const TinutNFe&) = delete;

    /// Calcula o ID e escreve a mensagem; ano acima de 2000 fica reduzido a dois dígitos.
    QByteArray GerarXML();
    /// Falso quando o texto não é XML.
    bool LerXMLFromString(const QByteArray& AXML);
    bool LerXML(const QString& CaminhoArquivo);
    QString ObterNomeArquivo() const;

    TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taHomologacao;
    int cUF = 0;
    int ano = 0;
    QString CNPJ;
    int modelo = 0;
    int serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    QString xJust;
    QString ID;
    QString Versao;
    TRetInutNFe RetInutNFe;
    TSignature signature;
    QByteArray XML;
};
