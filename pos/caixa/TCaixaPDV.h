// O caixa do balcão: abertura, sangria, reforço e fechamento, com os lançamentos e comprovantes.
#pragma once

#include "platform/util/Currency.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

/// Recusa ou falha de uma operação do caixa, com a mensagem para o operador.
class ECaixaPDV : public std::runtime_error
{
public:
    explicit ECaixaPDV(const QString& Mensagem, const QString& Titulo = QStringLiteral("Erro"))
        : std::runtime_error(Mensagem.toStdString()), FTitulo(Titulo)
    {
    }
    /// O título da mensagem ao operador.
    QString Titulo() const { return FTitulo; }

private:
    QString FTitulo;
};

/// Uma conta corrente ou um cofre aberto, como as listas dos diálogos do caixa os mostram.
struct TContaCaixa
{
    int ID = 0;
    QString Dados;
};

/// De onde vem ou para onde vai o dinheiro do caixa.
enum class TOrigemCaixa
{
    Banco = 0,
    Cofre = 1
};

enum class TTipoMovimentoCaixa
{
    Sangria,
    Reforco
};

/// O caixa aberto de um operador num terminal.
struct TCaixaAberto
{
    int ID = 0;
    QDateTime Abertura;
    Currency Valor;
};

/// Uma operação de abertura, sangria ou reforço, como o diálogo a preencheu.
struct TOperacaoCaixa
{
    int Operador = 0;      ///< EditID
    QString NomeOperador;  ///< EditNome
    int UsuarioLogado = 0; ///< quem está no sistema (TUsuario)
    QString NomeUsuarioLogado;
    Currency Valor;
    TOrigemCaixa Origem = TOrigemCaixa::Banco;
    int Conta = 0; ///< conta corrente ou cofre escolhido
    QString Terminal;
    bool DanfeNaImpressora = false; ///< o terminal imprime o DANFCe na impressora de cupom
};

/// Os valores informados no fechamento de um caixa.
struct TFechamentoCaixa
{
    int Caixa = 0;
    int UsuarioLogado = 0;
    QString NomeUsuarioLogado;
    Currency Dinheiro, Cartao, Cheque, Prazo;
};

/// As regras do caixa do balcão sobre a conexão compartilhada (FConexao). Cada operação grava
/// suas linhas numa transação: todas ou nenhuma.
namespace CaixaPDV {

/// As contas correntes (QryBanco): "BANCO: ... / CORRENTISTA: ...".
QList<TContaCaixa> ListarBancos();
/// Os cofres abertos (QryCofre): "COFRE Nº: ... - DATA: ...".
QList<TContaCaixa> ListarCofres();
QList<TContaCaixa> ListarContas(TOrigemCaixa Origem);
/// A senha cifrada do operador em CAD_USUARIO e o USERNAME; vazio sem o operador.
struct TOperador
{
    QString Senha;
    QString UserName;
};
std::optional<TOperador> LerOperador(int ID);
/// A senha digitada (aparada, em maiúsculas, cifrada) é a guardada.
bool SenhaConfere(const QString& Digitada, const QString& Guardada);
/// O último caixa "ABERTO" do operador no terminal, na empresa atual.
std::optional<TCaixaAberto> LerCaixaAberto(int Operador, const QString& Terminal);

/// Abre o caixa: CAIXA, e com valor o "SALDO INICIAL" e a saída no banco ou cofre. Devolve o
/// texto do comprovante. Lança em falha, sem nada gravado.
QString AbrirCaixa(const TOperacaoCaixa& Abertura);
/// Sangria ou reforço no caixa aberto Caixa, com o lançamento espelho no banco ou cofre.
/// Devolve o texto do comprovante.
QString LancarMovimento(TTipoMovimentoCaixa Tipo, const TOperacaoCaixa& Operacao,
                        const TCaixaAberto& Caixa);
/// Fecha o caixa com os valores; devolve o texto do comprovante. Lança ECaixaPDV "Caixa não
/// encontrado." ou "Este caixa já está fechado.".
QString FecharCaixa(const TFechamentoCaixa& Fechamento);

/// O título do comprovante de uma sangria ou reforço.
QString TituloMovimento(TTipoMovimentoCaixa Tipo);

} // namespace CaixaPDV
