// Componente da NF-e ligado à SEFAZ local dos testes, numa pasta temporária.
#pragma once

#include "tests/fiscal/services/TAutorizadorTeste.h"
#include "tests/support/TPastaTemporaria.h"
#include "tests/support/ImpressaoQt.h"
#include "tests/support/TServidorSefazTeste.h"

#include "fiscal/services/componente/TDIDuNFe.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class NotaFiscal;

/// O servidor TLS, a autorizadora e um TDIDuNFe em produção, UF SP, com o certificado A1 de
/// teste, a autoridade de teste confiada pelas configurações e a tabela de serviços apontando
/// para o servidor local (SP e MT em 127.0.0.1, SVRS em localhost). Os arquivos vão para a pasta
/// temporária; o estado de cada serviço é anotado em Estados.
class TSefazLocal
{
public:
    explicit TSefazLocal(TpcnModeloDF Modelo = TpcnModeloDF::moNFCe);

    TPastaTemporaria Pasta;
    TServidorSefazTeste Servidor;
    TAutorizadorTeste Autorizador{Servidor};
    TDIDuNFe NFe;
    QList<TStatusDIDuNFe> Estados;

    /// Acrescenta uma nota montada pelo modelo de teste (NFC-e ou NF-e), com o número dado.
    NotaFiscal& NovaNota(int Numero = 123);
    /// Conteúdo de um arquivo, procurado pelo nome em toda a pasta temporária; vazio sem ele.
    QByteArray Arquivo(const QString& Nome) const;
    /// Nomes dos arquivos gravados na pasta temporária (sem pastas).
    QStringList Arquivos() const;
    /// A tabela de serviços que aponta para o servidor local.
    QString TabelaDeServicos() const;
};
