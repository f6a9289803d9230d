// O pagamento em cartão de débito ou crédito da venda do balcão: parcelas em FIN_CARTAO.
#include "pos/pagamentos/TParcelasCartaoPDV.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasSQL.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "platform/db/TCampo.h"
#include "platform/util/Formatos.h"
#include "pos/RotinasAuxiliares.h"
#include "pos/TModuloPDV.h"
#include "pos/TTransacaoPDV.h"
#include "pos/pagamentos/CalculoParcelas.h"

#include <QDateTime>

namespace {

// The title of the messages sent through Informar.
const QString TituloCartao = QStringLiteral("Cartão de Credito ou Debito");
// Used both when no forma is given and when the forma is not found among the cartão types.
const QString SemForma = QStringLiteral("É necessário informar a forma de pagamento");

/// As linhas de cartão em aberto da venda.
const QString CartoesAbertos =
    QStringLiteral(" FROM FIN_CARTAO C WHERE C.EMPRESA = :EMPRESA AND C.IDVENDA = :IDVENDA AND "
                   "C.ESPECIE IN ('CARTAO DEBITO', 'CARTAO CREDITO') AND "
                   "COALESCE(C.QUITADO, 'NAO') <> 'SIM'");

} // namespace

// The query set works as follows. The débito forms, the crédito forms and the bandeiras are
// lookups opened at construction. QryFormaPagto joins a forma with its DIAS rows in DIAS order for
// TFormaParcelamento::Ler. QryFatura groups the open cartão rows into one row per NSU, bandeira
// and forma. QryCartao lists the parcelas of one NSU, and QrySoma totals per espécie. The last
// three share the CartoesAbertos filter.
TParcelasCartaoPDV::TParcelasCartaoPDV(TModuloPDV& Modulo)
    : QryPesqFormaDebito(Modulo.Conexao(),
                         QStringLiteral("SELECT CODIGO, NOME FROM CAD_FORMAPAGTO WHERE "
                                        "TIPO_PAGAMENTO = 'FPCARTAODEBITO' ORDER BY NOME")),
      QryPesqFormaCredito(Modulo.Conexao(),
                          QStringLiteral("SELECT CODIGO, NOME FROM CAD_FORMAPAGTO WHERE "
                                         "TIPO_PAGAMENTO = 'FPCARTAOCREDITO' ORDER BY NOME")),
      QryFormaPagto(Modulo.Conexao(),
                    QStringLiteral("SELECT F.CODIGO, F.NOME, F.TIPO_PAGAMENTO, F.ACRESCIMO, "
                                   "F.DESCONTO, F.PARCELAMINIMA, F.VENCIMENTO_DIA, D.DIAS FROM "
                                   "CAD_FORMAPAGTO F JOIN CAD_FORMAPAGTODIAS D ON D.CODIGO = "
                                   "F.CODIGO WHERE F.CODIGO = :FORMAPAGTO AND F.TIPO_PAGAMENTO IN "
                                   "('FPCARTAODEBITO', 'FPCARTAOCREDITO') ORDER BY F.CODIGO, "
                                   "D.DIAS")),
      QryBandeira(Modulo.Conexao(),
                  QStringLiteral("SELECT ID, BANDEIRA, IDDIDU, CNPJ FROM CAD_BANDEIRACARTAO "
                                 "ORDER BY IDDIDU")),
      QryFatura(Modulo.Conexao(),
                QStringLiteral("SELECT C.CARTAO_NSU, COUNT(*) AS QTD_TRANSACOES, "
                               "COALESCE((SELECT FIRST 1 B.BANDEIRA FROM CAD_BANDEIRACARTAO B "
                               "WHERE B.IDDIDU = C.CARTAO_BANDEIRA ORDER BY B.ID), 'Bandeira "
                               "não encontrada') AS NOME_BANDEIRA, COALESCE((SELECT F.NOME FROM "
                               "CAD_FORMAPAGTO F WHERE F.CODIGO = C.FORMA_PAGTO), 'Forma de "
                               "pagamento não encontrada') AS NOME_FORMA_PAGTO, SUM(C.VALOR) AS "
                               "VALOR_TOTAL") +
                    CartoesAbertos +
                    QStringLiteral(" GROUP BY C.CARTAO_NSU, C.CARTAO_BANDEIRA, C.FORMA_PAGTO "
                                   "ORDER BY C.CARTAO_NSU")),
      QryCartao(Modulo.Conexao(), QStringLiteral("SELECT C.*") + CartoesAbertos +
                                      QStringLiteral(" AND C.CARTAO_NSU = :CARTAO_NSU ORDER BY "
                                                     "C.PARCELA, C.CODIGO")),
      QrySoma(Modulo.Conexao(), QStringLiteral("SELECT C.ESPECIE, SUM(C.VALOR) AS VALOR") +
                                    CartoesAbertos + QStringLiteral(" GROUP BY C.ESPECIE")),
      FModulo(Modulo)
{
    // QryCartao is the editable one: its edits are saved to FIN_CARTAO with generated CODIGO.
    QryCartao.DefinirTabelaAtualizacao(QStringLiteral("FIN_CARTAO"));
    QryCartao.DefinirAutoIncremento(QStringLiteral("CODIGO"));
    // Every open of QryFatura or QryCartao is followed by the field formatting.
    const auto Formatar = [](TConsulta& Q) { FormatarCamposDataSet(&Q); };
    QryFatura.DefinirDepoisAbrir(Formatar);
    QryCartao.DefinirDepoisAbrir(Formatar);
    QryPesqFormaDebito.Abrir();
    QryPesqFormaCredito.Abrir();
    QryBandeira.Abrir();
}

