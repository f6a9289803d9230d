// O pagamento em cartão de débito ou crédito da venda do balcão: parcelas em FIN_CARTAO.
#pragma once

#include "platform/db/TConsulta.h"
#include "platform/util/Currency.h"
#include "pos/pagamentos/VendaPagamento.h"

#include <QString>

class TModuloPDV;

/// A lógica do diálogo de parcelas de cartão (TFrmGerarParcelaCartao): a forma de pagamento
/// escolhida dá os prazos, cada parcela é uma linha de FIN_CARTAO da venda gravada na hora, e
/// cada NSU é uma fatura. Os resultados são as somas das linhas em aberto de cada espécie.
class TParcelasCartaoPDV
{
public:
    explicit TParcelasCartaoPDV(TModuloPDV& Modulo);
    virtual ~TParcelasCartaoPDV();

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
    Currency FValorDebito;
    Currency FValorCredito;
    int FIDBandeiraCad = 0;
    QString FBandeiraNome;
    int FBandeiraCartao = 0;
    QString FBandeiraCNPJ;
    QString FTipo;
    QString FNumeroNSU;

    TConsulta QryPesqFormaDebito;
    TConsulta QryPesqFormaCredito;
    TConsulta QryFormaPagto;
    TConsulta QryBandeira;
    TConsulta QryFatura;
    TConsulta QryCartao;
    TConsulta QrySoma;
    /// A lista de formas do diálogo: QryPesqFormaDebito ou QryPesqFormaCredito (quem chama).
    TConsulta* dsFormaPagto = nullptr;

    TInformarPagamento OnInformar;
    TPerguntarPagamento OnPerguntar;

    /// Na exibição: cliente e forma da venda, as faturas e a forma da venda.
    void PrepararExibicao();
    /// "Gerar Parcelas Cartão de Credito (R$ ...)".
    QString Titulo() const;
    /// F3 com a forma de pagamento escolhida (0: nenhuma) e o NSU. A bandeira é a linha atual
    /// de QryBandeira. False quando recusado (FocarForma: a recusa é da forma de pagamento).
    bool Parcelar(int FormaPagto, const QString& NSU, bool* FocarForma = nullptr);
    void GerarParcelas();
    bool SomarParcelas();
    /// F5: grava as datas alteradas e a venda; True quando o diálogo fecha com OK.
    bool Gravar();
    void ConfirmarCartao();
    /// Esc: True quando o diálogo fecha (com Cancel).
    bool Sair();
    void CancelarCartao();
    /// F11: apaga as parcelas da fatura atual depois da pergunta.
    void ExcluirParcelas();
    void AtualizarClienteFormaPagto();
    /// Mostra as parcelas da fatura atual de QryFatura.
    void AbrirParcelasFatura();
    /// Reabre as faturas e as parcelas, ficando na fatura do NSU quando ela existe.
    void ReabrirFaturas(const QString& NSU = QString());
    /// As somas de FIN_CARTAO em aberto da venda por espécie em FValorDebito e FValorCredito.
    void LerSomas();
    /// Ao fechar: as consultas são fechadas.
    void FecharConsultas();

protected:
    void Informar(const QString& Mensagem, const QString& Titulo = QString()) const;
    TModuloPDV& FModulo;

private:
    void AbrirComVenda(TConsulta& Consulta);
};
