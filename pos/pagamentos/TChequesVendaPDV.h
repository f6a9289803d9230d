// Os cheques que pagam a venda do balcão: títulos em FIN_CTARECEBER (espécie CHEQUE).
#pragma once

#include "platform/db/TConsulta.h"
#include "platform/util/Currency.h"
#include "pos/pagamentos/VendaPagamento.h"

#include <QString>

class TModuloPDV;

/// A lógica do diálogo de cheques (TFrmReceberChequePDV): cada linha da grade é um cheque do
/// cliente da venda, gravado como título quando a linha é gravada. A soma não passa do que falta
/// receber mais os cheques que já estavam contados quando o diálogo abriu.
class TChequesVendaPDV
{
public:
    explicit TChequesVendaPDV(TModuloPDV& Modulo);
    virtual ~TChequesVendaPDV();

    int mIDCliente = 0;
    int FIDVenda = 0;
    Currency FValorReceber;
    Currency FValorCheques;

    TConsulta QryCtaReceberCheque;
    TConsulta QryCtaReceberChequeSomar;

    TInformarPagamento OnInformar;
    /// Chamado a cada nova soma (a tela mostra TextoTotais).
    std::function<void()> OnTotais;

    /// Na exibição: os cheques da venda, os totais e o cliente.
    void PrepararExibicao();
    /// Soma os cheques do cliente atual da venda; devolve o texto de lblTotais.
    QString AtualizarTotaisCheques();
    void AtualizarClienteCheque();
    /// O cliente da venda (gravado na hora); os cheques em aberto da venda passam a ele.
    void DefinirCliente(int Cliente);
    int Cliente() const;
    /// O nome do cliente da venda, ou "  <informar cliente>".
    QString NomeCliente() const;
    /// Uma linha nova na grade com os dados fixos do cheque.
    void NovoCheque();
    /// Grava o cheque em edição (com o cliente atual da venda) e refaz os totais.
    void GravarCheque();
    /// Exclui o cheque atual e refaz os totais.
    void ExcluirCheque();
    /// F5: True quando o diálogo fecha com OK.
    bool Gravar();
    /// Ao fechar: as consultas são fechadas.
    void Fechar();
    /// O texto de lblTotais da última soma.
    QString TextoTotais() const { return FTextoTotais; }

protected:
    void Informar(const QString& Mensagem, const QString& Titulo = QString()) const;
    TModuloPDV& FModulo;

private:
    Currency FChequesAnteriores;
    QString FTextoTotais;
};
