// O crediário da venda do balcão: parcelas a receber em FIN_CTARECEBER (espécie CREDITOLOJA).
#pragma once

#include "platform/db/TConsulta.h"
#include "platform/util/Currency.h"
#include "pos/pagamentos/VendaPagamento.h"

#include <QString>

class TModuloPDV;

/// A lógica do diálogo de parcelas do crediário (TFrmGeraParcelasPDV): o cliente e a forma de
/// pagamento (crediário ou boleto) da venda dão os prazos; cada parcela é um título da venda
/// gravado na hora. Um só conjunto de parcelas por venda.
class TParcelasCrediarioPDV
{
public:
    explicit TParcelasCrediarioPDV(TModuloPDV& Modulo);
    virtual ~TParcelasCrediarioPDV();

    int mIDCliente = 0;
    int mIDFPagto = 0;
    int qt_parc = 0;
    Currency xx_prazos;
    Currency tt_nota;
    Currency vlr_cent;
    Currency nvAcrescimo;
    Currency nvDesconto;
    Currency vlr_parc;
    bool FGerouParcelas = false;
    int FIDVenda = 0;
    Currency FValorReceber;
    Currency FValorParcelas;

    TConsulta QryCtaReceber;
    TConsulta db_FormaPagto;

    TInformarPagamento OnInformar;
    TPerguntarPagamento OnPerguntar;

    /// Na exibição: cliente e forma da venda, as parcelas e a forma.
    void PrepararExibicao();
    /// "Gerar Parcelas (R$ ...)".
    QString Titulo() const;
    void AtualizarClienteFormaPagto();
    /// O cliente e a forma da venda, gravados na hora (0: nenhum).
    void DefinirCliente(int Cliente);
    void DefinirFormaPagto(int FormaPagto);
    int Cliente() const;
    int FormaPagto() const;
    /// O nome do cliente da venda, ou "<informar cliente>".
    QString NomeCliente() const;
    /// O nome da forma da venda entre as de crediário e boleto, ou "<informar pagamento>".
    QString NomeFormaPagto() const;
    /// F3: confere saldo, parcelas existentes, forma e cliente, e gera.
    void GerarParcelasVenda();
    void GerarParcelas();
    void SomarParcelas();
    /// F5: documento do cliente na venda e as parcelas gravadas; True quando fecha com OK.
    bool Gravar();
    bool ConfirmarParcelas();
    /// Esc: True quando fecha (com Cancel).
    bool Sair();
    /// F11: apaga as parcelas do crediário da venda depois da pergunta; True quando fecha.
    bool ExcluirParcelas();
    /// Grava a parcela em edição na grade (o saldo acompanha o valor).
    void GravarParcela();
    /// Ao fechar: soma e fecha as consultas.
    void Fechar();

protected:
    void Informar(const QString& Mensagem, const QString& Titulo = QString()) const;
    void ReabrirParcelas();
    TModuloPDV& FModulo;
};
