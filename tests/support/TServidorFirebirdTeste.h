// Servidor Firebird particular de um teste, em porta livre do loopback.
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TConexao;

/// Sobe o servidor Firebird do sistema (/usr/sbin/firebird) com pasta raiz própria
/// (configuração, banco de segurança com a senha do SYSDBA, pasta de travas) ouvindo só em
/// 127.0.0.1 numa porta livre, espera ele responder e o derruba no destrutor. O processo
/// também morre se o teste morrer. Lança std::runtime_error quando não sobe.
class TServidorFirebirdTeste
{
public:
    TServidorFirebirdTeste();
    ~TServidorFirebirdTeste();
    TServidorFirebirdTeste(const TServidorFirebirdTeste&) = delete;
    TServidorFirebirdTeste& operator=(const TServidorFirebirdTeste&) = delete;

    static QString Senha() { return QStringLiteral("Pexun@7342"); }
    int Porta() const { return FPorta; }
    QString Pasta() const { return FPasta.path(); }
    /// Define os parâmetros da conexão para abrir Arquivo por este servidor.
    void Configurar(TConexao& Conexao, const QString& Arquivo) const;

private:
    bool Subir();
    QTemporaryDir FPasta;
    QProcess FProcesso;
    int FPorta = 0;
};
