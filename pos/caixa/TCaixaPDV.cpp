// O caixa do balcão: abertura, sangria, reforço e fechamento, com os lançamentos e comprovantes.
#include "pos/caixa/TCaixaPDV.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasSQLFinanceiro.h"
#include "core/TCriptografia.h"
#include "core/TSistema.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConexao.h"
#include "platform/db/TConsulta.h"
#include "platform/util/Formatos.h"
#include "pos/RotinasAuxiliares.h"

namespace {

// Espaco serves as the blank line in the receipts and as the trailing pad after a value, and
// Quebra is the CR-LF that joins every receipt line.
const QString Espaco = QStringLiteral(" ");
const QString Quebra = QStringLiteral("\r\n");

/// A transação de uma operação do caixa: a explícita do chamador (ele confirma) ou uma aberta
/// aqui, desfeita quando a operação não chega ao fim.
class TTransacaoCaixa
{
public:
    // Ownership is decided once, at construction. If FConexao already has a transaction open, the
    // caller owns it and this object neither starts nor ends it. Otherwise this object starts one
    // and owns it.
    TTransacaoCaixa() : FPropria(!FConexao->EmTransacao())
    {
        if (FPropria)
            FConexao->IniciarTransacao();
    }
    // Only an owned transaction that never reached Commit is rolled back, so an exception anywhere
    // between construction and Commit undoes every row written. Rollback errors are swallowed
    // because a destructor can run during stack unwinding, where an escaping exception would
    // terminate the program.
    ~TTransacaoCaixa()
    {
        if (FPropria && !FConfirmada) {
            try {
                FConexao->Rollback();
            } catch (...) {
            }
        }
    }
    // Copying is deleted so that exactly one object can commit or roll back a given transaction.
    TTransacaoCaixa(const TTransacaoCaixa&) = delete;
    TTransacaoCaixa& operator=(const TTransacaoCaixa&) = delete;
    // With a caller's transaction this only sets the flag and leaves the real commit to the
    // caller. In both cases the flag stops the destructor from rolling back.
    void Commit()
    {
        if (FPropria)
            FConexao->Commit();
        FConfirmada = true;
    }

private:
    // True when this object started the transaction and is therefore responsible for ending it.
    bool FPropria;
    bool FConfirmada = false;
};

// The query must yield ID and DADOS columns. Each row becomes one TContaCaixa, in query order. No
// rows give an empty list, and a query failure propagates to the caller.
QList<TContaCaixa> LerContas(const QString& Sql)
{
    QList<TContaCaixa> Contas;
    TConsulta Consulta(*FConexao, Sql);
    Consulta.Abrir();
    for (Consulta.Primeiro(); !Consulta.Eof(); Consulta.Proximo())
        Contas.append({Consulta.Campo("ID").AsInteger(), Consulta.Campo("DADOS").AsString()});
    return Contas;
}

/// A saída (abertura, reforço) ou a entrada (sangria) do dinheiro no banco ou no cofre.
void LancarContraPartida(const TOperacaoCaixa& Operacao, bool Debito, const QString& Historico)
{
    // The SQL helpers take doubles. Debito puts the value in the debit column and zero in the
    // credit column, and credit is the reverse. For example, a reforço of 50 drawn from a bank
    // gives debit 50 and credit 0.
    const double Valor = Operacao.Valor.ToDouble();
    const QString DC = Debito ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO");
    // Cofre goes to the safe ledger, and any other origin goes to the bank ledger. Both get the
    // chosen Conta, the terminal and the operator code.
    if (Operacao.Origem == TOrigemCaixa::Cofre)
        SQLInserirValorCofre(QStringLiteral("SIM"), QStringLiteral("0"), DC, 0, Debito ? Valor : 0,
                             Debito ? 0 : Valor, Historico, QStringLiteral("DINHEIRO"),
                             Operacao.Terminal, Operacao.Conta, Operacao.Operador);
    else
        SQLInserirValorBanco(QStringLiteral("SIM"), 0, DC, 0, Debito ? Valor : 0,
                             Debito ? 0 : Valor, Historico, QString(), Operacao.Terminal,
                             Operacao.Conta, Operacao.Operador);
}

// For caixa 12 and operator OPERADOR, the prefix "REFORÇO DE CAIXA Nº: " yields "REFORÇO DE CAIXA
// Nº: 12 | <opening date as dd/MM/yyyy> | OPERADOR".
QString HistoricoContraPartida(const QString& Inicio, const TCaixaAberto& Caixa,
                               const QString& Nome)
{
    return Inicio + QString::number(Caixa.ID) + QStringLiteral(" | ") +
           Caixa.Abertura.date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" | ") +
           Nome;
}

