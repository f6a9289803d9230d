// Cópia de segurança e restauração pelo serviço de backup do Firebird.
#pragma once

#include <QString>

#include <functional>

/// Faz o backup de um banco num arquivo .fbk e restaura um banco a partir dele, pelo gerenciador
/// de serviços do Firebird: no próprio processo quando o servidor é vazio, por TCP
/// ("servidor/porta:service_mgr") nos outros casos, "localhost" incluído, como TConexao. As linhas
/// do modo detalhado chegam ao tratador de progresso. Falhas lançam EBancoDados com a mensagem do
/// serviço.
class TBackupFirebird
{
public:
    void DefinirServidor(const QString& Servidor) { FServidor = Servidor.trimmed(); }
    /// Porta do servidor remoto (padrão 3050).
    void DefinirPorta(int Porta) { FPorta = Porta; }
    void DefinirUsuario(const QString& Usuario) { FUsuario = Usuario; }
    void DefinirSenha(const QString& Senha) { FSenha = Senha; }
    void DefinirBanco(const QString& Banco) { FBanco = Banco; }
    void DefinirArquivoBackup(const QString& Arquivo) { FArquivo = Arquivo; }
    void DefinirProgresso(std::function<void(const QString&)> Tratador)
    {
        FProgresso = std::move(Tratador);
    }

    /// Cadeia do gerenciador de serviços usada ("service_mgr" ou "host/porta:service_mgr").
    QString Servico() const;
    void Backup();
    /// Restaura criando o banco; um arquivo de banco existente faz o serviço recusar.
    void Restaurar();

private:
    void Executar(bool EhBackup);
    QString FServidor;
    int FPorta = 3050;
    QString FUsuario = QStringLiteral("SYSDBA");
    QString FSenha;
    QString FBanco;
    QString FArquivo;
    std::function<void(const QString&)> FProgresso;
};
