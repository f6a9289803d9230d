// DANFCe e demais impressos da NFC-e na impressora de cupom (texto com tags).
#pragma once

#include "printing/base/TDIDuNFeDANFCEClass.h"

#include <QStringList>

#include <functional>

class TDIDuPosPrinter;
struct TEventoDANFE;
struct TInutilizacaoDANFE;

/// Monta o cupom como linhas com tags no buffer da impressora de cupom e manda imprimir: o
/// DANFCe da venda (completo ou resumido), a impressão do evento (cancelamento, carta de
/// correção), a da inutilização, um relatório livre e o cupom verde. Os dados da nota saem ao
/// pé da letra: nenhum texto dela liga fontes, corta o papel, abre a gaveta ou lê arquivos.
class TDIDuNFeDANFeESCPOS : public TDIDuNFeDANFCEClass
{
public:
    TDIDuNFeDANFeESCPOS();
    QString NomeClasse() const override { return QStringLiteral("TDIDuNFeDANFeESCPOS"); }

    TDIDuPosPrinter* PosPrinter() const { return FPosPrinter; }
    /// A impressora não passa a pertencer a este componente.
    void SetPosPrinter(TDIDuPosPrinter* Valor) { FPosPrinter = Valor; }
    bool SuportaCondensado = true;

    void ImprimirDANFE(TNFe* NFE) override;
    void ImprimirDANFEResumido(TNFe* NFE) override;
    void ImprimirDANFECancelado(TNFe* NFE) override;
    void ImprimirEVENTO(TNFe* NFE) override;
    void ImprimirINUTILIZACAO(TNFe* ANFe) override;
    void ImprimirCupomVerde(const QString& QRCode, const QString& MsgRodape, TNFe* NFE) override;
    /// Um texto livre com AVias cópias.
    void ImprimirRelatorio(const QStringList& ATexto, int AVias = 1, bool ACortaPapel = true,
                           bool ALogo = true);

private:
    void AtivarPosPrinter();
    void MontarDANFCe(TNFe* NFE, bool AResumido);
    void MontarCupom(TNFe* NFE, bool AResumido);
    /// Roda o corpo de uma impressão; numa falha esvazia o buffer e relança.
    void Montar(const std::function<void()>& Corpo);
    void Add(const QString& Linha);
    QString ObterTagCondensado() const;
    int ObterColunas() const;
    bool PodeImprimirLateral() const;
    void GerarCabecalhoEmitente();
    void GerarTitulo();
    void GerarItens();
    void GerarTotais();
    void GerarPagamentos();
    void GerarChaveAcesso();
    QString ObterQRCode();
    QString GerarConsumidor(bool ALateral);
    QString GerarIdentificacao(bool ALateral);
    QString GerarInformacoesFisco();
    QString GerarMensagemFiscal(QChar P);
    QString GerarBlocoQRCode(const QString& Dados, bool ComRotulos);
    void GerarObservacoes();
    void GerarTotalTributos();
    void GerarRodape();
    void GerarDadosEvento(const TEventoDANFE& Evento);
    void GerarDetalheEvento(const TEventoDANFE& Evento);
    void GerarTituloInutilizacao();
    void GerarDadosInutilizacao(const TInutilizacaoDANFE& R);
    void GerarCupomVerde(const QString& QRCode, const QString& MsgRodape);
    /// As linhas do texto, quebrando as entradas que têm quebras de linha.
    static QStringList NormalizarLinhas(const QString& Texto);
    QString EnderecoDe(const QString& xLgr, const QString& nro, const QString& xCpl,
                       const QString& xBairro, const QString& xMun, const QString& UF) const;
    QString Logo() const;

    TDIDuPosPrinter* FPosPrinter = nullptr;
    TNFe* FpNFe = nullptr;
};