// This is the shared layout of the opening, sangria and reforço receipts. The "Operador(a)" label
// runs straight into the code with no space. The value line is the caller's label plus the
// formatted value. Two blank lines leave room above the signature underline.
QString ComprovanteMovimento(const TCaixaAberto& Caixa, const TOperacaoCaixa& Operacao,
                             const QString& LinhaValor, const QString& Assinatura)
{
    return QStringList{QStringLiteral("Movimento do dia: ") + FormatarDataHora(Caixa.Abertura),
                       Espaco,
                       QStringLiteral("Operador(a)") + QString::number(Operacao.Operador) + Espaco +
                           Operacao.NomeOperador,
                       LinhaValor + FormatarMoeda(Operacao.Valor) + Espaco,
                       Espaco,
                       Espaco,
                       Assinatura,
                       QStringLiteral("Assinatura"),
                       Espaco}
        .join(Quebra);
}

} // namespace

namespace CaixaPDV {

// Nulls become empty text and the name fields are trimmed. A row with a null CODIGO gets ID 1.
QList<TContaCaixa> ListarBancos()
{
    return LerContas(QStringLiteral(
        "SELECT COALESCE(CODIGO, 1) AS ID, 'BANCO: ' || COALESCE(CODIGO_BANCO, '') || ' - ' || "
        "TRIM(COALESCE(NOME_BANCO, '')) || ' / AGENCIA: ' || TRIM(COALESCE(AGENCIA, '')) || "
        "' / CONTA CORRENTE: ' || TRIM(COALESCE(CTA_CORRENTE, '')) || '-' || "
        "COALESCE(CTA_CORRENTE_DIG, '') || ' / CORRENTISTA: ' || "
        "TRIM(COALESCE(NOME_CORRENTISTA, '')) AS DADOS FROM VIEW_CONTA_CORRENTE_DADOS "
        "ORDER BY CODIGO"));
}

// Only safes with STATUS 'ABERTO' are listed. Day and month are zero-padded into dd/MM/yyyy, and a
// null DATA_ABRE gives empty date text.
QList<TContaCaixa> ListarCofres()
{
    return LerContas(QStringLiteral(
        "SELECT COALESCE(CODIGO, 1) AS ID, 'COFRE Nº: ' || COALESCE(CODIGO, '') || ' - DATA: ' "
        "|| COALESCE(LPAD(EXTRACT(DAY FROM DATA_ABRE), 2, '0') || '/' || "
        "LPAD(EXTRACT(MONTH FROM DATA_ABRE), 2, '0') || '/' || EXTRACT(YEAR FROM DATA_ABRE), "
        "'') AS DADOS FROM COFRE WHERE STATUS = 'ABERTO' ORDER BY CODIGO"));
}

QList<TContaCaixa> ListarContas(TOrigemCaixa Origem)
{
    // Any origin other than Cofre lists the bank accounts.
    return Origem == TOrigemCaixa::Cofre ? ListarCofres() : ListarBancos();
}

// An unknown code gives nullopt rather than an exception. Database errors still propagate.
std::optional<TOperador> LerOperador(int ID)
{
    TConsulta Consulta(
        *FConexao, QStringLiteral("SELECT SENHA, USERNAME FROM CAD_USUARIO WHERE CODIGO = :ID"));
    Consulta.Param("ID", ID);
    Consulta.Abrir();
    if (Consulta.Vazia())
        return std::nullopt;
    return TOperador{Consulta.Campo("SENHA").AsString(), Consulta.Campo("USERNAME").AsString()};
}

bool SenhaConfere(const QString& Digitada, const QString& Guardada)
{
    // The typed password is trimmed and uppercased before being ciphered, so its letter case and
    // surrounding spaces do not matter. The result is compared with the stored value as it is.
    return TCriptografia::Criptografar(Digitada.trimmed().toUpper()) == Guardada;
}

// The ordering by opening date, then by highest ID, together with ROWS 1, picks the newest open
// caixa when several match. Only the first 200 characters of the terminal name take part in the
// match.
std::optional<TCaixaAberto> LerCaixaAberto(int Operador, const QString& Terminal)
{
    TConsulta Consulta(
        *FConexao, QStringLiteral("SELECT ID, DATA_ABRE_CAIXA, HORA_ABRE_CAIXA, VLR_ABRE_CAIXA "
                                  "FROM CAIXA WHERE STATUS = 'ABERTO' AND ID_USUARIO = :ID_USUARIO "
                                  "AND EMPRESA = :EMPRESA AND NOME_TERMINAL = :NOME_TERMINAL "
                                  "ORDER BY DATA_ABRE_CAIXA DESC, ID DESC ROWS 1"));
    Consulta.Param("ID_USUARIO", Operador);
    Consulta.Param("EMPRESA", EmpresaAtual());
    Consulta.Param("NOME_TERMINAL", Terminal.left(200));
    Consulta.Abrir();
    if (Consulta.Vazia())
        return std::nullopt;
    TCaixaAberto Caixa;
    Caixa.ID = Consulta.Campo("ID").AsInteger();
    Caixa.Abertura = Consulta.Campo("DATA_ABRE_CAIXA").AsDateTime();
    // A null HORA_ABRE_CAIXA leaves the time that came with DATA_ABRE_CAIXA.
    if (!Consulta.Campo("HORA_ABRE_CAIXA").IsNull())
        Caixa.Abertura.setTime(Consulta.Campo("HORA_ABRE_CAIXA").AsTime());
    Caixa.Valor = Consulta.Campo("VLR_ABRE_CAIXA").AsCurrency();
    return Caixa;
}

QString AbrirCaixa(const TOperacaoCaixa& Abertura)
{
    TTransacaoCaixa Transacao;
    // The new CAIXA row is re-read inside the same transaction to learn its ID. If it cannot be
    // found, the throw rolls back the insert when this function owns the transaction.
    SQLAbreCaixaPDV(Abertura.Operador, 0, Abertura.Terminal, Abertura.Valor.ToDouble());
    const auto Caixa = LerCaixaAberto(Abertura.Operador, Abertura.Terminal);
    if (!Caixa)
        throw ECaixaPDV(QStringLiteral("Caixa não encontrado."));
    // Only a positive value records the "SALDO INICIAL" credit and the matching outflow from the
    // bank or safe. A zero value opens the caixa with no financial entries. The credit is recorded
    // under the logged-in user, while the outflow is recorded under the operator.
    if (Abertura.Valor > Currency()) {
        SQLInserirControleCaixa(
            0, 0, 0, Abertura.Terminal, Abertura.UsuarioLogado, 0, 0, Abertura.Valor.ToDouble(),
            QString(), QStringLiteral("DINHEIRO"), QStringLiteral("SIM"), 0,
            QStringLiteral("SALDO INICIAL"), QStringLiteral("CREDITO"),
            QStringLiteral("SALDO INICIAL - ") + Abertura.NomeUsuarioLogado, 0, Caixa->ID, 0);
        LancarContraPartida(Abertura, true,
                            HistoricoContraPartida(QStringLiteral("REFORÇO DE CAIXA Nº: "), *Caixa,
                                                   Abertura.NomeOperador));
    }
    // The commit happens before the receipt is built, so a failure while formatting cannot undo an
    // opening that is already recorded.
    Transacao.Commit();
    // The signature underline is 40 characters when the terminal prints the DANFCe on the receipt
    // printer, and 64 otherwise.
    return ComprovanteMovimento(*Caixa, Abertura, QStringLiteral("Valor da Abertura de Caixa: R$ "),
                                QString(Abertura.DanfeNaImpressora ? 40 : 64, QLatin1Char('_')));
}

// A sangria debits the caixa and credits the bank or safe, and a reforço does the reverse. For
// example, a sangria of 100 writes debit 100, credit 0 and "DEBITO" in the caixa control, then a
// credit of 100 in the chosen bank or safe.
QString LancarMovimento(TTipoMovimentoCaixa Tipo, const TOperacaoCaixa& Operacao,
                        const TCaixaAberto& Caixa)
{
    const bool Sangria = Tipo == TTipoMovimentoCaixa::Sangria;
    const double Valor = Operacao.Valor.ToDouble();
    // Both inserts share this transaction, so the caixa entry and its mirror entry are recorded
    // together or not at all.
    TTransacaoCaixa Transacao;
    SQLInserirControleCaixa(
        0, 0, 0, Operacao.Terminal, Operacao.Operador, 0, Sangria ? Valor : 0, Sangria ? 0 : Valor,
        QString(), QStringLiteral("DINHEIRO"), QStringLiteral("SIM"), 0,
        Sangria ? QStringLiteral("SANGRIA") : QStringLiteral("REFOCO"),
        Sangria ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO"),
        (Sangria ? QStringLiteral("SANGRIA DE CAIXA - ") : QStringLiteral("REFOÇO DE CAIXA - ")) +
            Operacao.NomeOperador,
        0, Caixa.ID, 0);
    LancarContraPartida(Operacao, !Sangria,
                        HistoricoContraPartida(Sangria ? QStringLiteral("SANGRIA DE CAIXA Nº: ")
                                                       : QStringLiteral("REFORÇO DE CAIXA Nº: "),
                                               Caixa, Operacao.NomeOperador));
    Transacao.Commit();
    // There are three value labels. Sangria has its own. Reforço uses an unaccented label when the
    // DANFCe prints on the receipt printer, and the accented one otherwise.
    QString LinhaValor;
    if (Sangria)
        LinhaValor = QStringLiteral("Valor da Retirada do Caixa: R$ ");
    else if (Operacao.DanfeNaImpressora)
        LinhaValor = QStringLiteral("Valor do Reforco de Caixa: R$ ");
    else
        LinhaValor = QStringLiteral("Valor do Reforço de Caixa: R$ ");
    const QString Traco(40, QLatin1Char('_'));
    // Without the DANFCe printer the underline is 64 characters. With it, the underline is 40
    // characters, led by two spaces for a sangria or one space for a reforço.
    const QString Assinatura = !Operacao.DanfeNaImpressora ? QString(64, QLatin1Char('_'))
                               : Sangria                   ? QStringLiteral("  ") + Traco
                                                           : Espaco + Traco;
    return ComprovanteMovimento(Caixa, Operacao, LinhaValor, Assinatura);
}

QString FecharCaixa(const TFechamentoCaixa& Fechamento)
{
    // A zero or negative number is refused before any transaction or query starts.
    if (Fechamento.Caixa <= 0)
        throw ECaixaPDV(QStringLiteral("Número do caixa inválido."));
    TTransacaoCaixa Transacao;
    // FOR UPDATE WITH LOCK holds the caixa row for the rest of the transaction. The status check
    // and the update therefore act on the same state.
    TConsulta Caixa(*FConexao, QStringLiteral("SELECT STATUS, VLR_ABRE_CAIXA FROM CAIXA WHERE "
                                              "ID = :ID FOR UPDATE WITH LOCK"));
    Caixa.Param("ID", Fechamento.Caixa);
    Caixa.Abrir();
    if (Caixa.Vazia())
        throw ECaixaPDV(QStringLiteral("Caixa não encontrado."));
    // The status is compared trimmed and uppercased. Any value other than FECHADO lets the close
    // proceed.
    if (Caixa.Campo("STATUS").AsString().trimmed().toUpper() == QLatin1String("FECHADO"))
        throw ECaixaPDV(QStringLiteral("Este caixa já está fechado."), QStringLiteral("Atenção"));
    // The opening value is read before the update because the receipt prints it.
    const Currency Abertura = Caixa.Campo("VLR_ABRE_CAIXA").AsCurrency();
    // For example, 100 cash, 50 card, 0 cheque and 25 on credit give 175, which is stored as
    // VLR_VENDA_BRUTA.
    const Currency Total =
        Fechamento.Dinheiro + Fechamento.Cartao + Fechamento.Cheque + Fechamento.Prazo;
    // The closing date comes from the database's CURRENT_DATE, and the caixa is marked as not yet
    // checked against the safe.
    TConsulta Gravar(*FConexao,
                     QStringLiteral("UPDATE CAIXA SET DATA_FECHA_CAIXA = CURRENT_DATE, STATUS = "
                                    "'FECHADO', CONFERIDO_COFRE = 'NAO', VLR_CAIXA_DINHEIRO = "
                                    ":DINHEIRO, VLR_CAIXA_CARTAO = :CARTAO, VLR_CAIXA_CHEQUE = "
                                    ":CHEQUE, VLR_CAIXA_PRAZO = :PRAZO, VLR_VENDA_BRUTA = :TOTAL "
                                    "WHERE ID = :ID"));
    Gravar.Param("DINHEIRO", Fechamento.Dinheiro);
    Gravar.Param("CARTAO", Fechamento.Cartao);
    Gravar.Param("CHEQUE", Fechamento.Cheque);
    Gravar.Param("PRAZO", Fechamento.Prazo);
    Gravar.Param("TOTAL", Total);
    Gravar.Param("ID", Fechamento.Caixa);
    Gravar.Executar();
    Transacao.Commit();

    // The receipt is built only after the commit. Its "Movimento do dia" shows the local machine's
    // current date, not the date stored on the row.
    const QString Linha64(64, QLatin1Char('-'));
    // Each value row is a label padded to 54 columns followed by the value aligned in 8 columns.
    auto LinhaValor = [](const QString& Rotulo, Currency Valor) {
        return AlinharEsquerda(Rotulo, 54) + AlinharValor(Valor, 8);
    };
    return QStringList{
        QStringLiteral("Movimento do dia: ") + FormatarData(QDate::currentDate()),
        Espaco,
        QStringLiteral("Operador(a) ID: ") + QString::number(Fechamento.UsuarioLogado),
        QStringLiteral("Operador(a)NOME: ") + Fechamento.NomeUsuarioLogado,
        QStringLiteral("Valor da Abertura do Caixa: R$ ") + FormatarMoeda(Abertura) + Espaco,
        Linha64,
        AlinharEsquerda(QStringLiteral(" TIPO RECEBIMENTO:"), 20) +
            AlinharDireita(QStringLiteral("VALORES RECEBIDOS:"), 43),
        LinhaValor(QStringLiteral(" Dinheiro"), Fechamento.Dinheiro),
        LinhaValor(QStringLiteral(" Cartão"), Fechamento.Cartao),
        LinhaValor(QStringLiteral(" Cheque"), Fechamento.Cheque),
        LinhaValor(QStringLiteral(" Prazo R$:"), Fechamento.Prazo),
        Linha64,
        LinhaValor(QStringLiteral(" Total R$:"), Total),
        Linha64,
        Espaco,
        Espaco,
        Espaco,
        QString(40, QLatin1Char('_')),
        QStringLiteral("Assinatura"),
        Espaco}
        .join(Quebra);
}

QString TituloMovimento(TTipoMovimentoCaixa Tipo)
{
    // Any type other than Sangria gets the reforço title.
    return Tipo == TTipoMovimentoCaixa::Sangria ? QStringLiteral("RETIRADA DO CAIXA")
                                                : QStringLiteral("REFORÇO DE CAIXA");
}

} // namespace CaixaPDV
