// Ambiente do PDV nos testes: banco no nível atual, terminal, caixa aberto, produtos e a lógica
// da tela de venda com os diálogos respondidos pelo teste.
#pragma once

#include "tests/core/AmbienteRotinas.h"

#include "core/TBaseDados.h"
#include "platform/util/Currency.h"
#include "pos/TModuloPDV.h"
#include "pos/TNFCeService.h"
#include "pos/TVendaPDV.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

/// O terminal "CAIXA01" (não fiscal salvo Fiscal), o caixa aberto do operador 1 e os produtos:
/// 1001 arroz (GTIN válido, também pelo código de barras 7891000315507, saldo 100), 2002 queijo
/// de balança (KG, sem GTIN, saldo 50), 3003 com NCM fora de CAD_NCM, 4004 sem linha no IBPT,
/// 5005 com saldo 1. Os avisos vão para Mensagens ("título|mensagem"); as perguntas respondem
/// Resposta; o peso manual é PesoManual (negativo: cancelado); o pagamento é Pagamento.
class TAmbientePDV : public TAmbienteRotinas
{
public:
    explicit TAmbientePDV(bool Fiscal = false);
    ~TAmbientePDV();

    /// Liga ou desliga a gravação forçada do arquivo (gfix) e refaz a lógica da tela.
    void GravacaoForcada(bool Ligada);
    /// Abre a venda (F3) e devolve o CODIGO.
    int NovaVenda();
    /// Digita o texto no campo do produto e tecla Enter.
    bool Item(const QString& Texto) { return Venda->AdicionarItem(Texto); }
    /// O valor de uma coluna da venda em andamento (ou da venda Codigo).
    QVariant Coluna(const QString& Nome, int Codigo = 0);
    double Saldo(int Produto);
    /// O texto de INI da seção BALANCA.
    void ConfigurarBalanca(const QString& Modelo, const QString& Porta, int Velocidade = 9600);

    QTemporaryDir Pasta;
    TBaseDados Base;
    std::unique_ptr<TModuloPDV> Modulo;
    std::unique_ptr<TNFCeService> Servico;
    std::unique_ptr<TVendaPDV> Venda;
    QStringList Mensagens;
    bool Resposta = true;
    double PesoManual = -1;
    /// O que o diálogo de pagamento devolve; sem ele o diálogo é cancelado.
    std::function<bool(TPagamentoPDV&)> Pagamento;

private:
    void CriarLogica();
};