TParcelasCartaoPDV::~TParcelasCartaoPDV() = default;

void TParcelasCartaoPDV::Informar(const QString& Mensagem, const QString& Titulo) const
{
    if (OnInformar)
        OnInformar(Mensagem, Titulo);
}

void TParcelasCartaoPDV::AbrirComVenda(TConsulta& Consulta)
{
    // FIDVenda must be set before any of the venda-filtered queries are opened.
    Consulta.Fechar();
    Consulta.Param(QStringLiteral("EMPRESA"), EmpresaAtual());
    Consulta.Param(QStringLiteral("IDVENDA"), FIDVenda);
    Consulta.Abrir();
}

void TParcelasCartaoPDV::PrepararExibicao()
{
    TConsulta& Venda = FModulo.QryVenda;
    // The cliente and forma come from the venda. The faturas and the forma query are then opened,
    // and the two values are written back to the venda.
    mIDCliente = InteiroVenda(Venda, "ID_CLIENTE");
    mIDFPagto = InteiroVenda(Venda, "ID_FORMAPAGTO");
    ReabrirFaturas();
    QryFormaPagto.Fechar();
    QryFormaPagto.Param(QStringLiteral("FORMAPAGTO"), mIDFPagto);
    QryFormaPagto.Abrir();
    AtualizarClienteFormaPagto();
}

QString TParcelasCartaoPDV::Titulo() const
{
    return QStringLiteral("Gerar Parcelas Cartão de Credito (R$ ") +
           FormatarValor(FValorReceber, 2) + QLatin1Char(')');
}

void TParcelasCartaoPDV::AtualizarClienteFormaPagto()
{
    AtualizarClienteFormaPagtoVenda(FModulo.QryVenda, mIDCliente, mIDFPagto);
}

void TParcelasCartaoPDV::ReabrirFaturas(const QString& NSU)
{
    AbrirComVenda(QryFatura);
    // A null NSU (the default) leaves QryFatura on its first row. Otherwise the row with that NSU
    // is sought. The parcelas then follow whichever fatura row is current.
    if (!NSU.isNull())
        QryFatura.Localizar(QStringLiteral("CARTAO_NSU"), NSU);
    AbrirParcelasFatura();
}

void TParcelasCartaoPDV::AbrirParcelasFatura()
{
    QryCartao.Fechar();
    QryCartao.Param(QStringLiteral("EMPRESA"), EmpresaAtual());
    QryCartao.Param(QStringLiteral("IDVENDA"), FIDVenda);
    // Sem fatura, nenhuma parcela (o NSU nulo não casa com linha alguma).
    QVariant Nsu;
    if (QryFatura.Ativa() && !QryFatura.Vazia())
        Nsu = QryFatura.Campo(QStringLiteral("CARTAO_NSU")).Valor();
    QryCartao.Param(QStringLiteral("CARTAO_NSU"), Nsu);
    QryCartao.Abrir();
}

