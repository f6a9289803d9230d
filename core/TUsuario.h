// O usuário que entrou no sistema e o registro das suas ações.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

class TConexao;

/// Falha de regra de um dado do usuário (nome longo, senha curta, módulo vazio...).
class EUsuario : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// O usuário da sessão (global FUsuario). LogUsuario e UsuarioOnline gravam numa transação
/// própria: nunca confirmam nem desfazem trabalho que o chamador deixou aberto.
class TUsuario
{
public:
    int ID() const { return FID; }
    void SetID(int Valor) { FID = Valor; }
    QString Nome() const { return FNome.trimmed(); }
    /// Lança EUsuario "Nome do usuário não pode exceder 100 caracteres".
    void SetNome(const QString& Valor);
    QString Senha() const { return FSenha.trimmed(); }
    /// Lança EUsuario "Senha deve ter pelo menos 4 caracteres".
    void SetSenha(const QString& Valor);
    bool Bloquear() const { return FBloquear; }
    void SetBloquear(bool Valor) { FBloquear = Valor; }
    bool Online() const { return FOnline; }
    void SetOnline(bool Valor) { FOnline = Valor; }

    /// Acrescenta uma linha a USUARIOLOG com o formulário ativo. Nada faz antes do login, sem
    /// conexão ou sem formulário ativo. Falha do banco: "Erro ao registrar log do usuário: ...".
    void LogUsuario(const QString& Modulo, const QString& AcaoUsuario);
    /// Marca CAD_USUARIO.ONLINE ("SIM"/"NAO"). Falha: "Erro ao atualizar status online: ...".
    void UsuarioOnline(const QString& Acao);
    bool IsValid() const;
    void Resetar();

    /// Quem informa o título do formulário ativo (a camada de telas); sem ele, ou devolvendo
    /// nulo, não há formulário ativo.
    static void DefinirFormularioAtivo(std::function<QString()> Fonte);
    /// A conexão usada (padrão: a global FConexao).
    static void DefinirConexao(TConexao* Conexao);

private:
    int FID = 0;
    QString FNome;
    QString FSenha;
    bool FBloquear = false;
    bool FOnline = false;
};
