#include "tests/core/AmbienteRotinas.h"

#include "core/ObjetosGlobais.h"
#include "core/RotinasSQL.h"
#include "core/TFrmAtualizaBanco.h"
#include "core/TParametros.h"
#include "core/TSistema.h"
#include "core/TUsuario.h"
#include "platform/db/TCampo.h"
#include "platform/db/TConsulta.h"

TAmbienteRotinas::TAmbienteRotinas()
{
    TFrmAtualizaBanco Atualizacao(Banco.Conexao());
    CriarObjetosGlobais();
    FConexao = &Banco.Conexao();
    FUsuario->SetID(1);
    FUsuario->SetNome(QStringLiteral("OPERADOR"));
    TUsuario::DefinirFormularioAtivo([] { return QStringLiteral("Tela de teste"); });
    DefinirAvisoRotinas(
        [this](const QString& Mensagem, const QString& Titulo) { Avisos << Titulo + "|" + Mensagem; });
    Banco.Executar(QStringLiteral(
        "INSERT INTO CONFIG_EMPRESAS (EMPRESA, RAZAO_SOCIAL, END_UF, NFE_CFOP_DENTRO_ET, "
        "NFE_CFOP_FORA_ET, CONF_ESTOQUENEGATIVO) VALUES (1, 'LOJA UM', 'SP', 5102, 6102, 'NAO')"));
    FSistema->SetEmpresa(1);
    GetParametros();
}

TAmbienteRotinas::~TAmbienteRotinas()
{
    DefinirAvisoRotinas({});
    TUsuario::DefinirFormularioAtivo({});
    LiberarObjetosGlobais();
}

QVariant TAmbienteRotinas::Valor(const QString& Sql)
{
    TConsulta Q(Banco.Conexao(), Sql);
    Q.Abrir();
    return Q.Vazia() ? QVariant() : Q.Campo(0).Valor();
}

QStringList TAmbienteRotinas::ErrosRegistrados()
{
    TConsulta Q(Banco.Conexao(),
                QStringLiteral("SELECT ACAO FROM USUARIOLOG WHERE MODULO = 'SQL_ERRO' ORDER BY ID"));
    Q.Abrir();
    QStringList Erros;
    for (Q.Primeiro(); !Q.Eof(); Q.Proximo())
        Erros << Q.Campo(0).AsString();
    return Erros;
}
