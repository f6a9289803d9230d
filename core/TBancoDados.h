// Configurações de conexão com o banco de dados.
#pragma once

#include <QString>

/// A senha fixa do usuário SYSDBA do banco da loja.
inline constexpr const char* SenhaBancoPadrao = "Pexun@7342";

/// Onde e como conectar ao banco: lido do INI por TInfFile::CarregarINI.
class TBancoDados
{
public:
    TBancoDados();

    QString SQLNome() const { return FSQLNome; }
    void SetSQLNome(const QString& Valor) { FSQLNome = Valor; }
    QString SQLVersao() const { return FSQLVersao; }
    void SetSQLVersao(const QString& Valor) { FSQLVersao = Valor; }
    QString BancoDados() const { return FBancoDados.trimmed(); }
    void SetBancoDados(const QString& Valor) { FBancoDados = Valor.trimmed(); }
    QString Endereco() const { return FEndereco.trimmed(); }
    void SetEndereco(const QString& Valor) { FEndereco = Valor.trimmed(); }
    int Porta() const { return FPorta; }
    void SetPorta(int Valor) { FPorta = Valor; }
    QString Usuario() const { return FUsuario.trimmed(); }
    void SetUsuario(const QString& Valor) { FUsuario = Valor.trimmed(); }
    QString Senha() const { return FSenha.trimmed(); }
    void SetSenha(const QString& Valor) { FSenha = Valor.trimmed(); }

private:
    QString FSQLNome = QStringLiteral("Firebird");
    QString FSQLVersao = QStringLiteral("5.0 (32 bits)");
    QString FBancoDados;
    QString FEndereco = QStringLiteral("localhost");
    int FPorta = 3050;
    QString FUsuario = QStringLiteral("SYSDBA");
    QString FSenha = QString::fromLatin1(SenhaBancoPadrao);
};