// The guards run in this order: parcelas already generated, no forma, no balance, forma not a
// cartão type. FocarForma becomes true only for the two forma cases. The return value is
// FGerouParcelas after summing.
bool TParcelasCartaoPDV::Parcelar(int FormaPagto, const QString& NSU, bool* FocarForma)
{
    if (FocarForma)
        *FocarForma = false;
    if (FGerouParcelas) {
        Informar(QStringLiteral("Já foi gerado a parcela para esse cartão\rClique em Gravar para "
                                "Sair (F5)."),
                 TituloCartao);
        return false;
    }
    if (FormaPagto <= 0) {
        Informar(SemForma, TituloCartao);
        if (FocarForma)
            *FocarForma = true;
        return false;
    }
    QryFormaPagto.Fechar();
    QryFormaPagto.Param(QStringLiteral("FORMAPAGTO"), FormaPagto);
    QryFormaPagto.Abrir();
    // A negative balance is clamped to zero and then refused like a zero balance.
    tt_nota = FValorReceber < Currency() ? Currency() : FValorReceber;
    if (tt_nota <= Currency()) {
        Informar(QStringLiteral("Não há saldo disponivel para gerar faturas."));
        return false;
    }
    // QryFormaPagto only returns cartão formas that have at least one DIAS row. An empty result
    // therefore also covers a forma with no prazos or of another type.
    if (QryFormaPagto.Vazia() || QryFormaPagto.Campo(QStringLiteral("CODIGO")).AsInteger() <= 0) {
        Informar(SemForma, TituloCartao);
        if (FocarForma)
            *FocarForma = true;
        return false;
    }
    // A venda guarda a forma, a bandeira e o NSU escolhidos (gravados no F5).
    TConsulta& Venda = FModulo.QryVenda;
    DefinirChaveVenda(Venda, "ID_FORMAPAGTO", FormaPagto);
    // The bandeira stored is the current row of QryBandeira. With no bandeiras, CARTAO_TPBANDEIRA
    // is left as it was.
    if (!QryBandeira.Vazia())
        DefinirColunaVenda(Venda, "CARTAO_TPBANDEIRA",
                           QryBandeira.Campo(QStringLiteral("IDDIDU")).Valor());
    DefinirColunaVenda(Venda, "CARTAO_NUMERO_AUTORIZACAO", NSU);
    FNumeroNSU = NSU;
    // The guard reopens the faturas on this NSU when the scope ends, also when GerarParcelas
    // throws. The grid then matches the database either way. On the normal path, the faturas are
    // reopened once before summing and once more on return.
    struct TReabrir
    {
        TParcelasCartaoPDV& P;
        QString NSU;
        ~TReabrir() { P.ReabrirFaturas(NSU); }
    } Reabrir{*this, NSU};
    GerarParcelas();
    ReabrirFaturas(NSU);
    // A refused parcelamento inserts nothing, so the sum is zero and Parcelar returns false.
    SomarParcelas();
    return FGerouParcelas;
}

