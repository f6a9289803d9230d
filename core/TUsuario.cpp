/*
 * Keeps the session user's name and password, trimmed and checked when set, and writes the user's
 * actions to the database. LogUsuario and UsuarioOnline get a connected connection from
 * ConexaoAtual and do nothing before login (ID 0 or below) or when there is none. They run their
 * statement through GravarSozinho, in a transaction of its own. The form-title source and the
 * connection override are process-wide statics, so they apply to every TUsuario.
 */
#include "core/TUsuario.h"

#include "core/ObjetosGlobais.h"
#include "platform/db/EBancoDados.h"
#include "platform/db/TConexao.h"
#include "platform/db/TConsulta.h"
#include "platform/db/TTransacao.h"

#include <QDate>
#include <QTime>

namespace {

// Static inside a function, so the callback exists on first use; it stays empty until
// DefinirFormularioAtivo runs.
std::function<QString()>& FonteFormulario()
{
    static std::function<QString()> Fonte;
    return Fonte;
}

TConexao* ConexaoDefinida = nullptr;

TConexao* ConexaoAtual()
{
    // Prefers the connection given to DefinirConexao. If that one is set but not connected, this
    // returns null and does not fall back to FConexao.
    TConexao* Conexao = ConexaoDefinida ? ConexaoDefinida : FConexao;
    return Conexao && Conexao->Conectado() ? Conexao : nullptr;
}

// Roda o comando numa transação própria; erro do banco vira EUsuario com o prefixo dado.
template <typename Preencher>
void GravarSozinho(TConexao& Conexao, const QString& Sql, const char* Prefixo, Preencher&& Fazer)
{
    try {
        TTransacao Transacao(Conexao);
        TConsulta Comando(Transacao, Sql);
        Fazer(Comando);
        Comando.Executar();
        // Commit runs only after Executar succeeds. Only EBancoDados is rewrapped as EUsuario;
        // other exceptions pass through unchanged.
        Transacao.Commit();
    } catch (const EBancoDados& E) {
        throw EUsuario(std::string(Prefixo) + E.what());
    }
}

} // namespace

void TUsuario::SetNome(const QString& Valor)
{
    // Length is checked after trimming, so outer spaces do not count: 100 letters with a space at
    // each end pass.
    if (Valor.trimmed().size() > 100)
        throw EUsuario("Nome do usuário não pode exceder 100 caracteres");
    FNome = Valor.trimmed();
}

void TUsuario::SetSenha(const QString& Valor)
{
    if (Valor.trimmed().size() < 4)
        throw EUsuario("Senha deve ter pelo menos 4 caracteres");
    FSenha = Valor.trimmed();
}

void TUsuario::LogUsuario(const QString& Modulo, const QString& AcaoUsuario)
{
    if (Modulo.trimmed().isEmpty())
        throw EUsuario("Módulo não pode ser vazio");
    if (AcaoUsuario.trimmed().isEmpty())
        throw EUsuario("Ação do usuário não pode ser vazia");
    TConexao* Conexao = ConexaoAtual();
    if (FID <= 0 || !Conexao || !FonteFormulario())
        return;
    const QString Formulario = FonteFormulario()();
    // Only a null title skips the log; an empty but non-null title is still written.
    if (Formulario.isNull())
        return;
    GravarSozinho(*Conexao,
                  QStringLiteral("INSERT INTO USUARIOLOG (ID_USUARIO, DATA, HORAS, MODULO, "
                                 "FORMULARIO, ACAO) VALUES (:ID_USUARIO, :DATA, :HORAS, :MODULO, "
                                 ":FORMULARIO, :ACAO)"),
                  "Erro ao registrar log do usuário: ", [&](TConsulta& C) {
                      C.Param("ID_USUARIO", FID);
                      C.Param("DATA", QDate::currentDate());
                      C.Param("HORAS", QTime::currentTime());
                      C.Param("MODULO", Modulo);
                      C.Param("FORMULARIO", Formulario);
                      C.Param("ACAO", AcaoUsuario);
                  });
}

void TUsuario::UsuarioOnline(const QString& Acao)
{
    if (Acao.trimmed().isEmpty())
        throw EUsuario("Ação não pode ser vazia");
    TConexao* Conexao = ConexaoAtual();
    if (FID <= 0 || !Conexao)
        return;
    GravarSozinho(
        *Conexao,
        QStringLiteral("UPDATE CAD_USUARIO SET ONLINE = :ACAO WHERE CODIGO = :ID_USUARIO"),
        "Erro ao atualizar status online: ", [&](TConsulta& C) {
            C.Param("ACAO", Acao);
            C.Param("ID_USUARIO", FID);
        });
}

bool TUsuario::IsValid() const
{
    // Uses the trimmed getters, so a name made only of spaces makes the user invalid.
    return FID >= 1 && !Nome().isEmpty() && !Senha().isEmpty();
}

void TUsuario::Resetar()
{
    FID = 0;
    FNome.clear();
    FSenha.clear();
    FBloquear = false;
    FOnline = false;
}

void TUsuario::DefinirFormularioAtivo(std::function<QString()> Fonte)
{
    FonteFormulario() = std::move(Fonte);
}

void TUsuario::DefinirConexao(TConexao* Conexao)
{
    ConexaoDefinida = Conexao;
}
