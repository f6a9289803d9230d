// O módulo de dados da conexão com o banco da loja: conexão, terminal, parâmetros e permissões.
#pragma once

#include "platform/db/TConexao.h"
#include "platform/db/TConsulta.h"

#include <QString>

/// O único módulo de dados do banco compartilhado (global BaseDados): a conexão a que todas as
/// telas se ligam e as consultas que várias partes usam.
class TBaseDados
{
public:
    TBaseDados();
    TBaseDados(const TBaseDados&) = delete;
    TBaseDados& operator=(const TBaseDados&) = delete;

    TConexao DBConexao;
    TConsulta QryNFCe_OFF;
    TConsulta QryParametros;
    TConsulta QryEmpresa;
    TConsulta QryTerminal;
    TConsulta QryConsulta;
    TConsulta QryExecute;
    TConsulta QryCaixaUsuario;
    TConsulta QryConfiguraPermissao;
    TConsulta QryFormularios;
    /// O nome deste computador, definido por CriaTerminal.
    QString NomeTerminal;

    /// O nome do computador, como o sistema operacional o dá.
    static QString Getcomputer();
    /// O endereço IPv4 local (o primeiro que não é de loopback), ou 127.0.0.1.
    static QString IPLocal();
    /// Registra este computador em CONFIG_TERMINAIS (ou atualiza o IP) e confirma.
    void CriaTerminal();
    /// Preenche FORMULARIO com as telas registradas e dá ao usuário os direitos padrão.
    void ReadFormsAndCreateGrants();
    void ConcederPermissoesPadrao();
    static QString DefinirCategoriaAutomatica(const QString& NomeFormulario);

private:
    void QryCaixaUsuarioBeforeOpen(TConsulta& Consulta);
};

extern TBaseDados* BaseDados;