void TParcelasCartaoPDV::GerarParcelas()
{
    // A pending edit of the current parcela is saved before new rows are inserted.
    if (QryCartao.Estado() == TEstadoConsulta::Editando)
        QryCartao.Gravar();
    const TFormaParcelamento Forma = TFormaParcelamento::Ler(QryFormaPagto);
    qt_parc = int(Forma.Dias.size());
    if (qt_parc < 1) {
        Informar(MensagemSemPrazos(), TituloCartao);
        return;
    }
    nvAcrescimo = Forma.Acrescimo;
    nvDesconto = Forma.Desconto;
    xx_prazos = Currency();
    TConsulta& Venda = FModulo.QryVenda;
    // The balance is replaced by the total with acréscimo and desconto, even when the result is a
    // refusal.
    const TParcelamento R = CalcularParcelas(tt_nota, Forma, EmissaoVenda(Venda));
    tt_nota = R.Total;
    vlr_parc = R.ValorParcela;
    vlr_cent = R.Centavos;
    if (!R.Recusa.isEmpty()) {
        Informar(R.Recusa, TituloCartao);
        return;
    }
    const int Codigo = InteiroVenda(Venda, "CODIGO");
    const int Bandeira =
        QryBandeira.Vazia() ? 0 : QryBandeira.Campo(QStringLiteral("IDDIDU")).AsInteger();
    // The espécie follows the lookup that dsFormaPagto points at. Anything other than the débito
    // lookup, including null, gives CARTAO CREDITO.
    const QString Especie = dsFormaPagto == &QryPesqFormaDebito ? QStringLiteral("CARTAO DEBITO")
                                                                : QStringLiteral("CARTAO CREDITO");
    const QDateTime Agora = QDateTime::currentDateTime();
    // Todas as parcelas ou nenhuma.
    TTransacaoPDV Transacao(FModulo.Conexao());
    TConsulta Inserir(
        FModulo.Conexao(),
        QStringLiteral(
            "INSERT INTO FIN_CARTAO (EMPRESA, IDVENDA, IDOPERADOR, VALOR, FORMA_PAGTO, PARCELA, "
            "VENCIMENTO, TIPO, TIPO_CARTAO, DATA_CRIACAO, DATA_ATUALIZACAO, QUITADO, ESPECIE, "
            "CARTAO_NSU, CARTAO_BANDEIRA, DOCUMENTO, VENDEDOR, CLIENTE, NOTAFISCAL, DATA, "
            "HISTORICO) VALUES (:EMPRESA, :IDVENDA, :IDOPERADOR, :VALOR, :FORMA_PAGTO, :PARCELA, "
            ":VENCIMENTO, 'RECEBER', :TIPO_CARTAO, :CRIACAO, :ATUALIZACAO, 'NAO', :ESPECIE, "
            ":CARTAO_NSU, "
            ":CARTAO_BANDEIRA, :DOCUMENTO, :VENDEDOR, :CLIENTE, :NOTAFISCAL, :DATA, :HISTORICO)"));
    // Each parcela is one execution of the same INSERT, with every parameter set again. All rows
    // share the same NSU, bandeira, forma and timestamp. DOCUMENTO comes from the venda's CODIGO
    // and the parcela number.
    for (const TParcelaCalculada& P : R.Parcelas) {
        Inserir.Param(QStringLiteral("EMPRESA"), EmpresaAtual());
        Inserir.Param(QStringLiteral("IDVENDA"), FIDVenda);
        Inserir.Param(QStringLiteral("IDOPERADOR"), ChaveOuNulo(FUsuario ? FUsuario->ID() : 0));
        Inserir.Param(QStringLiteral("VALOR"), P.Valor);
        Inserir.Param(QStringLiteral("FORMA_PAGTO"),
                      QryFormaPagto.Campo(QStringLiteral("CODIGO")).Valor());
        Inserir.Param(QStringLiteral("PARCELA"), P.Numero);
        Inserir.Param(QStringLiteral("VENCIMENTO"), P.Vencimento);
        Inserir.Param(QStringLiteral("TIPO_CARTAO"), FTipo);
        Inserir.Param(QStringLiteral("CRIACAO"), Agora);
        Inserir.Param(QStringLiteral("ATUALIZACAO"), Agora);
        Inserir.Param(QStringLiteral("ESPECIE"), Especie);
        Inserir.Param(QStringLiteral("CARTAO_NSU"), FNumeroNSU);
        Inserir.Param(QStringLiteral("CARTAO_BANDEIRA"), Bandeira);
        Inserir.Param(QStringLiteral("DOCUMENTO"), DocumentoParcelaVenda(Codigo, P.Numero));
        Inserir.Param(QStringLiteral("VENDEDOR"), ChaveOuNulo(InteiroVenda(Venda, "ID_VENDEDOR")));
        Inserir.Param(QStringLiteral("CLIENTE"), ChaveOuNulo(InteiroVenda(Venda, "ID_CLIENTE")));
        Inserir.Param(QStringLiteral("NOTAFISCAL"),
                      QString::number(InteiroVenda(Venda, "NUMERO_NOTAFISCAL")));
        Inserir.Param(QStringLiteral("DATA"), EmissaoVenda(Venda));
        Inserir.Param(QStringLiteral("HISTORICO"), HistoricoPagamentoVenda(Codigo));
        Inserir.Executar();
    }
    // The commit runs only after every INSERT has executed.
    Transacao.Commit();
}

bool TParcelasCartaoPDV::SomarParcelas()
{
    // FGerouParcelas depends on the rows QryCartao holds for the current NSU. It stays false when
    // their sum is zero or negative.
    FValorParcelas = SomarColuna(QryCartao, QStringLiteral("VALOR"));
    FGerouParcelas = FValorParcelas > Currency();
    return FGerouParcelas;
}

