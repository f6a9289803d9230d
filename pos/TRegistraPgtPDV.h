// Lançamento dos pagamentos de uma venda do PDV no caixa e na conta do PIX.
#pragma once

#include <QString>

/// Lança os pagamentos da venda concluída (a linha atual de ModuloPDV->QryVenda): um crédito de
/// caixa por espécie paga e, no PIX, o crédito na conta bancária do PIX. Todas as linhas de uma
/// chamada gravam numa só transação: todas ou nenhuma.
class TRegistraPgtPDV
{
public:
    TRegistraPgtPDV() = default;

    void SetNaturezaFiscal(const QString& Valor) { FNaturezaFiscal = Valor; }
    void SetTipoVendaFiscal(bool Valor) { FTipoVendaFiscal = Valor; }
    void SetUsuarioID(int Valor) { FUsuario.ID = Valor; }
    void SetPlanoContaVistaDinheiro(int Valor)
    {
        FParametros.PlanoContas.VendaVistaDinheiro = Valor;
    }
    void SetPlanoContaCartaoDebito(int Valor) { FParametros.PlanoContas.VendaCartaoDebito = Valor; }
    void SetPlanoContaPIX(int Valor) { FParametros.PlanoContas.VendaPIX = Valor; }
    void SetIDBancoPIX(int Valor) { FParametros.Empresa.IDBancoPIX = Valor; }

    /// Os movimentos de caixa das espécies que não são PIX. True; falha lança a exceção da
    /// rotina SQL e nada fica gravado.
    bool RegistrarCaixa();
    /// O movimento bancário e o de caixa do PIX (nada com VLR_PIX zero). True; falha lança e
    /// nada fica gravado.
    bool RegistrarPIX();
    /// 1 -> 0, 2 -> 1, 3 -> 2, outro -> 0.
    static int CodigoTipoPagamento(int Tipo);

private:
    QString Origem() const;

    QString FNaturezaFiscal;
    bool FTipoVendaFiscal = false;
    struct
    {
        int ID = 0;
    } FUsuario;
    struct
    {
        struct
        {
            int VendaVistaDinheiro = 0, VendaCartaoDebito = 0, VendaPIX = 0;
        } PlanoContas;
        struct
        {
            int IDBancoPIX = 0;
        } Empresa;
    } FParametros;
};
