// Opções do escritor do XML da NF-e e da NFC-e.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/ConversaoNFe.h"
#include "fiscal/foundation/TDIDuXmlWriterOptions.h"

#include <QString>

/// Opções de TNFeXmlWriter além das do escritor tipado; a nota as copia das configurações
/// antes de gerar o XML.
class TNFeXmlWriterOptions : public TDIDuXmlWriterOptions
{
public:
    /// Número do endereço de um ou dois dígitos completado com zeros até três.
    bool AjustarTagNro = true;
    /// Falso deixa de fora o IPI de um item não tributado.
    bool GerarTagIPIparaNaoTributado = true;
    /// Completa código ou nome de município faltando pela tabela do IBGE.
    bool NormatizarMunicipios = false;
    TpcnTagAssinatura GerarTagAssinatura = TpcnTagAssinatura::taSomenteSeAssinada;
    /// Pasta do arquivo de municípios; vazia usa a tabela embutida no programa.
    QString PathArquivoMunicipios;
    /// Confere as inscrições estaduais e da SUFRAMA do emitente, do destinatário e do
    /// transportador.
    bool ValidarInscricoes = false;
    /// Confere o item da lista de serviços do ISSQN.
    bool ValidarListaServicos = false;
    /// Os campos da fatura passam a obrigatórios a partir do leiaute 4.00.
    bool CamposFatObrigatorios = true;
    TForcarGeracaoTag ForcarGerarTagRejeicao938 = TForcarGeracaoTag::fgtNunca;
    TForcarGeracaoTag ForcarGerarTagRejeicao906 = TForcarGeracaoTag::fgtNunca;
};