void TParcelasCartaoPDV::LerSomas()
{
    // Both totals are zeroed first, so an espécie with no rows reads as zero. A negative sum is
    // also clamped to zero, and other espécies are ignored.
    FValorDebito = FValorCredito = Currency();
    AbrirComVenda(QrySoma);
    for (QrySoma.Primeiro(); !QrySoma.Eof(); QrySoma.Proximo()) {
        const Currency Soma = QrySoma.Campo(QStringLiteral("VALOR")).AsCurrency();
        const QString Especie = QrySoma.Campo(QStringLiteral("ESPECIE")).AsString();
        if (Especie == QLatin1String("CARTAO DEBITO"))
            FValorDebito = Soma > Currency() ? Soma : Currency();
        else if (Especie == QLatin1String("CARTAO CREDITO"))
            FValorCredito = Soma > Currency() ? Soma : Currency();
    }
    QrySoma.Fechar();
}

bool TParcelasCartaoPDV::Gravar()
{
    // The venda is saved first. The result is true only when the current NSU has parcela rows.
    GravarVendaEditada(FModulo.QryVenda);
    if (QryCartao.Estado() == TEstadoConsulta::Editando)
        QryCartao.Gravar();
    if (QryCartao.Ativa() && !QryCartao.Vazia()) {
        ConfirmarCartao();
        return true;
    }
    Informar(QStringLiteral("Não há parcelas geradas."), TituloCartao);
    return false;
}

void TParcelasCartaoPDV::ConfirmarCartao()
{
    // Copies the totals, the current bandeira row and the current fatura's NSU into the members
    // the caller reads after OK.
    LerSomas();
    if (!QryBandeira.Vazia()) {
        FIDBandeiraCad = QryBandeira.Campo(QStringLiteral("ID")).AsInteger();
        FBandeiraNome = QryBandeira.Campo(QStringLiteral("BANDEIRA")).AsString();
        FBandeiraCartao = QryBandeira.Campo(QStringLiteral("IDDIDU")).AsInteger();
        FBandeiraCNPJ = QryBandeira.Campo(QStringLiteral("CNPJ")).AsString();
    }
    if (QryFatura.Ativa() && !QryFatura.Vazia())
        FNumeroNSU = QryFatura.Campo(QStringLiteral("CARTAO_NSU")).AsString();
}

bool TParcelasCartaoPDV::Sair()
{
    // Leaving is refused while generated parcelas exist. Otherwise the venda's cartão columns are
    // cleared.
    if (FGerouParcelas) {
        Informar(QStringLiteral("Clique em Gravar para Sair (F5)."), TituloCartao);
        return false;
    }
    CancelarCartao();
    return true;
}

void TParcelasCartaoPDV::CancelarCartao()
{
    TConsulta& Venda = FModulo.QryVenda;
    // Only the three venda columns that Parcelar sets are cleared. FIN_CARTAO rows are not touched
    // here.
    if (Venda.Ativa() && !Venda.Vazia()) {
        for (const char* Coluna :
             {"CARTAO_TPBANDEIRA", "CARTAO_NUMERO_AUTORIZACAO", "ID_FORMAPAGTO"})
            DefinirColunaVenda(Venda, Coluna, QVariant());
        Venda.Gravar();
    }
    LerSomas();
}

void TParcelasCartaoPDV::ExcluirParcelas()
{
    if (!QryCartao.Ativa() || QryCartao.Vazia()) {
        Informar(QStringLiteral("não há dados para excluir"));
        return;
    }
    // Without the OnPerguntar callback, or without a yes, nothing is deleted.
    if (!OnPerguntar || !OnPerguntar(QStringLiteral("Confirmação"), QString(),
                                     QStringLiteral("Tem certeza de que deseja excluir parcelas?"),
                                     QStringLiteral("PERGUNTA"), QStringLiteral("EXCLUIR")))
        return;
    // The guard reopens the faturas with no NSU, so the first fatura is shown after the deletion.
    // This also happens when SQLExcluirCtaCartao2 throws, and then FGerouParcelas keeps its value.
    struct TReabrir
    {
        TParcelasCartaoPDV& P;
        ~TReabrir() { P.ReabrirFaturas(); }
    } Reabrir{*this};
    // Every row of QryCartao has the same NSU because of its filter, so the current row's NSU
    // names the whole card transaction.
    const QString NSU = QryCartao.Campo(QStringLiteral("CARTAO_NSU")).AsString();
    SQLExcluirCtaCartao2(FIDVenda, NSU);
    FGerouParcelas = false;
}

void TParcelasCartaoPDV::FecharConsultas()
{
    // All seven queries are closed, including the lookups opened by the constructor.
    for (TConsulta* Q : {&QryPesqFormaDebito, &QryPesqFormaCredito, &QryFormaPagto, &QryBandeira,
                         &QryFatura, &QryCartao, &QrySoma})
        Q->Fechar();
}
