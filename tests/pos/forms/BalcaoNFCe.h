// O balcão dos testes com o módulo de dados das NF-e ligado à SEFAZ local.
#pragma once

#include "tests/pos/BalcaoFiscal.h"

#include "backoffice/fiscal/TdmNFe.h"
#include "core/ObjetosGlobais.h"
#include "core/TParametros.h"
#include "pos/RotinasAuxiliares.h"
#include "tests/support/TPortasTeste.h"

#include <gtest/gtest.h>

/// O balcão (fiscal ou não) com o módulo de dados das NF-e na SEFAZ local: o certificado e a
/// senha de teste nos parâmetros e o OpenSSL na linha da empresa, para que o SetCertificados da
/// tela mantenha o motor ligado a ela.
struct TBalcaoNFCe
{
    explicit TBalcaoNFCe(bool Fiscal = true) : B(Fiscal)
    {
        FParametros->NFE.CertArquivo.clear();
        FParametros->NFE.CertSenha = QStringLiteral("1234");
        B.A.Executar(QStringLiteral("UPDATE CONFIG_EMPRESAS SET NFE_SSL_TIPO = 'OPENSSL', "
                                    "NFCE_QRCODE = '2', NFCE_IDCSC = '%1', NFCE_CSC = '%2'")
                         .arg(QString::number(B.Sefaz.Autorizador.IdCSC).rightJustified(6, u'0'),
                              B.Sefaz.Autorizador.CSC));
        B.LigarNaSefaz(Modulo.DIDuNFe1);
        TdmNFe::DefinirExibirStatus({});
    }
    /// Uma venda concluída (offline sem internet) e o CODIGO.
    int Vender(bool Offline = false)
    {
        if (Offline)
            EnderecoTesteInternet.Porta = quint16(TEscutaTCP::PortaFechada());
        const int Venda = B.Vender();
        EXPECT_TRUE(B.A.Venda->ConcluirVenda()) << B.A.Mensagens.join("\n").toStdString();
        EnderecoTesteInternet.Porta = quint16(B.Internet.Porta());
        return Venda;
    }
    QString Linha(int Venda)
    {
        return B.A.Texto(QStringLiteral("SELECT COALESCE(STATUS, '') || '|' || "
                                        "COALESCE(OPERACAO, '') || '|' || "
                                        "COALESCE(NFE_TRANSMITIDO, '') || '|' || "
                                        "COALESCE(NFE_SITUACAOCODIGO, '') FROM VENDAS WHERE "
                                        "CODIGO = %1")
                             .arg(Venda));
    }

    /// O status da resposta do cancelamento gravado na venda e a conta do plano ("135|9").
    QString RetornoCancelamento(int Venda)
    {
        return B.A.Texto(QStringLiteral("SELECT CANCELAMENTO_CODIGORETORNO || '|' || "
                                        "ID_PLANO_CONTAS FROM VENDAS WHERE CODIGO = %1")
                             .arg(Venda));
    }
    /// Os títulos a receber e os cartões que restam da venda.
    int ContasDaVenda(int Venda)
    {
        return B.A.Contar(QStringLiteral("SELECT (SELECT COUNT(*) FROM FIN_CTARECEBER WHERE "
                                         "IDVENDA = %1) + (SELECT COUNT(*) FROM FIN_CARTAO WHERE "
                                         "IDVENDA = %1) FROM RDB$DATABASE")
                              .arg(Venda));
    }

    TBalcaoFiscal B;
    TdmNFe Modulo;
};
